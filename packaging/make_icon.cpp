// make_icon OUT.png [SIZE]: writes the game's icon, SIZE×SIZE pixels (256 when
// not given; a sunset savanna with an acacia and a rider), drawn in code like
// all of the game's art.
#include <cstdio>
#include <cstdlib>

#include "content/art/Image.h"
#include "content/art/Sprites.h"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if ((argc != 2 && argc != 3) || size < 16 || size > 2048) {
        std::fprintf(stderr, "usage: make_icon OUT.png [SIZE 16..2048]\n");
        return 2;
    }
    return sr::render::writePng(sr::art::appIcon(size), argv[1]) ? 0 : 1;
}
