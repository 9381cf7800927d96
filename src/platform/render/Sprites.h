#pragma once
// Procedural UI sprites, drawn on the CPU from signed distances at start-up
// (no image files ship with the game). Display RGBA, straight alpha.
//
// Built-in names: "white", "circle", "ring", "coin", "lock", "reticle",
// "joystick_base", "joystick_knob", "star", "check", "arrow", "arrow_left",
// "gear", "sound_on", "music_on", "btn_visit", "btn_rateus", "btn_privacy",
// "btn_moregames", "bullet" (a cartridge), "sky" (a vertical gradient) and
// "grass_band" (tufts). All but "coin", "lock" and "bullet" are white, to be
// tinted by the image's colour.
// Content may register its own pictures under these names to replace them.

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
