#pragma once
// Horses: the eight mounts, one coat each, in the order of the mount
// carousel (mount 1 = Bay ... mount 8 = Dun). About 1.6 m at the withers,
// origin on the ground between the hooves, facing +Z. Parts: "body" (root),
// "neck", "head", "leg_fl", "leg_fr", "leg_bl", "leg_br", "tail", and
// "saddle" (child of the body) whose pivot is the seat: the rider model's
// origin goes there. Every horse wears a saddle on a blanket, a girth,
// stirrups, and a bridle with reins. The scenes check that there is a coat
// for every mount the game counts (run/StoredKeys.h).

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace sr::art {

enum class HorseCoat { Bay, Black, Grey, Chestnut, Palomino, Appaloosa, Pinto, Dun };

inline constexpr std::array kHorseCoats = {
    HorseCoat::Bay,      HorseCoat::Black,     HorseCoat::Grey,  HorseCoat::Chestnut,
    HorseCoat::Palomino, HorseCoat::Appaloosa, HorseCoat::Pinto, HorseCoat::Dun};

/// "Bay", "Black", "Grey", "Chestnut", "Palomino", "Appaloosa", "Pinto", "Dun".
std::string_view horseCoatName(HorseCoat coat);

/// The horse with `coat`; the model is named after the coat.
render::Model buildHorse(HorseCoat coat, std::uint64_t seed = 1);

/// The horse of mount `number` (1..8, carousel order); out-of-range
/// numbers are clamped into 1..8.
render::Model buildMountHorse(int number, std::uint64_t seed = 1);

/// Where the rider sits, model space (metres): the pivot of the "saddle" part.
glm::vec3 horseSeatPosition();

/// The horse with the rider's parts hung under its "saddle" part (rider
/// parts keep their names); for pictures and menus where both are one model.
render::Model mountRider(render::Model horse, render::Model rider);

}  // namespace sr::art
