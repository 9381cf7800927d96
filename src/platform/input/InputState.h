#pragma once
// InputState: what the player's hands ask for this frame, whatever the
// device: the riding stick, the camera, the trigger, and the buttons.

#include <cstdint>

#include <glm/glm.hpp>

namespace sr::input {

enum class WeaponChoice : std::uint8_t { None, Gun, Bow };

struct InputState {
    glm::vec2 ride{0.0f};       ///< x: turn right (+) / left (−); y: forward (+) / back (−); length <= 1
    glm::vec2 look{0.0f};       ///< degrees to turn the camera this frame: x right, y up (mouse, console)
    glm::vec2 lookRate{0.0f};   ///< degrees per second held (right stick, camera joystick): x right, y up
    bool fire = false;          ///< trigger held: the gun fires on the press, the bow draws while held
    bool firePressed = false;   ///< went down since last frame
    bool fireReleased = false;  ///< came up since last frame (the bow lets go)
    bool mountPressed = false;
    WeaponChoice weapon = WeaponChoice::None;   ///< a weapon asked for this frame
    bool pausePressed = false;
    bool binocularsPressed = false;   ///< raise or lower the binoculars
};

}  // namespace sr::input
