#pragma once
// RunState: everything one run of the game keeps between its screens, in one
// object: the level record the menus fill and the hunt reads, the loading
// screen's hand-off, the rules in play, the rewarded video's caller, the tips
// already shown, and the run's one listener, event hub and manager faces.
//
// The Game owns the run: it starts from a fresh state (`RunState::reset`) as
// its first step and leaves a fresh state as its last, so a second Game in
// the same process sees nothing of the first. The old names the console and
// the scenes use (`runLevel()`, `MainScene::levelInfo`, `SceneHandOff::SceneName`,
// `Loading::SceneName`, `HuntRules::mode`, `Gameplay::rewardCaller`,
// `Loading::tipsShown`, `HuntRecord::listener`, `EventManager::instance`,
// `RunServices`, and the one-instance pointers of the scenes' managers,
// screens and hunt parts) are views bound to its fields and slots.
//
// The one door is `RunState::current()`. Its object stays in one place for
// the whole process (those views are references bound once, before main), so
// a restart resets the fields rather than replacing the object. Main thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "run/GameMode.h"
#include "run/LevelInfo.h"

namespace sr::game {

class AdOffers;
class EventManager;
class HuntRecord;
class SoundCues;

struct RunState {
    LevelInfo level;                        ///< the player's chosen mount and level
    std::string sceneName;                  ///< the scene the loading screen opens next
    GameMode mode = GameMode::Classic;      ///< the rules the hunts play by
    std::string rewardCaller;               ///< which offer started the rewarded video: "time" or "bullet"
    std::size_t tipsShown = 0;              ///< loading screens shown with tips in this run
    HuntRecord* huntRecordListener = nullptr;   ///< the trophy book while it listens, else null
    EventManager* events = nullptr;         ///< the live scene's event hub, else null
    SoundCues* sound = nullptr;             ///< the sound manager while it is the run's one
    AdOffers* ads = nullptr;                ///< the ad manager while it is the run's one

    /// The run's value of type T, for what a game folder keeps of the run in
    /// types this folder cannot name (the one sound manager, the installed ad
    /// networks, the live animals' alarms): made default-valued on first use
    /// and set back to that in place by `reset`, so a view bound to it stays valid.
    template <class T>
    T& slot();

    /// The run's state: the one door to it.
    static RunState& current();
    /// Back to a fresh run (what a new Game starts from).
    static void reset();

private:
    struct AnySlot {
        virtual ~AnySlot() = default;
        virtual void clear() = 0;
    };
    template <class T>
    struct Slot final : AnySlot {
        T value{};
        void clear() override { value = T{}; }
    };
    /// One address per slot type: the slot's key.
    template <class T>
    static constexpr char kSlotKey = 0;

    std::map<const void*, std::unique_ptr<AnySlot>> slots_;
};

template <class T>
T& RunState::slot() {
    std::unique_ptr<AnySlot>& s = slots_[&kSlotKey<T>];
    if (!s) s = std::make_unique<Slot<T>>();
    return static_cast<Slot<T>&>(*s).value;
}

}  // namespace sr::game
