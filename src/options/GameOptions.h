#pragma once
// Options: the player's comfort and accessibility settings, a desktop layer
// around the game, and the game mode. None of the settings changes a rule of
// the hunt (level times, bullets, kills, the kill cameras' timings, the
// progress store's keys); the mode chooses the rules: Classic, the game as
// designed (the default), or Hunter, which adds the animals' senses.
//
// [SECTION] What is here
//   GameOptions     this file: the values and their defaults
//   OptionTable     every option by its key ("sound.master", "bind.fire.key"):
//                   kind, range, label, read and write as JSON
//   OptionsFile     options.json under $XDG_CONFIG_HOME/savanna-rider, written
//                   atomically (temp file, fsync, rename); a damaged file
//                   falls back to the defaults with a log line
//   OptionsStore    the run's options: load, change, save, tell listeners
//   OptionsScreen   the options screen's controller (widgets built by content)
//   Captions        on-screen captions of the important sounds
//   HighlightCue    the colour-blind-safe shape cue on the green highlight
//   HuntComfort     the pieces the hunt uses: play-camera field of view, scope
//                   zoom, aim and steering assist, the shot-feedback label
//   TargetCompass   the hunt's compass strip: heading, and the bearing and
//                   range of the nearest living target
//
// The progress store (platform/settings) never holds an option: it keeps
// exactly its four kinds of key.

#include <array>
#include <string>
#include <string_view>

#include "platform/input/TouchControls.h"
#include "platform/window/InputBindings.h"
#include "platform/window/RenderQuality.h"
#include "run/HuntRules.h"

namespace sr::game {

enum class GraphicsPreset { Low, Medium, High };

struct Binding {
    std::string key;  ///< keyboard or mouse input name (InputBindings.h)
    std::string pad;  ///< gamepad button name; "" for the riding stick
    bool operator==(const Binding&) const = default;
};

using Bindings = std::array<Binding, window::kGameActionCount>;

/// Every action on its standard input.
Bindings standardBindings();

struct GameOptions {
    // Sound: gains 0..1 over the game's own volumes (the music and effects
    // switches of the main menu keep working on their own).
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    // Look: multipliers of the standard turn rates, 0.2..3.
    float mouseSensitivity = 1.0f;
    float mouseAimSensitivity = 0.7f;   ///< while the aim (scope) button is held
    float stickSensitivity = 1.0f;
    float stickAimSensitivity = 0.7f;
    bool invertY = false;

    // Camera: the play camera only; the kill cameras keep their framing.
    float fieldOfViewDegrees = 55.0f;   ///< vertical, 45..90; 55 is the hunt as it was framed
    bool headBob = true;
    bool cameraShake = true;

    // Graphics and the window.
    GraphicsPreset graphicsPreset = GraphicsPreset::High;
    bool fullscreen = false;
    bool vsync = true;

    // Accessibility.
    bool captions = false;              ///< captions for shots, animal calls, the unlock chime
    bool colourBlindHighlight = false;  ///< a shape cue on the green level tint and hit markers

    // Assists and the HUD.
    bool aimAssistGamepad = true;       ///< gentle slow-down of the look near an animal
    bool aimAssistTouch = true;
    bool aimAssistMouse = false;
    bool steeringAssist = false;        ///< the horse eases around trees and rocks
    bool shotFeedback = true;           ///< the zone hit ("HEAD", "HEART", "BODY", "LEG") after a kill
    /// The on-screen sticks and fire button: on the phones and after a touch
    /// (auto), always, or never.
    input::TouchControlsMode touchControls = input::TouchControlsMode::Auto;
    bool compass = true;                ///< the hunt's compass strip with the nearest target's bearing and range

    Bindings bindings = standardBindings();

    // The game: which rules the hunts play by (run/HuntRules.h).
    GameMode gameMode = GameMode::Classic;

    bool operator==(const GameOptions&) const = default;
};

/// The gain the options put over a sound source's own volume: master × music
/// for the "music" source, master × effects for every other one (the sound
/// manager's effects, the weapons, the horse, the animals, the ambience).
float busGain(const GameOptions& options, std::string_view sourceName);

/// The preset's renderer settings: shadow map, grass share, render scale.
window::RenderQuality renderQualityOf(GraphicsPreset preset);
const char* presetName(GraphicsPreset preset);  ///< "low", "medium", "high"

}  // namespace sr::game
