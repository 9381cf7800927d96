#pragma once
// Species: the fourteen huntable animals, one procedural model each, named
// exactly as the level catalogue spells them. Real-world sizes in metres
// (a giraffe stands about 5 m, an elephant 3.2 m at the shoulder, a gazelle
// 0.8 m); origin on the ground between the feet, facing +Z. Parts: "body"
// (root), "neck" where the animal has one, "head", "leg_fl", "leg_fr",
// "leg_bl", "leg_br", "tail" where fitting, plus extras such as "trunk" or
// "ear_l"/"ear_r" parented to the head.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/render/MeshData.h"

namespace sr::art {

inline constexpr std::array<std::string_view, 14> kSpeciesNames = {
    "Zebra", "Buffalo", "cheetah", "Giraffe", "Rhino", "lioness", "Gazelle",
    "Gorilla", "Elephant", "Hyena", "crocodile", "Tiger", "Hippo", "Dromader"};

/// The model of `species` (exact, case-sensitive name), or nothing for an
/// unknown name. The seed varies the small things (face shading, spot
/// placement); the same seed always gives the same mesh.
std::optional<render::Model> buildAnimal(std::string_view species, std::uint64_t seed = 1);

}  // namespace sr::art
