#pragma once
// MountTraits: what sets the eight horses apart in Hunter mode, one row per
// mount in carousel order (mount 1 = Bay ... mount 8 = Dun). In Classic every
// horse rides alike (the riding package's own paces, never tiring, the
// hooves as loud on every horse); Hunter mode gives each its row:
//
//   gallop    its top speed at a full gallop (m/s)
//   stamina   how many seconds it gallops before it tires; a tired horse
//             goes no faster than a trot until it has its breath back
//   noise     how far its hooves carry, as a share of the standard hooves
//             (1 = as the animals hear every horse in Classic's rules)
//
// The hunt applies a row to the horse the rider sits on (hunt/HorseTraits),
// the animals' hearing reads its noise (hunt/AnimalSenses) and the mount
// screen shows it beside the card (menus/MountTraitsPanel). Prices are not
// here: they stay the screen's content.

#include <array>
#include <string_view>

#include "run/StoredKeys.h"

namespace sr::game {

struct MountTraits {
    std::string_view coat;        ///< the horse's coat, as the models and cards name it
    float gallopMetresPerSecond;
    float staminaSeconds;
    float noise;                  ///< × the hooves' loudness in the animals' hearing
};

// The cheap horses are honest all-rounders or buy speed with noise; the dear
// ones gallop longer and tread softer. No horse is best at everything.
inline constexpr std::array kMountTraits{
    MountTraits{"Bay", 10.5f, 8.0f, 1.0f},
    MountTraits{"Black", 11.5f, 6.0f, 1.25f},
    MountTraits{"Grey", 10.0f, 12.0f, 0.8f},
    MountTraits{"Chestnut", 11.0f, 9.0f, 1.1f},
    MountTraits{"Palomino", 11.0f, 12.0f, 0.9f},
    MountTraits{"Appaloosa", 10.5f, 15.0f, 0.7f},
    MountTraits{"Pinto", 12.0f, 10.0f, 1.2f},
    MountTraits{"Dun", 12.0f, 14.0f, 0.85f},
};
static_assert(kMountTraits.size() == keys::kMountCount, "traits for every mount");

// The scales the mount screen draws its bars against.
inline constexpr float kMountGallopScaleMin = 9.0f, kMountGallopScaleMax = 12.5f;
inline constexpr float kMountStaminaScaleMax = 16.0f;
inline constexpr float kMountNoiseScaleMin = 0.5f, kMountNoiseScaleMax = 1.3f;

/// The traits of mount `number` (1..8); a number outside that range rides as mount 1, as the hunt shows it.
constexpr const MountTraits& mountTraits(int number) {
    return kMountTraits[static_cast<std::size_t>(number >= 1 && number <= keys::kMountCount ? number - 1 : 0)];
}

}  // namespace sr::game
