#pragma once
// Sprites: the UI pictures, drawn in code as anti-aliased shapes (signed
// distance fields) into small RGBA images, plus model thumbnails and the
// app icon (a sunset savanna with an acacia and a horse and rider in
// silhouette). Sizes are in pixels; every picture is square.

#include "content/art/Horses.h"
#include "content/art/Image.h"
#include "platform/render/MeshData.h"

namespace sr::art {

Image coinIcon(int size = 64);
Image lockIcon(int size = 64);
Image starIcon(int size = 64);
/// The on-screen joystick's base ring and its knob (white, translucent,
/// to be tinted by the UI).
Image joystickRing(int size = 256);
Image joystickKnob(int size = 128);
/// The aim reticle: a thin ring, four ticks and a centre dot with a dark outline.
Image reticle(int size = 64);
/// A model seen from the front-left, on a transparent background.
Image modelThumbnail(const render::Model& model, int size = 128);
Image horseThumbnail(HorseCoat coat, int size = 128);
/// The game's icon, 256×256 by default.
Image appIcon(int size = 256);

}  // namespace sr::art
