#pragma once
// Procedural UI sprites, drawn on the CPU from signed distances at start-up
// (no image files ship with the game). Display RGBA, straight alpha.
//
// Built-in names: "white", "circle", "ring", "coin", "lock", "reticle",
// "joystick_base", "joystick_knob", "star", "check", "arrow".

#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace sr::render {

struct NamedSprite {
    std::string name;
    Rgba8Image image;
};

/// Every built-in sprite; `sizePx` is the side of the square ones.
std::vector<NamedSprite> makeBuiltinSprites(int sizePx = 128);

}  // namespace sr::render
