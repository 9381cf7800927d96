#pragma once
// BulletModel: the rifle's round, the one model of it in the game: the hunt's
// slow-motion bullet (content) and the renderer's built-in round
// (Renderer::drawBullet) both draw this.

#include "platform/render/MeshData.h"

namespace sr::render {

/// Length of the round, tip to base, metres (a .30 calibre hunting projectile).
inline constexpr float kBulletModelLength = 0.032f;

/// A copper boat-tail round pointing along +Z, origin at its middle: a
/// tapered base, a straight shank and a pointed ogive. One part, "body";
/// flat-shaded, wound counter-clockwise seen from outside.
Model buildBulletModel();

}  // namespace sr::render
