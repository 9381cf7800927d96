/*
 * Holds the run's options in memory and follows each option change with a save and a round of
 * listener calls. The setters build a changed copy and compare it with the current values: a
 * difference goes through changed(), while no difference only retries a pending save. A failed
 * write does not undo the change; unsaved_ stays set until a later save() succeeds.
 */
#include "options/OptionsStore.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/settings/UnsavedFiles.h"

namespace sr::game {
namespace {
std::unique_ptr<OptionsStore> g_current;
}  // namespace

std::unique_ptr<OptionsStore> OptionsStore::open(std::filesystem::path file) {
    std::unique_ptr<OptionsStore> s(new OptionsStore());
    removeStaleTempFiles(file);
    // Nothing is written here, so a repaired file keeps its bad values on disk until the next
    // save. The path is moved into the store last because both calls above it still need it.
    OptionsFileRead read = readOptionsFile(file);
    s->options_ = read.options;
    s->notes_ = read.notes;
    s->loadStatus_ = read.status;
    s->file_ = std::move(file);
    return s;
}

std::unique_ptr<OptionsStore> OptionsStore::inMemory() { return std::unique_ptr<OptionsStore>(new OptionsStore()); }

OptionsStore::~OptionsStore() {
    if (unsaved_) save();
}

// After the swap the parameter holds the previous store, which passes to the caller; destroying it
// makes that store's last save attempt.
std::unique_ptr<OptionsStore> OptionsStore::install(std::unique_ptr<OptionsStore> store) {
    std::swap(g_current, store);
    return store;
}

OptionsStore* OptionsStore::current() { return g_current.get(); }

const GameOptions& OptionsStore::values() {
    static const GameOptions defaults;
    return g_current ? g_current->options_ : defaults;
}

std::optional<OptionJson> OptionsStore::get(std::string_view key) const {
    const OptionSpec* spec = findOption(key);
    if (!spec) return std::nullopt;
    return optionValue(options_, *spec);
}

std::optional<std::string> OptionsStore::set(std::string_view key, const OptionJson& value) {
    const OptionSpec* spec = findOption(key);
    if (!spec) return "unknown option '" + std::string(key) + "'";
    // Work on a copy, so a refused value leaves the current options untouched.
    GameOptions next = options_;
    if (auto err = setOption(next, *spec, value)) return std::string(key) + " " + *err;
    if (next == options_) {  // the same value: nothing new to write, but an earlier failed save may retry
        if (unsaved_) save();
        return std::nullopt;
    }
    options_ = next;
    changed();
    return std::nullopt;
}

std::optional<std::string> OptionsStore::setText(std::string_view key, std::string_view text) {
    const OptionSpec* spec = findOption(key);
    if (!spec) return "unknown option '" + std::string(key) + "'";
    auto value = parseOptionText(*spec, text);
    if (!value) {
        if (spec->kind == OptionKind::Toggle) return std::string(key) + " wants true or false";
        return std::string(key) + " wants a number";
    }
    return set(key, *value);
}

void OptionsStore::step(const OptionSpec& spec, int direction) {
    GameOptions next = options_;
    stepOption(next, spec, direction);
    if (next == options_) {
        if (unsaved_) save();
        return;
    }
    options_ = next;
    changed();
}

void OptionsStore::replace(const GameOptions& options) {
    if (options == options_) {
        if (unsaved_) save();
        return;
    }
    options_ = options;
    changed();
}

int OptionsStore::addListener(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void OptionsStore::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Skips changed(): the notes are no option, so the revision stays and no listener is called.
void OptionsStore::noteControlsHintSeen() {
    if (notes_.controlsHintSeen) return;
    notes_.controlsHintSeen = true;
    unsaved_ = true;
    save();
}

// The save comes before the listeners, so they run with unsaved() already telling how the write
// went.
void OptionsStore::changed() {
    ++revision_;
    unsaved_ = true;
    save();
    // A copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    // A listener removed during this round is still called in it, and one added waits for the next
    // change. Each gets options_ as it is at its turn, including a change made by an earlier
    // listener.
    for (auto& [id, listener] : listeners) listener(options_);
}

void OptionsStore::save() {
    // Without a file there is nothing to hold back, so the change counts as saved.
    if (file_.empty()) {
        unsaved_ = false;
        return;
    }
    if (auto err = writeOptionsFile(file_, options_, notes_)) {
        if (*err != unsavedCause_)  // once per cause, not once per retry
            Log::write("Options: cannot save " + file_.string() + " (" + *err + "); the change lasts for this run and is saved at the next chance");
        unsavedCause_ = *err;
        settings::UnsavedFiles::noteUnsaved(file_.filename().string(), unsavedCause_);
        return;
    }
    unsaved_ = false;
    // Forgetting the cause lets the same error be logged again if a later save fails.
    unsavedCause_.clear();
    settings::UnsavedFiles::noteSaved(file_.filename().string());
}

bool OptionsStore::saveHeld() {
    if (unsaved_) save();
    return !unsaved_;
}

}  // namespace sr::game
