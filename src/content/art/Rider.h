#pragma once
// Rider and weapons: the hunter in the saddle, the hunting rifle, the bow,
// its arrow and the rifle's bullet.
//
// The rider sits: origin at the seat (put it on the horse's "saddle" pivot),
// facing +Z. Parts: "body" (root: hips and torso), "head" (with the hat,
// pivot at the neck), "arm_l"/"arm_r" (pivot at the shoulders), "leg_l"/
// "leg_r" (pivot at the hips, feet in the stirrups).
//
// Weapons point along +Z. The rifle's origin is the grip (the right hand),
// the bow's the middle of its grip, the arrow's and the bullet's their
// centres. Single-part models ("body"), except the bow whose "string" is
// its own part (pivot at the string's middle) so a draw can pull it back.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/BulletModel.h"
#include "platform/render/MeshData.h"

namespace sr::art {

render::Model buildRider(std::uint64_t seed = 1);
render::Model buildRifle(std::uint64_t seed = 1);
render::Model buildBow(std::uint64_t seed = 1);
render::Model buildArrow(std::uint64_t seed = 1);
/// The renderer's round (platform/render/BulletModel.h); the seed changes nothing.
render::Model buildBullet(std::uint64_t seed = 1);

/// Rifle muzzle, model space (metres): where a shot leaves the barrel.
glm::vec3 rifleMuzzle();
/// Arrow length tip to nock, metres; the tip is at +length/2 on Z.
inline constexpr float kArrowLength = 0.76f;
/// Bullet length, metres (a .30 calibre hunting round's projectile).
inline constexpr float kBulletLength = render::kBulletModelLength;

}  // namespace sr::art
