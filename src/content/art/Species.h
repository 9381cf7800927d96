#pragma once
// Species: the huntable animals' models, one procedural builder each for
// every row of the species table (run/SpeciesTable.h), which lists the
// species, spells their names and gives their order; a row without a
// builder fails to compile. Real-world sizes in metres (a
// giraffe stands about 5 m, an elephant 3.2 m at the shoulder, a gazelle
// 0.8 m); origin on the ground between the feet, facing +Z. Parts: "body"
// (root), "neck" where the animal has one, "head", "leg_fl", "leg_fr",
// "leg_bl", "leg_br", "tail" where fitting, plus extras such as "trunk" or
// "ear_l"/"ear_r" parented to the head.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/render/MeshData.h"

namespace sr::art {

/// One species' art: the builder of its model (named `name`) and how its
/// legs move in the procedural clips.
struct AnimalArt {
    std::string_view name;
    render::Model (*build)(std::uint64_t seed);
    float legSwingScale = 1.0f;   ///< share of the standard stride swing (sprawled legs paddle: 0.5)
};

/// Every species' art, in the species table's order.
std::span<const AnimalArt> animalArt();

/// The art of `species` (exact, case-sensitive name), or nullptr.
const AnimalArt* findAnimalArt(std::string_view species);

/// The model of `species` (exact, case-sensitive name), or nothing for an
/// unknown name. The seed varies the small things (face shading, spot
/// placement); the same seed always gives the same mesh.
std::optional<render::Model> buildAnimal(std::string_view species, std::uint64_t seed = 1);

}  // namespace sr::art
