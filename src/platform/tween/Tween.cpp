/*
 * Keeps the running tweens in one process-wide list and advances them once per frame. The creating
 * functions capture the start value in a closure and add an entry through add(); the returned
 * builder then finds that entry again by id to configure it. step() runs as an engine hook, feeds
 * eased progress to each closure and runs completions. Ended or killed entries are only marked
 * dead, and step() erases them after its loop, so indices stay valid while callbacks run.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace sr::tween {
namespace {

struct Entry {
    TweenId id;
    std::weak_ptr<Object> target;
    std::weak_ptr<Object> owner;
    // Tells "no owner" from "owner destroyed", since the weak pointer locks to null in both cases.
    bool hasOwner = false;
    float duration;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    bool realtime = false;
    bool dead = false;
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> complete;
};

struct Manager {
    std::vector<Entry> entries;
    TweenId next = 1;
    // Skips dead entries, so builder calls and kill(id) on an ended tween do nothing. The pointer
    // is valid only until the list next grows or shrinks.
    Entry* find(TweenId id) {
        for (auto& e : entries)
            if (e.id == id && !e.dead) return &e;
        return nullptr;
    }
};

Manager& manager() {
    static Manager m;
    return m;
}

bool gone(const std::weak_ptr<Object>& w) {
    auto s = w.lock();
    // An object marked for destruction counts as gone even while something still holds it.
    return !s || s->pendingDestroy();
}

TweenBuilder add(Object& target, float duration, std::function<void(float)> apply) {
    Manager& m = manager();
    Entry e;
    e.id = m.next++;
    // The target must be held by a shared_ptr; otherwise this pointer is empty and step() drops
    // the tween without applying it.
    e.target = target.weak_from_this();
    e.duration = std::max(duration, 0.0f);
    e.apply = std::move(apply);
    m.entries.push_back(std::move(e));
    return TweenBuilder(m.entries.back().id);
}

void step() {
    Manager& m = manager();
    const Time& time = Engine::current().time();
    // Fixed before the loop, so tweens added by a completion wait for the next step.
    const std::size_t count = m.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = &m.entries[i];
        if (e->dead) continue;
        if (gone(e->target) || (e->hasOwner && gone(e->owner))) {
            e->dead = true;  // silently: no completion
            continue;
        }
        e->elapsed += e->realtime ? time.unscaledDeltaTime : time.deltaTime;
        // A zero duration finishes on its first step and avoids the division. With duration 2 and
        // 0.5 elapsed, t is 0.25.
        float t = e->duration <= 0.0f ? 1.0f : std::min(e->elapsed / e->duration, 1.0f);
        e->apply(evaluate(e->ease, t));
        if (t >= 1.0f) {
            e->dead = true;
            // Moved out of the list first, because a completion that adds tweens can reallocate
            // the entries and would otherwise destroy the function while it runs.
            auto done = std::move(e->complete);
            if (done) done();  // may add tweens: `e` is not touched after this
        }
    }
    std::erase_if(m.entries, [](const Entry& e) { return e.dead; });
}

}  // namespace

float evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InQuad: return t * t;
        // Both halves meet at 0.5: t = 0.25 gives 0.125, t = 0.5 gives 0.5 and t = 0.75 gives
        // 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InFlash: return t * t * t;  // slow start, fast arrival
        case Ease::OutCubic: { float u = 1.0f - t; return 1.0f - u * u * u; }
    }
    return t;
}

TweenBuilder& TweenBuilder::ease(Ease e) {
    if (auto* x = manager().find(id_)) x->ease = e;
    return *this;
}
TweenBuilder& TweenBuilder::realtime(bool on) {
    if (auto* x = manager().find(id_)) x->realtime = on;
    return *this;
}
TweenBuilder& TweenBuilder::owner(Object* owner) {
    if (auto* x = manager().find(id_)) {
        x->hasOwner = owner != nullptr;
        if (owner) x->owner = owner->weak_from_this();
    }
    return *this;
}
TweenBuilder& TweenBuilder::onComplete(std::function<void()> fn) {
    if (auto* x = manager().find(id_)) x->complete = std::move(fn);
    return *this;
}

TweenBuilder custom(Object& target, float from, float to, float duration,
                    std::function<void(float)> set) {
    // Going from 2 to 10, an eased progress of 0.75 sets 8.
    return add(target, duration, [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); });
}

TweenBuilder move(Transform& target, const glm::vec3& worldTo, float duration) {
    glm::vec3 from = target.position();
    Transform* t = &target;
    // Registered on the transform's object, so kill() has to be given that object to match this
    // tween.
    return add(target.object(), duration, [t, from, worldTo](float k) { t->setPosition(glm::mix(from, worldTo, k)); });
}

TweenBuilder moveLocal(Transform& target, const glm::vec3& localTo, float duration) {
    glm::vec3 from = target.localPosition();
    Transform* t = &target;
    return add(target.object(), duration,
               [t, from, localTo](float k) { t->setLocalPosition(glm::mix(from, localTo, k)); });
}

TweenBuilder fill(ui::Image& target, float to, float duration) {
    float from = target.fillAmount;
    ui::Image* img = &target;
    // Registered on the image itself, unlike the transform tweens.
    return add(target, duration, [img, from, to](float k) { img->fillAmount = from + (to - from) * k; });
}

int kill(Object& target, bool complete) {
    Manager& m = manager();
    int n = 0;
    std::vector<std::function<void()>> completions;
    for (auto& e : m.entries) {
        if (e.dead) continue;
        auto s = e.target.lock();
        // Compares targets only; tweens that merely have this object as owner keep running.
        if (s.get() != &target) continue;
        e.dead = true;
        ++n;
        if (complete) {
            // Each ease ends at exactly 1, so this is the same final value step() would apply.
            e.apply(1.0f);
            if (e.complete) completions.push_back(std::move(e.complete));
        }
    }
    // Run after the loop because a completion may start tweens, and growing the list would
    // invalidate the iteration.
    for (auto& c : completions) c();
    return n;
}

void kill(TweenId id) {
    if (auto* e = manager().find(id)) e->dead = true;
}

bool isActive(TweenId id) { return manager().find(id) != nullptr; }

int activeCount() {
    int n = 0;
    for (auto& e : manager().entries)
        if (!e.dead) ++n;
    return n;
}

void install(Engine& engine) {
    // The list outlives any one engine, so tweens left from an earlier one are dropped here.
    manager().entries.clear();
    engine.addHook(FramePhase::Tweens, [] { step(); });
    engine.addHook(FramePhase::Shutdown, [] { manager().entries.clear(); });
}

}  // namespace sr::tween
