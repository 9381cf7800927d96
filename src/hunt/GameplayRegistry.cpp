// What the console reaches in the hunt controller Gameplay: its fields (the
// private tallies as read-outs), the static `rewardCaller`, and its
// operations. The watch and cross buttons' operations take the offer's own
// description text or panel, as their buttons pass them.
#include "hunt/ControlsHint.h"
#include "hunt/HudKeys.h"
#include "hunt/HuntInit.h"
#include "hunt/FollowCamera.h"
#include "hunt/Gameplay.h"
#include "platform/console/Registry.h"

#include <functional>

namespace sr::game {
namespace {

using console::Args;
using console::Registry;
using console::Reply;
using console::toValue;
using game::Gameplay;

/// A kill record: {"species","zone","distance","score"}, distance in metres.
console::Value killValue(const KillRecord& k) {
    // The zone goes out as its text name rather than its enum value, copied into a std::string of
    // its own.
    return console::Value::record({{"species", toValue(k.species)},
                                   {"zone", toValue(std::string(zoneName(k.zone)))},
                                   {"distance", toValue(k.distanceMetres)},
                                   {"score", toValue(k.score)}});
}

// Three kinds of entry are used: `member` binds a pointer to a public field, `computed` runs a
// getter on the Gameplay it is handed, and `staticValue` needs no instance. The private tallies go
// through getters, so a new private field needs a public getter before it can be listed. The
// quoted strings are the names the console looks up; renaming a C++ field leaves them as they are.
void registerFields(Registry& r) {
    const char* c = "Gameplay";
    r.member(c, "allHorse", &Gameplay::allHorse);
    r.member(c, "txt_summery", &Gameplay::txt_summery);
    r.member(c, "Panel_Objective", &Gameplay::Panel_Objective);
    r.member(c, "Panel_Pause", &Gameplay::Panel_Pause);
    r.member(c, "Panel_Failed", &Gameplay::Panel_Failed);
    r.member(c, "Panel_Completed", &Gameplay::Panel_Completed);
    // Read afresh on each request. It holds "time" or "bullet" after a watch button; granting the
    // bullet reward empties it, while the time reward leaves "time" in place.
    r.staticValue("Gameplay.rewardCaller", [] { return toValue(Gameplay::rewardCaller); });
    r.member(c, "Panel_Rewarded_Bullet", &Gameplay::Panel_Rewarded_Bullet);
    r.member(c, "Panel_Rewarded_Timeout", &Gameplay::Panel_Rewarded_Timeout);
    r.member(c, "Reticles", &Gameplay::Reticles);
    r.member(c, "txt_coins", &Gameplay::txt_coins);
    r.member(c, "blood", &Gameplay::blood);
    r.member(c, "Rider", &Gameplay::Rider);
    r.member(c, "bullet", &Gameplay::bullet);
    r.member(c, "FreeCamera", &Gameplay::FreeCamera);
    r.computed<Gameplay>(c, "CurrentAnimal_Arrow", [](Gameplay& g) { return toValue(g.currentArrowTarget()); });
    r.member(c, "bullet_Camera", &Gameplay::bullet_Camera);
    r.member(c, "joystick_Camera", &Gameplay::joystick_Camera);
    r.member(c, "joystick_Movement", &Gameplay::joystick_Movement);
    r.computed<Gameplay>(c, "KillCounter", [](Gameplay& g) { return toValue(g.killsTallied()); });
    r.member(c, "timeRemaining", &Gameplay::timeRemaining);
    r.member(c, "timerIsRunning", &Gameplay::timerIsRunning);
    r.member(c, "txt_time", &Gameplay::txt_time);
    r.member(c, "txt_KillCounter", &Gameplay::txt_KillCounter);
    r.computed<Gameplay>(c, "bullet_counter", [](Gameplay& g) { return toValue(g.bulletsLeft()); });
    r.member(c, "txt_bulletCount", &Gameplay::txt_bulletCount);
    r.computed<Gameplay>(c, "CanFire", [](Gameplay& g) { return toValue(g.CanFire()); });
    r.computed<Gameplay>(c, "killCameraActive", [](Gameplay& g) { return toValue(g.killCameraActive()); });
    r.member(c, "txt_huntScore", &Gameplay::txt_huntScore);
    // Built in the order of `completedStars`, the order showStars lights them in: with 2 stars
    // earned, entries 0 and 1 have the earned colour and the rest the unearned one.
    r.computed<Gameplay>(c, "completedStars", [](Gameplay& g) {
        std::vector<console::Value> stars;
        for (const Ref<ui::Image>& s : g.completedStars) stars.push_back(toValue(s));
        return console::Value::list(std::move(stars));
    });
    // Oldest tally first, as kills are appended at the back. The list is a copy made for this
    // read, so later kills do not show up in it.
    r.computed<Gameplay>(c, "kills", [](Gameplay& g) {
        std::vector<console::Value> kills;
        for (const KillRecord& k : g.killRecords()) kills.push_back(killValue(k));
        return console::Value::list(std::move(kills));
    });
    r.computed<Gameplay>(c, "huntScore", [](Gameplay& g) { return toValue(g.huntScoreTotal()); });
    // Set by showStars when the completed panel comes up, so during the hunt this is no running
    // estimate.
    r.computed<Gameplay>(c, "stars", [](Gameplay& g) { return toValue(g.starsEarned()); });
    r.member("FollowCamera", "target", &game::FollowCamera::target);
}

/// The live hunt controller, or an error reply.
Gameplay* liveGameplay(Reply& error) {
    // Looked up anew on each call and not kept, so no pointer outlives the hunt it came from.
    // `error` is written only when the result is null, and callers must test the pointer, not the
    // reply.
    auto all = Engine::current().findAll<Gameplay>();
    if (all.empty()) {
        error = Reply::failure("no live Gameplay");
        return nullptr;
    }
    // If several are live, the first one found is used and the others are left alone.
    return all.front();
}

/// A `call Gameplay.<name>` that takes no arguments and acts on the live
/// hunt controller, the way one of its buttons does.
void buttonOperation(Registry& r, const std::string& name, std::function<void(Gameplay&)> press) {
    // Registered as a static operation: the Component pointer is ignored and the controller is
    // found when the call comes. `press` is moved into the lambda, which keeps it for later calls.
    // Arguments are checked first, so a call with one argument gets the argument error even when
    // no hunt is live.
    r.staticOperation("Gameplay." + name, [press = std::move(press)](Component*, const Args& args) {
        if (!args.empty()) return Reply::failure("expects 0 argument(s)");
        Reply error;
        Gameplay* g = liveGameplay(error);
        if (!g) return error;
        press(*g);
        // Success means only that the press ran. A watch operation with no video to show still
        // replies success; the offer's description text is what tells the difference.
        return Reply::success(nullptr);
    });
}

/// `call Gameplay.click_Rewarded_Time`: as the watch button calls it, with
/// the offer's description text.
void offerOperation(Registry& r, const std::string& name, Ref<SceneObject> Gameplay::*panel,
                    void (Gameplay::*op)(ui::Text*)) {
    // The pointers to members are captured, not the panel itself, so the panel is read from the
    // live controller at each press. The walk from panel to "window" to "description" matches
    // Gameplay::descriptionOf and must stay in step with it. A missing step passes null, which
    // setText skips: the video is still asked for, but a refusal then shows no text.
    buttonOperation(r, name, [panel, op](Gameplay& g) {
        SceneObject* p = (g.*panel).get();
        SceneObject* window = p ? p->findChild("window") : nullptr;
        SceneObject* description = window ? window->findChild("description") : nullptr;
        (g.*op)(description ? description->getComponent<ui::Text>() : nullptr);
    });
}

/// `call Gameplay.Click_Cross_Time`: as the cross button calls it, with its panel.
void crossOperation(Registry& r, const std::string& name, Ref<SceneObject> Gameplay::*panel,
                    void (Gameplay::*op)(SceneObject*)) {
    // An empty panel reference passes null. The click handlers then hide nothing but still end the
    // hunt as failed.
    buttonOperation(r, name, [panel, op](Gameplay& g) { (g.*op)((g.*panel).get()); });
}

// Operations that need a scene pointer go through the two wrappers, which fill it in from the live
// controller; the others are bound directly.
void registerOperations(Registry& r) {
    const char* c = "Gameplay";
    r.operation(c, "Click_ObjectiveOK", &Gameplay::Click_ObjectiveOK);
    r.operation(c, "Click_Mission", &Gameplay::Click_Mission);
    r.operation(c, "Click_Paused", &Gameplay::Click_Paused);
    r.operation(c, "Click_Resume", &Gameplay::Click_Resume);
    r.operation(c, "Click_Restart", &Gameplay::Click_Restart);
    r.operation(c, "Click_Home", &Gameplay::Click_Home);
    r.operation(c, "Click_Next", &Gameplay::Click_Next);
    r.operation(c, "MountedSet", &Gameplay::MountedSet);
    r.operation(c, "ResetCamera", &Gameplay::ResetCamera);
    r.operation(c, "DisplayTime", &Gameplay::DisplayTime);
    // Called from here, an offer can open with time still on the clock. The time reward adds to
    // what is left: 40 s remaining on a 300 s level becomes 340 s.
    r.operation(c, "Show_GetMoreTime_RewardedVideo", &Gameplay::Show_GetMoreTime_RewardedVideo);
    r.operation(c, "Show_GetMoreBullet_RewardedVideo", &Gameplay::Show_GetMoreBullet_RewardedVideo);
    // Panel and operation must belong to the same offer. Both panels have the same type, as do
    // both operations, so the compiler would accept a swapped pair.
    offerOperation(r, "click_Rewarded_Time", &Gameplay::Panel_Rewarded_Timeout, &Gameplay::click_Rewarded_Time);
    offerOperation(r, "click_Rewarded_Bullet", &Gameplay::Panel_Rewarded_Bullet, &Gameplay::click_Rewarded_Bullet);
    crossOperation(r, "Click_Cross_Time", &Gameplay::Panel_Rewarded_Timeout, &Gameplay::Click_Cross_Time);
    crossOperation(r, "Click_Cross_Bullet", &Gameplay::Panel_Rewarded_Bullet, &Gameplay::Click_Cross_Bullet);
}

}  // namespace

void registerGameplayMembers(Registry& r) {
    registerFields(r);
    registerOperations(r);
    r.member<game::ControlsHint>("ControlsHint", "box", &game::ControlsHint::box);
    r.member<game::ControlsHint>("ControlsHint", "txt_hint", &game::ControlsHint::txt_hint);
    r.member<game::ControlsHint>("ControlsHint", "txt_pauseHint", &game::ControlsHint::txt_pauseHint);
    r.member<game::HudKeys>("HudKeys", "missionCap", &game::HudKeys::missionCap);
    r.member<game::HudKeys>("HudKeys", "pauseCap", &game::HudKeys::pauseCap);
    r.member<game::HudKeys>("HudKeys", "txt_missionKey", &game::HudKeys::txt_missionKey);
    r.member<game::HudKeys>("HudKeys", "txt_pauseKey", &game::HudKeys::txt_pauseKey);
}

}  // namespace sr::game
