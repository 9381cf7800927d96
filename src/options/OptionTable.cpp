// OptionTable's workings: the row of every option, and what reads, sets,
// shows, steps and saves them.
//
// Index:
//   [SECTION] rows        where each option lives in GameOptions; every row, in table order
//   [SECTION] helpers     rounding, binding swaps, dotted paths in the JSON, message text
//   [SECTION] finding     page titles, the options in table and file order, lookup by key
//   [SECTION] values      reading, checked setting, a console word as a value
//   [SECTION] the screen  what a row shows, a step left or right
//   [SECTION] the file    options to and from JSON
#include "options/OptionTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/window/InputBindings.h"

namespace sr::game {
namespace {

using window::GameAction;

// The options table is built once, and each row pairs a public OptionSpec with a private Field
// that knows how to reach the value inside GameOptions. The functions below take a spec, find its
// Field again by key and switch on the spec's kind, so a new row of an existing kind needs no new
// code in them. Bindings are the exception: their Field stays empty and they index the bindings by
// the spec's action. The console's words and the file's values are both checked in setOption(),
// while the screen moves values with stepOption(). Table order numbers the screen's rows, and a
// second, grouped order is derived from it for the file.
constexpr int kFileVersion = 1;

// [SECTION] rows ----------------------------------------------------------------------

// Where each option lives in GameOptions (one of these per option row, same order).
// A choice is read and written as the index of its value in the option's list of choices.
struct Field {
    // Number rows set this pointer, Toggle rows the next, and Choice rows the two functions; the
    // rest stay null. The switches on the spec's kind use them without a null check, so kind and
    // Field must agree.
    float GameOptions::*number = nullptr;
    bool GameOptions::*toggle = nullptr;
    int (*choiceOf)(const GameOptions&) = nullptr;
    void (*choose)(GameOptions&, int) = nullptr;
};

// Only the spec half is copied out by optionSpecs(); the Field half stays in this file and is
// found again through fieldOf().
struct Entry {
    OptionSpec spec;
    Field field;
};

Entry number(std::string key, OptionPage page, std::string label, float GameOptions::*f, float min, float max,
             float step) {
    // Filled by position, so the order of OptionSpec's members matters here and in the other row
    // builders. The closing -1 says that no game action belongs to the row.
    OptionSpec s{std::move(key), OptionKind::Number, page, std::move(label), min, max, step, {}, -1};
    return {std::move(s), {f, nullptr}};
}

Entry toggle(std::string key, OptionPage page, std::string label, bool GameOptions::*f) {
    OptionSpec s{std::move(key), OptionKind::Toggle, page, std::move(label), 0.0f, 1.0f, 1.0f, {}, -1};
    return {std::move(s), {nullptr, f}};
}

// The index that choiceOf returns and choose receives is a position in `choices`, so the list must
// follow the numeric order of the enum behind it.
Entry choice(std::string key, OptionPage page, std::string label, std::vector<std::string> choices,
             int (*choiceOf)(const GameOptions&), void (*choose)(GameOptions&, int)) {
    OptionSpec s{std::move(key), OptionKind::Choice, page, std::move(label), 0.0f, 0.0f, 1.0f, std::move(choices), -1};
    return {std::move(s), {nullptr, nullptr, choiceOf, choose}};
}

// The position of each push below becomes the row's number on the screen, so inserting or moving a
// row renumbers those after it.
std::vector<Entry> buildEntries() {
    using P = OptionPage;
    std::vector<Entry> e = {
        number("sound.master", P::Sound, "Master volume", &GameOptions::masterVolume, 0.0f, 1.0f, 0.1f),
        number("sound.music", P::Sound, "Music volume", &GameOptions::musicVolume, 0.0f, 1.0f, 0.1f),
        number("sound.effects", P::Sound, "Effects volume", &GameOptions::effectsVolume, 0.0f, 1.0f, 0.1f),
        number("controls.mouseSensitivity", P::Controls, "Mouse sensitivity", &GameOptions::mouseSensitivity, 0.2f,
               3.0f, 0.1f),
        number("controls.mouseAimSensitivity", P::Controls, "Mouse sensitivity, aiming",
               &GameOptions::mouseAimSensitivity, 0.2f, 3.0f, 0.1f),
        number("controls.stickSensitivity", P::Controls, "Stick sensitivity", &GameOptions::stickSensitivity, 0.2f,
               3.0f, 0.1f),
        number("controls.stickAimSensitivity", P::Controls, "Stick sensitivity, aiming",
               &GameOptions::stickAimSensitivity, 0.2f, 3.0f, 0.1f),
        toggle("controls.invertY", P::Controls, "Invert look up/down", &GameOptions::invertY),
        number("camera.fieldOfView", P::Camera, "Field of view", &GameOptions::fieldOfViewDegrees, 45.0f, 90.0f,
               5.0f),
        toggle("camera.headBob", P::Camera, "Head bob", &GameOptions::headBob),
        toggle("camera.shake", P::Camera, "Camera shake", &GameOptions::cameraShake),
    };
    // The casts tie the list to the enum: "low" is index 0 and becomes GraphicsPreset value 0,
    // "high" is index 2.
    e.push_back(choice("graphics.preset", P::Graphics, "Graphics quality", {"low", "medium", "high"},
                       [](const GameOptions& o) { return static_cast<int>(o.graphicsPreset); },
                       [](GameOptions& o, int i) { o.graphicsPreset = static_cast<GraphicsPreset>(i); }));
    e.push_back(toggle("graphics.fullscreen", P::Graphics, "Fullscreen", &GameOptions::fullscreen));
    e.push_back(toggle("graphics.vsync", P::Graphics, "Vsync", &GameOptions::vsync));
    e.push_back(toggle("access.captions", P::Access, "Captions for important sounds", &GameOptions::captions));
    e.push_back(toggle("access.colourBlind", P::Access, "Colour-blind-safe highlights",
                       &GameOptions::colourBlindHighlight));
    // The key's prefix and the page are independent: this row is saved under "hud" but shown on
    // the Access page.
    e.push_back(toggle("hud.shotFeedback", P::Access, "Shot feedback after a kill", &GameOptions::shotFeedback));
    e.push_back(toggle("assist.aimGamepad", P::Access, "Aim assist, gamepad", &GameOptions::aimAssistGamepad));
    e.push_back(toggle("assist.aimTouch", P::Access, "Aim assist, touch", &GameOptions::aimAssistTouch));
    e.push_back(toggle("assist.aimMouse", P::Access, "Aim assist, mouse", &GameOptions::aimAssistMouse));
    e.push_back(toggle("assist.steering", P::Access, "Steering assist", &GameOptions::steeringAssist));
    // Adds one action's rows, the key first and then the pad. The file order relies on that
    // sequence, because its stable sort keeps the two as they were pushed.
    const auto bindingRows = [&e](GameAction action) {
        const int a = static_cast<int>(action);
        const window::ActionInfo& info = window::actionInfo(action);
        const std::string id = info.id;
        // The empty Field is deliberate: the action number at the end of the spec is what leads to
        // the value. The 0, 0, 1 are placeholders for range and step, which are not read for
        // bindings.
        e.push_back({{"bind." + id + ".key", OptionKind::Key, P::Keys, info.label, 0, 0, 1, {}, a}, {}});
        // An action whose pad button cannot be rebound gets a key row alone, so the number of rows
        // per action varies.
        if (info.padRebindable)
            e.push_back({{"bind." + id + ".pad", OptionKind::Pad, P::Keys, info.label, 0, 0, 1, {}, a}, {}});
    };
    // Binoculars is left out here and added as the last rows, because its place in the enum would
    // otherwise shift the numbers of rows that follow.
    for (int a = 0; a < window::kGameActionCount; ++a)
        if (static_cast<GameAction>(a) != GameAction::Binoculars) bindingRows(static_cast<GameAction>(a));
    // Later additions go last: the screen's controls are numbered by table
    // position (Click_OptionNext N), and those numbers stay as they were.
    {
        using input::TouchControlsMode;
        std::vector<std::string> modes;
        // The names are listed in the order Auto, Always, Never, and the casts below need the
        // enum's values to be 0, 1, 2 in that same order.
        for (TouchControlsMode m : {TouchControlsMode::Auto, TouchControlsMode::Always, TouchControlsMode::Never})
            modes.emplace_back(input::touchControlsModeName(m));
        OptionSpec s{"hud.touchControls", OptionKind::Choice, P::Controls, "Touch controls", 0, 0, 1,
                     std::move(modes), -1};
        Field f;
        f.choiceOf = [](const GameOptions& o) { return static_cast<int>(o.touchControls); };
        f.choose = [](GameOptions& o, int i) { o.touchControls = static_cast<TouchControlsMode>(i); };
        e.push_back({std::move(s), f});
    }
    e.push_back(toggle("hud.compass", P::Access, "Compass and target bearing", &GameOptions::compass));
    e.push_back(choice("game.mode", P::Game, "Game mode", {"classic", "hunter"},
                       [](const GameOptions& o) { return static_cast<int>(o.gameMode); },
                       [](GameOptions& o, int i) { o.gameMode = static_cast<GameMode>(i); }));
    bindingRows(GameAction::Binoculars);
    return e;
}

const std::vector<Entry>& entries() {
    // Built on the first call and never changed afterwards, so references to its rows stay valid.
    static const std::vector<Entry> all = buildEntries();
    return all;
}

// Specs handed out by optionSpecs() are copies, so their address differs from the one in the table
// and the key comparison finds them. Keys must therefore be unique. An unknown key yields an empty
// Field, so number, toggle and choice specs passed to the functions below must come from the
// table.
const Field& fieldOf(const OptionSpec& spec) {
    for (const Entry& e : entries())
        if (&e.spec == &spec || e.spec.key == spec.key) return e.field;
    static const Field none;
    return none;
}

// [SECTION] helpers -------------------------------------------------------------------

double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Returns a reference into `o`, so assigning to it rebinds. The spec picks the key or pad column,
// while the action is passed separately so that bindInput() can visit the other actions' slots.
std::string& bindingSlot(GameOptions& o, const OptionSpec& spec, int action) {
    return spec.kind == OptionKind::Key ? o.bindings[action].key : o.bindings[action].pad;
}

/// Binds `name` (canonical) to the option's action; an action holding it takes our old input.
void bindInput(GameOptions& o, const OptionSpec& spec, const std::string& name) {
    // Example: this action holds "W", another holds "E", and "E" is asked for. The loop gives the
    // other action "W", then this one takes "E", so no action is left without an input.
    std::string old = bindingSlot(o, spec, spec.action);
    for (int a = 0; a < window::kGameActionCount; ++a) {
        if (a == spec.action) continue;
        std::string& other = bindingSlot(o, spec, a);
        if (other == name) other = old;
    }
    bindingSlot(o, spec, spec.action) = name;
}

// Walks one object deeper per dotted part: "sound.master" finds "sound", then "master" inside it.
// Null means that a part is missing or that something on the way is not an object. The result
// points into `root` and lasts only as long as that is unchanged.
const OptionJson* lookup(const OptionJson& root, const std::string& dotted) {
    const OptionJson* node = &root;
    std::size_t start = 0;
    while (start <= dotted.size()) {
        std::size_t dot = dotted.find('.', start);
        std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
    return nullptr;
}

// Operator[] creates the missing levels as it descends. One key must not be the parent path of
// another: with a plain value stored at "sound", descending to "sound.master" would throw. The
// JSON type keeps insertion order, so the order of calls is the order in the file.
void place(OptionJson& root, const std::string& dotted, OptionJson value) {
    OptionJson* node = &root;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = dotted.find('.', start);
        if (dot == std::string::npos) {
            (*node)[dotted.substr(start)] = std::move(value);
            return;
        }
        node = &(*node)[dotted.substr(start, dot - start)];
        start = dot + 1;
    }
}

/// "low, medium or high"; "classic or hunter".
std::string choiceList(const std::vector<std::string>& choices) {
    std::string out;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) out += i + 1 == choices.size() ? " or " : ", ";
        out += choices[i];
    }
    return out;
}

// The pattern must take exactly one double. Output beyond 31 characters is cut off, not written
// past the buffer.
std::string formatted(const char* pattern, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

}  // namespace

// [SECTION] finding -------------------------------------------------------------------

const char* pageTitle(OptionPage page) {
    switch (page) {
        case OptionPage::Sound: return "Sound";
        case OptionPage::Controls: return "Controls";
        case OptionPage::Camera: return "Camera";
        case OptionPage::Graphics: return "Graphics";
        case OptionPage::Access: return "Access";
        case OptionPage::Keys: return "Keys";
        case OptionPage::Game: return "Game";
    }
    return "";
}

// Copies the specs in table order, so an index here equals the row's index in entries(). The list
// lives for the whole run, which lets findOption() and the file order hand out pointers into it.
const std::vector<OptionSpec>& optionSpecs() {
    static const std::vector<OptionSpec> specs = [] {
        std::vector<OptionSpec> out;
        for (const Entry& e : entries()) out.push_back(e.spec);
        return out;
    }();
    return specs;
}

const std::vector<const OptionSpec*>& optionSpecsInFileOrder() {
    static const std::vector<const OptionSpec*> ordered = [] {
        // Grouped as the file nests them: each group where its first key is,
        // the bindings last (rows added after them are settings).
        std::vector<const OptionSpec*> out;
        // The group is the text before the first dot, so "hud.compass" belongs to "hud".
        const auto group = [](const OptionSpec& s) { return s.key.substr(0, s.key.find('.')); };
        // Groups are noted where they first appear, so "hud" stays ahead of "assist" although more
        // of its rows come much later in the table.
        std::vector<std::string> groups;
        for (const OptionSpec& s : optionSpecs())
            if (std::find(groups.begin(), groups.end(), group(s)) == groups.end()) groups.push_back(group(s));
        // Rotating by one moves "bind" to the end and keeps the other groups in order; "game",
        // first seen after it, moves ahead.
        if (auto bind = std::find(groups.begin(), groups.end(), "bind"); bind != groups.end())
            std::rotate(bind, bind + 1, groups.end());
        // One pass over the table per group, which keeps table order inside each group.
        for (const std::string& g : groups)
            for (const OptionSpec& s : optionSpecs())
                if (group(s) == g) out.push_back(&s);
        // The bindings in the actions' order (a later action sits with its kind).
        const auto firstBinding = std::find_if(out.begin(), out.end(), [&](const OptionSpec* s) { return group(*s) == "bind"; });
        // Sorting to the end of the list is correct only because the bindings were made the last
        // group. Both rows of an action compare equal, and the stable sort keeps key before pad.
        std::stable_sort(firstBinding, out.end(), [](const OptionSpec* a, const OptionSpec* b) { return a->action < b->action; });
        return out;
    }();
    return ordered;
}

// The match is exact, including case; an unknown key gives null.
const OptionSpec* findOption(std::string_view key) {
    for (const OptionSpec& s : optionSpecs())
        if (s.key == key) return &s;
    return nullptr;
}

// [SECTION] values --------------------------------------------------------------------

OptionJson optionValue(const GameOptions& o, const OptionSpec& spec) {
    const Field& f = fieldOf(spec);
    switch (spec.kind) {
        // Rounding keeps float noise out of the file: 0.7f widens to about 0.69999999, which
        // becomes 700 / 1000 = 0.7.
        case OptionKind::Number: return rounded(o.*f.number);
        case OptionKind::Toggle: return o.*f.toggle;
        // An index outside the list throws here instead of reading past its end.
        case OptionKind::Choice: return spec.choices.at(static_cast<std::size_t>(f.choiceOf(o)));
        case OptionKind::Key: return o.bindings[spec.action].key;
        case OptionKind::Pad: return o.bindings[spec.action].pad;
    }
    return nullptr;
}

// Each case validates before it writes. The returned message leaves out the key, so the caller has
// to add it; nullopt means the value was set.
std::optional<std::string> setOption(GameOptions& o, const OptionSpec& spec, const OptionJson& value) {
    const Field& f = fieldOf(spec);
    switch (spec.kind) {
        case OptionKind::Number: {
            if (!value.is_number()) return "wants a number from " + formatted("%g", spec.min) + " to " + formatted("%g", spec.max);
            const double v = value.get<double>();
            // The small slack is for limits that floats cannot hold exactly: 0.2f is about
            // 0.200000003 as a double, so a plain 0.2 would otherwise fall below the minimum. The
            // clamp then brings the stored value back within the limits.
            if (!std::isfinite(v) || v < spec.min - 1e-6 || v > spec.max + 1e-6)
                return "wants a number from " + formatted("%g", spec.min) + " to " + formatted("%g", spec.max);
            o.*f.number = std::clamp(static_cast<float>(v), spec.min, spec.max);
            return std::nullopt;
        }
        case OptionKind::Toggle:
            // A number or the string "true" is refused; console words are turned into real
            // booleans by parseOptionText() first.
            if (!value.is_boolean()) return "wants true or false";
            o.*f.toggle = value.get<bool>();
            return std::nullopt;
        case OptionKind::Choice: {
            // The comparison is exact, so "High" does not match "high". A value that is not a
            // string ends at the same message as an unknown word.
            if (value.is_string()) {
                const std::string s = value.get<std::string>();
                for (std::size_t i = 0; i < spec.choices.size(); ++i)
                    if (s == spec.choices[i]) {
                        f.choose(o, static_cast<int>(i));
                        return std::nullopt;
                    }
            }
            return "wants " + choiceList(spec.choices);
        }
        case OptionKind::Key:
        case OptionKind::Pad: {
            if (!value.is_string()) return "wants an input name";
            const std::string s = value.get<std::string>();
            // The canonical spelling is what gets stored, and bindInput() depends on it: it finds
            // the other holder of an input by plain string equality.
            auto canonical = spec.kind == OptionKind::Key ? window::canonicalKeyName(s) : window::canonicalPadName(s);
            if (!canonical) return spec.kind == OptionKind::Key ? "not a key or mouse button name" : "not a gamepad button name";
            bindInput(o, spec, *canonical);
            return std::nullopt;
        }
    }
    return "unknown kind";
}

// Checks only that the text can be read as the option's kind. Ranges, choice words and input names
// are left to setOption(), so "7" passes here for a volume and is refused there.
std::optional<OptionJson> parseOptionText(const OptionSpec& spec, std::string_view text) {
    switch (spec.kind) {
        case OptionKind::Number: {
            std::string s(text);
            // Without this check an empty text would count as fully read by strtod and become 0.
            if (s.empty()) return std::nullopt;
            char* end = nullptr;
            double v = std::strtod(s.c_str(), &end);
            // The whole text must be consumed, so "0.5x" is refused. strtod also accepts "inf" and
            // "nan", which the finite check turns away.
            if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
            return OptionJson(v);
        }
        case OptionKind::Toggle:
            if (text == "true") return OptionJson(true);
            if (text == "false") return OptionJson(false);
            return std::nullopt;
        case OptionKind::Choice:
        case OptionKind::Key:
        case OptionKind::Pad: return OptionJson(std::string(text));
    }
    return std::nullopt;
}

// [SECTION] the screen ----------------------------------------------------------------

std::string optionDisplay(const GameOptions& o, const OptionSpec& spec) {
    const Field& f = fieldOf(spec);
    switch (spec.kind) {
        case OptionKind::Number: {
            const double v = rounded(o.*f.number);
            // The prefix test makes volumes percentages, so 0.7 shows as "70%". A number that is
            // neither a volume nor the field of view is shown as a multiplier such as "1.2x", so a
            // new number row in another unit needs its own line here.
            if (spec.key.rfind("sound.", 0) == 0) return formatted("%.0f%%", v * 100.0);
            if (spec.key == "camera.fieldOfView") return formatted("%.0f\xC2\xB0", v);  // degrees sign
            return formatted("%.1fx", v);
        }
        case OptionKind::Toggle: return o.*f.toggle ? "On" : "Off";
        case OptionKind::Choice: {
            std::string s = spec.choices.at(static_cast<std::size_t>(f.choiceOf(o)));
            // Capitalises by ASCII arithmetic, so each choice must begin with a letter from a to
            // z.
            s[0] = static_cast<char>(s[0] - 'a' + 'A');
            return s;
        }
        case OptionKind::Key: return window::shortInputLabel(o.bindings[spec.action].key);
        case OptionKind::Pad: return window::shortInputLabel(o.bindings[spec.action].pad);
    }
    return {};
}

void stepOption(GameOptions& o, const OptionSpec& spec, int direction) {
    const Field& f = fieldOf(spec);
    switch (spec.kind) {
        case OptionKind::Number: {
            // A value off the grid lands on it with the first press: a field of view of 62 stepped
            // up gives 67, which is 4.4 steps above 45, rounds to 4 and becomes 65. At 90 the next
            // step gives 95, and the clamp below returns it to 90.
            float v = o.*f.number + static_cast<float>(direction) * spec.step;
            // Snap to the step grid, so repeated presses never drift (0.30000001).
            v = spec.min + std::round((v - spec.min) / spec.step) * spec.step;
            o.*f.number = std::clamp(v, spec.min, spec.max);
            return;
        }
        case OptionKind::Toggle: o.*f.toggle = !(o.*f.toggle); return;
        case OptionKind::Choice: {
            const int count = static_cast<int>(spec.choices.size());
            // Only the sign of `direction` counts for a choice, and zero moves forward.
            const int n = f.choiceOf(o) + (direction < 0 ? -1 : 1);
            // In C++ the remainder of a negative number is negative, hence the added count. With
            // three choices, stepping back from 0 gives -1, then 2, the last one; stepping on from
            // 2 gives 3, then 0. The list must not be empty, as its size is the divisor.
            f.choose(o, (n % count + count) % count);
            return;
        }
        case OptionKind::Key:
        case OptionKind::Pad: return;
    }
}

// [SECTION] the file ------------------------------------------------------------------

OptionJson optionsToJson(const GameOptions& o) {
    OptionJson root = OptionJson::object();
    // Written first so that it heads the file, since members keep the order in which they are
    // added.
    root["version"] = kFileVersion;
    for (const OptionSpec* s : optionSpecsInFileOrder()) place(root, s->key, optionValue(o, *s));
    return root;
}

// Starts from the defaults and applies what the file holds, one option at a time, so one bad value
// does not stop the rest. Members that match no option are passed over without a message.
GameOptions optionsFromJson(const OptionJson& json, std::vector<std::string>& problems) {
    GameOptions o;
    if (!json.is_object()) {
        problems.push_back("not an object");
        return o;
    }
    for (const OptionSpec& s : optionSpecs()) {
        const OptionJson* v = lookup(json, s.key);
        if (!v) continue;
        // Bindings go through the same swap as on the screen, so a later row can move an earlier
        // one. If the file gives two actions the same key, the later row keeps it and the earlier
        // takes what the later held. An action missing from the file can also change, when another
        // one claims its default input.
        if (auto err = setOption(o, s, *v)) problems.push_back(s.key + " " + *err);
    }
    return o;
}

}  // namespace sr::game
