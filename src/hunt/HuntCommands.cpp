// The hunt's console commands, the player's hands: `animals`, `mount`,
// `weapon gun|bow`, `aim NAME|x y z`, `fire`, `draw S`, `release`,
// `ride X Z [S]`, `look DX DY`. Commands that take time (`mount`, `draw`,
// `ride`) advance the game themselves, as holding a control would; the
// others act at once.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "hunt/AnimalAlarm.h"
#include "hunt/AnimalWound.h"
#include "hunt/HuntInit.h"
#include "hunt/WanderingAI.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ModelView.h"
#include "platform/console/Console.h"
#include "platform/console/Reply.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/riding/Riding.h"
#include "run/HuntRules.h"

namespace sr::game {
namespace {

using console::Args;
using console::Json;
using console::Reply;
using console::floatJson;

// Longest hold a command accepts; at 60 frames a second it comes to 36000 frames run inside one
// command.
constexpr double kMaxHoldSeconds = 600.0;

Json vec3Json(const glm::vec3& v) { return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }

// The first T that findAll() returns, or null when there is none; with several in the scene its
// order decides.
template <class T>
T* live() {
    auto all = Engine::current().findAll<T>();
    return all.empty() ? nullptr : all.front();
}

// Death is tested first because a dead animal may still have a clip set. After that the clip name
// alone decides, so a missing Animation or a clip other than Run and Walk reads as idle.
const char* stateOf(const game::WanderingAI& w, const Animation* anim) {
    if (w.isAnimalDead) return "dead";
    const std::string clip = anim ? anim->currentClip() : std::string();
    if (clip == "Run") return "flee";
    if (clip == "Walk") return "walk";
    return "idle";
}

/// Every spawned animal in the scene (templates are inactive and stay out), dead ones included.
std::vector<game::WanderingAI*> animals() {
    std::vector<game::WanderingAI*> out;
    for (game::WanderingAI* w : Engine::current().findAll<game::WanderingAI>(true))
        if (w->object().isLive()) out.push_back(w);
    return out;
}

/// Why it ran: `alarm` while it runs, `cause` of its last flight (null before any), its `awareness` of the rider.
void addAlarm(Json& entry, const AnimalAlarm* alarm) {
    // An animal without the component still gets all three keys, as false, null and 0, so the
    // shape of the entry does not vary.
    entry["alarm"] = alarm && alarm->alarmed();
    entry["cause"] = alarm && alarm->cause != AlarmCause::None ? Json(alarmCauseName(alarm->cause)) : Json(nullptr);
    entry["awareness"] = floatJson(alarm ? alarm->awareness : 0.0f);
}

/// How it is hurt: `wound` ("leg", "body" or null), `trail` (metres of blood left so far).
void addWound(Json& entry, const AnimalWound* wound) {
    entry["wound"] = wound && wound->wounded() ? Json(woundName(wound->wound)) : Json(nullptr);
    entry["trail"] = floatJson(wound ? wound->trailMetres : 0.0f);
}

Reply animalsCommand(const Args& a) {
    if (!a.empty()) return Reply::failure("usage: animals");
    Json list = Json::array();
    for (game::WanderingAI* w : animals()) {
        SceneObject& o = w->object();
        auto* anim = o.getComponent<Animation>();
        auto* agent = o.getComponent<NavAgent>();
        SceneObject* marker = w->Green_Cirle.get();
        // Missing components do not drop the animal from the list: without an Animation the clip
        // is null, without a NavAgent the speed is 0, and without a marker object the marker is
        // false.
        list.push_back({{"name", o.name()},
                        {"pos", vec3Json(o.transform().position())},
                        {"state", stateOf(*w, anim)},
                        {"clip", anim ? Json(anim->currentClip()) : Json(nullptr)},
                        {"speed", floatJson(agent ? agent->speed : 0.0f)},
                        {"marker", marker != nullptr && marker->isLive()}});
        // Hunter mode only: a Classic reply stays exactly as it always was.
        if (HuntRules::hunter()) {
            // list.back() is the entry pushed just above, so these calls must follow the push.
            addAlarm(list.back(), o.getComponent<AnimalAlarm>());
            addWound(list.back(), o.getComponent<AnimalWound>());
        }
    }
    return Reply::success(list);
}

/// Where to aim at an animal: the middle of its collider.
glm::vec3 aimPointOf(SceneObject& animal) {
    if (auto* c = animal.getComponent<Collider>()) {
        glm::vec3 lo, hi;
        // The middle of the box: heights from 0 to 1.6 give 0.8. When bounds() returns false the
        // code falls through to the point below.
        if (c->bounds(&lo, &hi)) return 0.5f * (lo + hi);
    }
    // With no usable collider, aim one metre above the animal's origin.
    return animal.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}

/// The middle of the animal's model part of that name, as it stands now; nullopt for no such part.
std::optional<glm::vec3> partPointOf(SceneObject& animal, const std::string& part) {
    auto* view = animal.getComponent<ModelView>();
    if (!view || !view->model) return std::nullopt;
    const auto& posed = view->posedParts();
    // Names come from the model and poses from the view, matched by index, so the loop stops at
    // the end of the shorter list.
    for (std::size_t i = 0; i < view->model->parts.size() && i < posed.size(); ++i) {
        // A part of the right name without a posed object is passed over, and a later part of the
        // same name can still match.
        if (view->model->parts[i].name != part || !posed[i]) continue;
        const auto& mesh = view->model->parts[i].mesh.positions;
        // front() on an empty mesh would be undefined, so a part without vertices answers with its
        // own position.
        if (mesh.empty()) return posed[i]->transform().position();
        glm::vec3 lo = mesh.front(), hi = mesh.front();
        for (const glm::vec3& p : mesh) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The box is measured in the mesh's own space; transformPoint() carries its middle into
        // the world with the part's current pose. With x from -0.2 to 0.6 the local middle is 0.2.
        return posed[i]->transform().transformPoint(0.5f * (lo + hi));
    }
    return std::nullopt;
}

/// The nearest animal of that exact name: a living one if any, else the nearest dead one.
SceneObject* nearestAnimal(const std::string& name, const glm::vec3& from) {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // Starting at false lets a dead animal become the first candidate; a living one then replaces
    // it at any distance.
    bool bestAlive = false;
    for (game::WanderingAI* w : animals()) {
        SceneObject& o = w->object();
        if (o.name() != name) continue;
        bool alive = !w->isAnimalDead;
        float d = glm::distance(from, o.transform().position());
        // Living beats dead, and distance counts only between two of a kind. With a dead one at 5
        // m and living ones at 40 m and 30 m, the one at 30 m is chosen, in whatever order they
        // come.
        if ((alive && !bestAlive) || (alive == bestAlive && d < bestDistance)) {
            best = &o;
            bestDistance = d;
            bestAlive = alive;
        }
    }
    return best;
}

// Adds the ray's result to a reply. A ray that met no object gives a null distance, while the
// point is written in either case.
void addHit(Json& reply, const RayHit& hit) {
    SceneObject* root = hit.root();
    reply["hit"] = root ? Json(root->name()) : Json(nullptr);
    reply["point"] = vec3Json(hit.point);
    reply["distance"] = hit.hasObject() ? floatJson(hit.distance) : Json(nullptr);
}

// Borrowed pointers, good for the moment only: a command that runs frames must call hands() again
// afterwards, because the scene may have changed under it.
struct Hands {
    Rider* rider = nullptr;
    RiderCamera* camera = nullptr;
    Aimer* aimer = nullptr;
};

// Gives either a complete set, with no null among the three, or nullopt with the reason in
// `error`. Callers can therefore use the pointers without further checks.
std::optional<Hands> hands(std::string& error) {
    Hands h;
    h.rider = live<Rider>();
    if (!h.rider) {
        error = "no rider in this scene";
        return std::nullopt;
    }
    h.aimer = h.rider->aimer.get();
    // The play camera, also while it is hidden behind the kill camera.
    SceneObject* camera = h.aimer ? h.aimer->aimCamera.get() : nullptr;
    h.camera = camera ? camera->getComponent<RiderCamera>() : nullptr;
    if (!h.aimer || !h.camera) {
        error = "the rider has no aim";
        return std::nullopt;
    }
    return h;
}

// Parses a hold time; 0 and 600 themselves are accepted. A nullopt covers both text that is no
// number and a number out of range, so callers give one message for both.
std::optional<double> seconds(const std::string& s) {
    auto v = console::parseNumber(s);
    if (!v || *v < 0.0 || *v > kMaxHoldSeconds) return std::nullopt;
    return v;
}

void holdFor(const std::function<void()>& headlessFrame, double s) {
    // Rounded to whole frames of 1/60 s: 0.5 s runs 30 frames, 0.01 s rounds 0.6 up to 1, and
    // 0.005 s rounds 0.3 down to none.
    long long frames = std::llround(s * 60.0);
    for (long long i = 0; i < frames; ++i) headlessFrame();
}

}  // namespace

void registerHuntCommands(console::Console& c, std::function<void()> headlessFrame) {
    // The commands outlive this call, so the frame function is held by shared pointer; `mount`,
    // `draw` and `ride` each capture a copy of that pointer and use the same function.
    auto g = std::make_shared<std::function<void()>>(std::move(headlessFrame));

    c.add("animals", "animals", "every spawned animal: name, position, state, clip, speed, marker", animalsCommand);

    c.add("mount", "mount", "mount the horse and wait until seated", [g](const Args& a) {
        if (!a.empty()) return Reply::failure("usage: mount");
        std::string error;
        auto h = hands(error);
        if (!h) return Reply::failure(error);
        // Mount() is called only when the rider is neither seated nor on the way up, so repeating
        // the command during a mount just waits for it to finish.
        if (!h->rider->mounted() && !h->rider->mounting() && !h->rider->Mount())
            return Reply::failure("no horse to mount");
        // Waits at most 600 frames, which is 10 s of game time, and leaves as soon as the rider is
        // seated.
        for (int i = 0; i < 600 && !h->rider->mounted(); ++i) {
            (*g)();
            // The frame just run may have replaced or removed the rider, so the pointers are
            // fetched again before the loop condition reads them.
            h = hands(error);
            if (!h) return Reply::failure(error);
        }
        if (!h->rider->mounted()) return Reply::failure("timeout");
        return Reply::success(true);
    });

    c.add("weapon", "weapon gun|bow", "take the gun or the bow in hand", [](const Args& a) {
        if (a.size() != 1) return Reply::failure("usage: weapon gun|bow");
        std::string error;
        auto h = hands(error);
        if (!h) return Reply::failure(error);
        if (!h->rider->SelectWeaponNamed(a[0])) return Reply::failure("weapon must be gun or bow");
        // Answers with the name the rider reports after the change, not with the argument.
        return Reply::success(h->rider->weaponName());
    });

    c.add("aim", "aim NAME [PART] | aim X Y Z",
          "point the reticle at the nearest live animal of that name (the middle of its model part PART, e.g. leg_fl), or at a point",
          [](const Args& a) {
              if (a.size() < 1 || a.size() > 3) return Reply::failure("usage: aim NAME [PART] | aim X Y Z");
              std::string error;
              auto h = hands(error);
              if (!h) return Reply::failure(error);
              glm::vec3 point;
              Json reply = Json::object();
              // Three arguments are read as a point. Two with a number first count as an
              // unfinished point and get the usage text, so `aim 5 2` is not taken for an animal
              // named 5 with a part named 2.
              if (a.size() == 3 || (a.size() == 2 && console::parseNumber(a[0]))) {
                  if (a.size() != 3) return Reply::failure("usage: aim NAME [PART] | aim X Y Z");
                  auto x = console::parseNumber(a[0]), y = console::parseNumber(a[1]), z = console::parseNumber(a[2]);
                  // Bounded to 100 km either way before the values are narrowed to float.
                  if (!x || !y || !z || std::abs(*x) > 1e5 || std::abs(*y) > 1e5 || std::abs(*z) > 1e5)
                      return Reply::failure("X Y Z must be numbers (metres)");
                  point = glm::vec3(float(*x), float(*y), float(*z));
              } else {
                  SceneObject* animal = nearestAnimal(a[0], h->rider->transform().position());
                  if (!animal) return Reply::failure("no animal named " + console::printable(a[0]));
                  point = aimPointOf(*animal);
                  // The collider's middle found above is replaced by the part's middle; an unknown
                  // part fails before the camera is moved.
                  if (a.size() == 2) {
                      auto part = partPointOf(*animal, a[1]);
                      if (!part) return Reply::failure("no part named " + console::printable(a[1]));
                      point = *part;
                  }
                  reply["target"] = animal->name();
              }
              // The camera turns first and the ray is read after it, so the reply tells what the
              // new aim meets. `hit` can differ from `target` when something stands in between.
              h->camera->aimAt(point);
              RayHit hit = h->aimer->aimHit();
              addHit(reply, hit);
              return Reply::success(reply);
          });

    c.add("fire", "fire", "pull the gun's trigger", [](const Args& a) {
        if (!a.empty()) return Reply::failure("usage: fire");
        std::string error;
        auto h = hands(error);
        if (!h) return Reply::failure(error);
        if (h->rider->weapon != Rider::Weapon::Gun) return Reply::failure("the bow is in hand: draw S, then release");
        // Read before Fire(), so the reply describes what lay under the reticle as the trigger was
        // pulled, not the scene the shot leaves behind.
        RayHit hit = h->aimer->aimHit();
        Gun::TriggerResult r = h->rider->Fire();
        Json reply = {{"result", r == Gun::TriggerResult::Fired ? "fired" : r == Gun::TriggerResult::Empty ? "empty" : "not ready"}};
        if (r == Gun::TriggerResult::Fired)
            addHit(reply, hit);
        // Read after Fire(), so this is the count left once the trigger has been pulled; it is
        // given for "empty" and "not ready" too.
        if (Gun* gun = h->rider->gun.get()) reply["ammo"] = gun->ammo;
        return Reply::success(reply);
    });

    c.add("draw", "draw S", "hold the bow drawn for S seconds", [g](const Args& a) {
        if (a.size() != 1) return Reply::failure("usage: draw S");
        auto s = seconds(a[0]);
        if (!s) return Reply::failure("S must be a number of seconds from 0 to 600");
        std::string error;
        auto h = hands(error);
        if (!h) return Reply::failure(error);
        if (h->rider->weapon != Rider::Weapon::Bow) return Reply::failure("the gun is in hand: weapon bow first");
        // The flag stays set when this command returns, so frames run later still see the control
        // held.
        Input::setHeadlessFire(true);   // held until `release`
        holdFor(*g, *s);
        // Looked up anew, since `h` dates from before the frames were run; with no bow found the
        // tension reads 0.
        Bow* bow = live<Bow>();
        return Reply::success(Json{{"tension", floatJson(bow ? bow->tension : 0.0f)}});
    });

    c.add("release", "release", "let go of the drawn bow toward the reticle", [](const Args& a) {
        if (!a.empty()) return Reply::failure("usage: release");
        // Cleared before any check, so the control is let go even when the command then fails, for
        // instance with the gun in hand.
        Input::setHeadlessFire(false);
        std::string error;
        auto h = hands(error);
        if (!h) return Reply::failure(error);
        Bow* bow = h->rider->bow.get();
        if (h->rider->weapon != Rider::Weapon::Bow || !bow) return Reply::failure("the gun is in hand: weapon bow first");
        // Taken before Release(), so the reply gives the tension the arrow left with rather than
        // the bow's state afterwards.
        float tension = bow->tension;
        if (!h->rider->Release()) return Reply::failure("the bow is not drawn");
        return Reply::success(Json{{"released", true}, {"tension", floatJson(tension)}});
    });

    c.add("ride", "ride X Z [S]", "push the riding stick (X turn, Z forward, -1..1) for S seconds (default 1)",
          [g](const Args& a) {
              if (a.size() != 2 && a.size() != 3) return Reply::failure("usage: ride X Z [S]");
              auto x = console::parseNumber(a[0]), z = console::parseNumber(a[1]);
              if (!x || !z || std::abs(*x) > 1.0 || std::abs(*z) > 1.0)
                  return Reply::failure("X and Z must be numbers from -1 to 1");
              double s = 1.0;
              if (a.size() == 3) {
                  auto v = seconds(a[2]);
                  if (!v) return Reply::failure("S must be a number of seconds from 0 to 600");
                  s = *v;
              }
              std::string error;
              // Tested before the stick is pushed, so a scene without a rider fails at once and
              // runs no frames.
              if (!hands(error)) return Reply::failure(error);
              // The stick keeps this value through all the frames: `ride 0 1 2` holds it fully
              // forward for 120 of them.
              Input::setHeadlessRide({float(*x), float(*z)});
              holdFor(*g, s);
              // Centred before the second hands() check; otherwise a rider lost during the ride
              // would leave the stick pushed for later frames.
              Input::setHeadlessRide({0.0f, 0.0f});
              auto h = hands(error);
              if (!h) return Reply::failure(error);
              Json reply = {{"pos", vec3Json(h->rider->transform().position())}};
              // Speed, gait and heading appear only when the rider has a horse; `pos` and
              // `mounted` are in every successful reply.
              if (Horse* horse = h->rider->horse()) {
                  reply["speed"] = floatJson(horse->speed());
                  reply["gait"] = Horse::gaitName(horse->gait());
                  reply["heading"] = floatJson(horse->headingDegrees());
              }
              reply["mounted"] = h->rider->mounted();
              return Reply::success(reply);
          });

    c.add("look", "look DX DY", "turn the camera DX degrees right and DY degrees up", [](const Args& a) {
        if (a.size() != 2) return Reply::failure("usage: look DX DY");
        auto dx = console::parseNumber(a[0]), dy = console::parseNumber(a[1]);
        // At most ten full turns either way in one command.
        if (!dx || !dy || std::abs(*dx) > 3600.0 || std::abs(*dy) > 3600.0)
            return Reply::failure("DX and DY must be numbers of degrees");
        std::string error;
        auto h = hands(error);
        if (!h) return Reply::failure(error);
        h->camera->look({float(*dx), float(*dy)});
        // No frame is run here, so place() is called directly after the turn instead of waiting
        // for the next update.
        h->camera->place();
        return Reply::success(Json{{"yaw", floatJson(h->camera->yawDegrees)}, {"pitch", floatJson(h->camera->pitchDegrees)}});
    });
}

}  // namespace sr::game
