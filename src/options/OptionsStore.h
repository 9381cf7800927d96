#pragma once
// OptionsStore: the run's options. Opened once at start-up from the options
// file, changed by the options screen and the console, saved at once after
// each change (a change is durable when `set` returns, unless the log says
// the file could not be written). A save that fails leaves the store
// unsaved: every later call that could save (a set, even of the same value,
// a step, a replace) tries again, and so does closing the store, so a
// change made on a full disk reaches the file once there is room.
//
// Listeners hear every change, so the app applies volumes, bindings, the
// look, the window and the graphics preset from one place. Code that only
// reads (the hunt's assists, the HUD) asks `OptionsStore::values()`, which
// gives the defaults when no store is installed (tests, tools).
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "options/GameOptions.h"
#include "options/OptionTable.h"
#include "options/OptionsFile.h"

namespace sr::game {

class OptionsStore {
public:
    /// Reads `file` (see OptionsFile.h) and keeps saving there.
    static std::unique_ptr<OptionsStore> open(std::filesystem::path file);
    /// Defaults, saved nowhere (tests).
    static std::unique_ptr<OptionsStore> inMemory();
    /// Makes a last try to save values a failed save left unsaved.
    ~OptionsStore();
    OptionsStore(const OptionsStore&) = delete;
    OptionsStore& operator=(const OptionsStore&) = delete;

    /// Makes `store` the run's store (null uninstalls); returns the previous one.
    static std::unique_ptr<OptionsStore> install(std::unique_ptr<OptionsStore> store);
    static OptionsStore* current();
    /// The current store's values, or the defaults.
    static const GameOptions& values();

    const GameOptions& options() const { return options_; }
    const std::filesystem::path& file() const { return file_; }
    OptionsFileStatus loadStatus() const { return loadStatus_; }
    /// True while a change is in memory only (its save failed); the cause
    /// in the system's words ("No space left on device").
    bool unsaved() const { return unsaved_; }
    const std::string& unsavedCause() const { return unsavedCause_; }
    /// One more try to save a change a failed save left in memory (the app
    /// calls it now and then, and before it exits). True when none is left.
    bool saveHeld();

    /// The value of KEY, or nullopt for an unknown key.
    std::optional<OptionJson> get(std::string_view key) const;
    /// Sets KEY; an error message (nothing changed) for an unknown key or a bad value.
    std::optional<std::string> set(std::string_view key, const OptionJson& value);
    /// The same from console text ("0.5", "true", "high", "Mouse Left").
    std::optional<std::string> setText(std::string_view key, std::string_view text);
    /// One press of < or > on the screen (see stepOption).
    void step(const OptionSpec& spec, int direction);
    /// Replaces every value at once (tests, "reset to defaults"); the notes stay.
    void replace(const GameOptions& options);

    /// What the game remembers beside the options (the controls hint shown).
    const OptionsNotes& notes() const { return notes_; }
    /// Remembers that the first hunt's controls hint was shown (saved at once).
    void noteControlsHintSeen();

    using Listener = std::function<void(const GameOptions&)>;
    /// Called after every change; returns an id for removeListener.
    int addListener(Listener listener);
    void removeListener(int id);
    /// Counts changes (the screen refreshes its texts when it moves).
    std::uint64_t revision() const { return revision_; }

private:
    OptionsStore() = default;
    void changed();
    /// Writes the file (when there is one); keeps `unsaved_` until a write succeeds.
    void save();

    GameOptions options_;
    OptionsNotes notes_;
    std::filesystem::path file_;  ///< empty: in memory
    OptionsFileStatus loadStatus_ = OptionsFileStatus::Missing;
    bool unsaved_ = false;
    std::string unsavedCause_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace sr::game
