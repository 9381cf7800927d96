// make_icon OUT.png: writes the game's 256×256 icon (a sunset savanna with an
// acacia and a rider), drawn in code like all of the game's art.
#include <cstdio>

#include "content/art/Image.h"
#include "content/art/Sprites.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUT.png\n");
        return 2;
    }
    return sr::render::writePng(sr::art::appIcon(256), argv[1]) ? 0 : 1;
}
