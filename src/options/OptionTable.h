#pragma once
// OptionTable: every option by its key, the one list the options file, the
// console (`options get|set KEY`) and the options screen all read.
//
// Keys are dotted paths; the file nests them ("sound.master" is
// {"sound":{"master":…}}). Kinds:
//   Number   a float within [min, max]; the screen steps it by `step`
//   Toggle   true / false
//   Choice   one of `choices` ("low", "medium", "high"; "classic", "hunter")
//   Key      a keyboard or mouse input name ("W", "Mouse Left")
//   Pad      a gamepad button name ("Start", "Right Trigger")
// Setting checks the value first: a bad one is refused with a message and
// changes nothing. Binding an input another action holds swaps the two.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // declarations only: the .cpp files that build JSON include the library

#include "options/GameOptions.h"

namespace sr::game {

using OptionJson = nlohmann::ordered_json;

enum class OptionKind { Number, Toggle, Choice, Key, Pad };

/// The pages of the options screen, in its tab order.
enum class OptionPage { Sound, Controls, Camera, Graphics, Access, Keys, Game };
inline constexpr int kOptionPageCount = 7;
const char* pageTitle(OptionPage page);

struct OptionSpec {
    std::string key;
    OptionKind kind = OptionKind::Toggle;
    OptionPage page = OptionPage::Sound;
    std::string label;                  ///< what the screen shows
    float min = 0.0f, max = 1.0f;       ///< Number
    float step = 0.1f;                  ///< Number: one press of < or >
    std::vector<std::string> choices;   ///< Choice
    int action = -1;                    ///< Key / Pad: the window::GameAction
};

/// Every option; a row's index here is its number on the screen's buttons.
/// Rows added later go at the end, so the numbers of the others stay.
const std::vector<OptionSpec>& optionSpecs();
/// The same options grouped as the file nests them ("hud.shotFeedback" beside
/// "hud.touchControls"), the key and gamepad bindings last: the order of the
/// file and of `options list`.
const std::vector<const OptionSpec*>& optionSpecsInFileOrder();
const OptionSpec* findOption(std::string_view key);

/// The option's current value as JSON (numbers rounded to 3 decimals).
OptionJson optionValue(const GameOptions& options, const OptionSpec& spec);
/// Sets the option; an error message (and `options` untouched) when the value does not fit.
std::optional<std::string> setOption(GameOptions& options, const OptionSpec& spec, const OptionJson& value);
/// Console text to the value's JSON: "0.5", "true", "high", "Mouse Left".
std::optional<OptionJson> parseOptionText(const OptionSpec& spec, std::string_view text);
/// The value as the screen shows it: "70%", "On", "High", "Left Shift".
std::string optionDisplay(const GameOptions& options, const OptionSpec& spec);
/// One press of < (−1) or > (+1): numbers step and stop at their ends,
/// toggles flip, choices cycle. Key and Pad are changed by capture instead.
void stepOption(GameOptions& options, const OptionSpec& spec, int direction);

/// Every option as the nested object the file holds (with "version").
OptionJson optionsToJson(const GameOptions& options);
/// Options from a file's object: a missing key keeps its default; a bad
/// value keeps its default and is named in `problems`.
GameOptions optionsFromJson(const OptionJson& json, std::vector<std::string>& problems);

}  // namespace sr::game
