#pragma once
// Tweens: values moved over a duration with an ease, on game time (scaled:
// frozen at time scale 0) or real time (unscaled), with a completion callback.
//
// Each tween belongs to a target (the object whose value moves) and an owner
// (the component that started it, or none). A tween whose target or owner is
// destroyed dies silently without calling its completion, so a real-time
// tween never calls into a scene that was left; tweens on long-lived targets
// (the music source's fades) survive scene loads.
//
//   tween::move(bulletTransform, hitPoint, 4.607f).ease(Ease::InFlash)
//        .realtime().owner(this).onComplete([this]{ ... });
// Tweens advance after the frame's sequences (engine hook `FramePhase::Tweens`);
// the first step happens in the frame after creation. Start values are read
// when the tween is created.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Object.h"

namespace sr {
class Engine;
class Transform;
}
namespace sr::ui {
class Image;
}

namespace sr::tween {

enum class Ease {
    Linear,
    OutQuad,   ///< the default: decelerating
    InQuad,
    InOutQuad,
    InFlash,   ///< accelerating, ending exactly on the target (the bullet's flight)
    OutCubic,
};

float evaluate(Ease ease, float t);

using TweenId = std::uint64_t;

/// A handle used to configure a just-created tween (chainable).
class TweenBuilder {
public:
    explicit TweenBuilder(TweenId id) : id_(id) {}
    TweenBuilder& ease(Ease e);
    TweenBuilder& realtime(bool on = true);
    TweenBuilder& owner(Object* owner);
    TweenBuilder& onComplete(std::function<void()> fn);
    TweenId id() const { return id_; }

private:
    TweenId id_;
};

/// Generic: moves a float from `from` to `to`, writing through `set`.
TweenBuilder custom(Object& target, float from, float to, float duration,
                    std::function<void(float)> set);
TweenBuilder move(Transform& target, const glm::vec3& worldTo, float duration);
TweenBuilder moveLocal(Transform& target, const glm::vec3& localTo, float duration);
TweenBuilder fill(ui::Image& target, float to, float duration);

/// Kills every tween of `target`; with `complete` they first jump to their
/// end value and call their completion.
int kill(Object& target, bool complete = false);
void kill(TweenId id);
bool isActive(TweenId id);
int activeCount();

/// Installs the tween stepper into an engine (the app and tests call this once).
void install(Engine& engine);

}  // namespace sr::tween
