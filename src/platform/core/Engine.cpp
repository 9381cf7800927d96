// The engine's workings: the frame loop, the scenes and the lifecycle of
// their components (the contracts are in Engine.h).
//
// Index:
//   [SECTION] construction               the one current engine, shutdown hooks
//   [SECTION] scenes                     registering, loading, the built and ready phases
//   [SECTION] lifecycle                  create, enable, start, the per-frame hook lists
//   [SECTION] destroy                    deferred destroys, teardown at a scene load
//   [SECTION] finding components by type the per-type lists behind findAll
//   [SECTION] frame                      one frame in its order, the physics steps
//   [SECTION] sequences                  starting, stopping and resuming coroutines
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Executor.h"
#include "platform/core/Log.h"

namespace sr {
namespace {
Engine* g_current = nullptr;
}

// [SECTION] construction -------------------------------------------------------

Engine::Engine() {
    scene_ = std::make_unique<Scene>("");
    persistent_ = std::make_unique<Scene>("(kept across scenes)");
    g_current = this;
}

// The current pointer is cleared last, so shutdown hooks and the components' onDisable and
// onDestroy can still call Engine::current(). If a newer engine has taken over the pointer, it is
// left alone.
Engine::~Engine() {
    runHooks(FramePhase::Shutdown);
    // Tear down in reverse order of start-up: the active scene, then the kept objects.
    tearDown(*scene_);
    tearDown(*persistent_);
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no Engine exists");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::addHook(FramePhase phase, Hook hook) { hooks_[phase].push_back(std::move(hook)); }

void Engine::runHooks(FramePhase phase) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end()) return;
    for (std::size_t i = 0; i < it->second.size(); ++i) it->second[i]();
}

// [SECTION] scenes ----------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Engine::hasScene(const std::string& name) const { return builders_.count(name) != 0; }

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> names;
    for (auto& [n, b] : builders_) names.push_back(n);
    return names;
}

// Only notes the name. A second request before the load replaces the first, and an unknown name
// leaves an earlier request standing.
void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::write("Scene '" + name + "' couldn't be loaded: it is not in the build");
        return;
    }
    pendingScene_ = name;
}

void Engine::loadSceneNow(const std::string& name) {
    loadScene(name);
    applyDestroys();
    applySceneLoad();
}

void Engine::applySceneLoad() {
    if (pendingScene_.empty()) return;
    // The request is taken out before building, so a loadScene made by the builder or by an
    // onCreate is kept for the next flush instead of being wiped.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    tearDown(*scene_);
    scene_ = std::make_unique<Scene>(name);
    buildScene(name);
}

void Engine::buildScene(const std::string& name) {
    Scene& scene = *scene_;
    // While this is set, componentAttached holds back components of this scene, so no onCreate
    // runs against a half-built scene.
    building_ = &scene;
    builders_[name](scene);
    runHooks(FramePhase::SceneBuilt);  // editor-value overrides (--set)
    // Cleared before the create calls: a component attached from an onCreate gets its own state
    // update at once instead of landing in a queue nobody walks again during this build.
    building_ = nullptr;
    // Every component of the scene is created (and enabled) before any starts.
    std::vector<Component*> created;
    created.swap(pendingCreate_);
    for (Component* c : created) {
        c->awaitingSceneCreate_ = false;
        if (!c->pendingDestroy()) updateComponentState(*c);
    }
    scene.forEachSystem([](SceneSystem& s) { s.onSceneReady(); });
    runHooks(FramePhase::SceneReady);
}

// All roots are marked before any callback runs, so an onDestroy that destroys another object of
// the scene finds it already pending and queues nothing. The local copy of the roots keeps the
// objects allocated until the return, after the systems are gone; cleanup that needs a scene
// system therefore belongs in onDestroy, not in a destructor.
void Engine::tearDown(Scene& scene) {
    std::vector<std::shared_ptr<SceneObject>> roots = scene.roots_;
    for (auto& r : roots) markDestroyed(*r);
    for (auto& r : roots) finishDestroy(*r);
    scene.roots_.clear();
    removeDestroyedComponents();
    scene.systems_.clear();
}

void Engine::keepAcrossScenes(SceneObject& object) {
    if (object.scene_ == persistent_.get()) return;
    if (object.parent_) object.setParent(nullptr, true);
    // Holds the object while it changes lists; the erase below could otherwise drop its last
    // owner.
    auto self = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    std::erase(object.scene_->roots_, self);
    persistent_->roots_.push_back(self);
    object.setScene(persistent_.get());
}

void Engine::registerObject(std::shared_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject& o = *object;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(std::move(object));
        o.setScene(parent->scene_);
    } else {
        Scene& s = targetScene();
        s.roots_.push_back(std::move(object));
        o.setScene(&s);
    }
    // Liveness of the new subtree, without lifecycle calls: its components
    // (none yet, or a clone's not yet attached) join afterwards.
    std::function<void(SceneObject&, bool)> compute = [&](SceneObject& n, bool parentLive) {
        // An object is live only if it and all its ancestors are active: under an inactive parent,
        // an active child still gets false, and so does everything below it.
        n.live_ = n.active_ && parentLive;
        for (auto& c : n.children_) compute(*c, n.live_);
    };
    compute(o, parent ? parent->live_ : true);
}

// [SECTION] lifecycle -----------------------------------------------------------------

void Engine::componentAttached(Component& c) {
    components_.push_back(&c);
    // Makes the cached lists of componentsOfType stale, so the next lookup of a type rebuilds its
    // list.
    ++componentsVersion_;
    c.attachOrder_ = ++attachCount_;   // it joins the hook lists when it starts (startPending)
    // A component attached during a build to an object of another scene, such as a kept one, is
    // not held back.
    if (building_ && c.owner_->scene_ == building_) {
        c.awaitingSceneCreate_ = true;
        pendingCreate_.push_back(&c);
        return;
    }
    updateComponentState(c);
}

void Engine::liveChanged(SceneObject& object) {
    // Copy: a lifecycle call may add components to this object.
    std::vector<std::shared_ptr<Component>> comps = object.components_;
    for (auto& c : comps) updateComponentState(*c);
}

void Engine::enabledChanged(Component& c) { updateComponentState(c); }

void Engine::runCreate(Component& c) {
    c.created_ = true;
    c.onCreate();
}

// Brings one component in line with its flags and its object's liveness; calling it again without
// a change does nothing. Each flag is set before its callback because callbacks can come back
// here: if onEnable calls setEnabled(false), the nested call finds enabledCalled_ true and runs
// onDisable properly.
void Engine::updateComponentState(Component& c) {
    if (c.awaitingSceneCreate_ || c.pendingDestroy()) return;
    SceneObject& o = *c.owner_;
    if (!o.isLive()) {
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            stopSequencesOf(c);  // deactivating an object ends its sequences
            c.onDisable();
        }
        return;
    }
    if (!c.created_) {
        runCreate(c);
        // onCreate may have destroyed the component or deactivated its object. The enabled flag is
        // also read only after it, so a component that disables itself in onCreate gets no
        // onEnable.
        if (c.pendingDestroy() || !o.isLive()) return;
    }
    bool shouldRun = c.enabled_;
    if (shouldRun && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        // A component switched off and on before its start is queued twice; startPending skips the
        // second entry through started_.
        if (!c.started_) pendingStart_.push_back(&c);
        c.onEnable();
    } else if (!shouldRun && c.enabledCalled_) {
        // Disabling just the component leaves its sequences running; deactivating its object,
        // above, ends them.
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void Engine::startPending() {
    if (pendingStart_.empty()) return;
    justStarted_.clear();
    // By index, because an onStart can enable further components; they are appended and started in
    // this same pass. An entry that is disabled by now is skipped and lost with the clear, but
    // enabling it again queues it anew.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || c->pendingDestroy() || !c->enabledCalled_) continue;
        c->started_ = true;
        justStarted_.push_back(c);
        c->onStart();
    }
    pendingStart_.clear();
    joinHookLists(justStarted_);
}

// The hook lists hold started components only, in the order they were
// attached: a walk skips an unstarted one anyway, and a hunt keeps hundreds
// that never start (templates, hidden panels). Merging by attach order
// keeps every walk's calls in the order of a list that held them all.
void Engine::joinHookLists(std::vector<Component*>& started) {
    // For example, a list with attach orders 1, 4 and started components 3, 2 becomes 1, 2, 3, 4:
    // the newcomers are sorted first, then merged, which needs both halves in order.
    auto earlier = [](const Component* a, const Component* b) { return a->attachOrder_ < b->attachOrder_; };
    std::sort(started.begin(), started.end(), earlier);
    for (std::vector<Component*>* list : {&physicsList_, &updateList_, &afterUpdateList_}) {
        const auto middle = std::ptrdiff_t(list->size());
        list->insert(list->end(), started.begin(), started.end());
        std::inplace_merge(list->begin(), list->begin() + middle, list->end(), earlier);
    }
}

// [SECTION] destroy --------------------------------------------------------------------

void Engine::destroy(SceneObject* object) {
    if (!object || object->pendingDestroy()) return;
    markDestroyed(*object);
    destroyQueue_.push_back(std::static_pointer_cast<SceneObject>(object->shared_from_this()));
    if (!inFrame_ && !building_) {
        // Outside a frame (console, tests) the end of the "frame" is now-ish:
        // flushDeferred() applies it; nothing is freed while a caller runs.
    }
}

// Sequences end at once, while onDisable and onDestroy wait for applyDestroys. The queued shared
// pointer keeps the component allocated until then.
void Engine::destroy(Component* component) {
    if (!component || component->pendingDestroy()) return;
    component->pendingDestroy_ = true;
    stopSequencesOf(*component);
    componentDestroyQueue_.push_back(
        std::static_pointer_cast<Component>(component->shared_from_this()));
}

void Engine::markDestroyed(SceneObject& object) {
    object.pendingDestroy_ = true;
    for (auto& c : object.components_) {
        c->pendingDestroy_ = true;
        stopSequencesOf(*c);
    }
    for (auto& ch : object.children_) markDestroyed(*ch);
}

// An object's own components are told before its children's. A component never created gets no
// onDestroy, and one not currently enabled gets no onDisable.
void Engine::finishDestroy(SceneObject& object) {
    for (auto& c : object.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
        if (c->created_) c->onDestroy();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) finishDestroy(*object.children_[i]);
    componentsDirty_ = true;
}

void Engine::applyDestroys() {
    // Destroy callbacks may destroy more: loop until quiet.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<std::shared_ptr<SceneObject>> objects;
        // Swapped out so that callbacks push into empty queues, which the next round of the loop
        // handles.
        objects.swap(destroyQueue_);
        std::vector<std::shared_ptr<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& c : comps) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->created_) c->onDestroy();
            // Removed from its owner before the objects are finished; if the owner is destroyed in
            // the same round, finishDestroy no longer finds this component and does not repeat its
            // onDestroy.
            std::erase(c->owner_->components_, c);
            componentsDirty_ = true;
        }
        for (auto& o : objects) finishDestroy(*o);
        // Detached in a second pass, so every callback above still sees the hierarchy whole.
        for (auto& o : objects) {
            if (o->parent_) {
                std::erase(o->parent_->children_, o);
                o->parent_ = nullptr;
            } else if (o->scene_) {
                std::erase(o->scene_->roots_, o);
            }
        }
        // These lists hold raw pointers and must be purged before the shared pointers above let go
        // of the memory.
        removeDestroyedComponents();
        // `objects` and `comps` drop here: the memory goes, Refs read null.
    }
}

void Engine::removeDestroyedComponents() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    auto dead = [](Component* c) { return c->pendingDestroy(); };
    if (std::erase_if(components_, dead) > 0) ++componentsVersion_;
    std::erase_if(physicsList_, dead);
    std::erase_if(updateList_, dead);
    std::erase_if(afterUpdateList_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingCreate_, dead);
}

// Queued destroys come before the scene load: tearDown would otherwise finish an object still in
// the queue, and the pass after it would run its onDestroy again. The last pass takes what was
// destroyed while the new scene was built.
void Engine::flushDeferred() {
    applyDestroys();
    applySceneLoad();
    applyDestroys();
}

// [SECTION] finding components by type ------------------------------------------------------

std::size_t Engine::nextTypeSlot() {
    static std::size_t next = 0;
    return next++;
}

// Each type has its own slot, and its list is rebuilt only when the component version has moved.
// The returned reference is to the cache itself, so attaching a component and asking for the same
// type again changes its contents under a caller still walking it.
const std::vector<Engine::TypedComponent>& Engine::componentsOfType(std::size_t slot, void* (*cast)(Component*)) const {
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    TypeList& list = typeLists_[slot];
    if (list.madeAt != componentsVersion_) {
        list.entries.clear();
        for (Component* c : components_)
            if (void* typed = cast(c)) list.entries.push_back({c, typed});
        list.madeAt = componentsVersion_;
    }
    return list.entries;
}

// [SECTION] frame -------------------------------------------------------------------------

void Engine::setAppPaused(bool paused) {
    if (appPaused_ == paused) return;
    appPaused_ = paused;
    // Walks a copy, since an onPause may attach components and grow the original.
    std::vector<Component*> comps = components_;
    for (Component* c : comps)
        if (!c->pendingDestroy() && c->created_) c->onPause(paused);
}

void Engine::frame(double realDeltaSeconds) {
    inFrame_ = true;
    runHooks(FramePhase::Input);
    Executor::main().drain();
    if (appPaused_) {
        // Paused as on a phone: the screen is drawn, nothing of the game moves.
        inFrame_ = false;
        // Only the shown-frame count moves while paused. Game time and frameCount stand still, and
        // queued destroys and scene loads wait for a frame that runs or a direct flushDeferred.
        ++time_.framesShown;
        runHooks(FramePhase::Render);
        return;
    }
    float real = static_cast<float>(std::clamp(realDeltaSeconds, 0.0, double(Time::kMaxDelta)));
    time_.unscaledDeltaTime = real;
    // At a time scale of 0.5, a real 0.02 s gives 0.01 s of game time, and physics steps come half
    // as often.
    time_.deltaTime = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // Must precede the walks: a component gets its onStart before its first physics step and
    // update.
    startPending();
    physicsSteps(time_.deltaTime);
    updateAll();
    resumeSequences();
    runHooks(FramePhase::Tweens);
    afterUpdateAll();
    inFrame_ = false;
    flushDeferred();
    ++time_.framesShown;
    runHooks(FramePhase::Render);
}

void Engine::physicsSteps(float dt) {
    physicsAccumulator_ += dt;
    int steps = 0;
    // Leftover time carries over: 0.05 s gives two steps of 0.02 s and keeps 0.01 s. The small
    // tolerance lets a step run when rounding leaves the sum just short.
    while (physicsAccumulator_ >= Time::kFixedDelta - 1e-7 && steps < Time::kMaxPhysicsSteps) {
        physicsAccumulator_ -= Time::kFixedDelta;
        ++steps;
        runHook(physicsList_, Component::kPhysicsHook, [](Component* c) { c->onPhysicsStep(Time::kFixedDelta); });
        scene_->forEachSystem([](SceneSystem& s) { s.onPhysicsStep(Time::kFixedDelta); });
    }
    // With 0.13 s saved up, five steps leave 0.03 s, more than a step, so it is dropped; a
    // remainder of 0.01 s would be kept.
    if (steps == Time::kMaxPhysicsSteps && physicsAccumulator_ > Time::kFixedDelta)
        physicsAccumulator_ = 0.0;  // fell behind: drop the backlog rather than spiral
}

template <class Call>
void Engine::runHook(std::vector<Component*>& list, unsigned char hook, Call call) {
    bool dropped = false;
    // By index: components added during the walk are appended (and not yet started).
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->enabledCalled_ || c->pendingDestroy()) continue;
        call(c);
        // The base version of a hook clears its bit, so one call shows whether the component
        // overrides it. Removal waits until after the walk, as erasing during it would shift the
        // indices.
        if (!(c->frameHooks_ & hook)) dropped = true;
    }
    if (dropped) std::erase_if(list, [hook](Component* c) { return !(c->frameHooks_ & hook); });
}

void Engine::updateAll() {
    runHook(updateList_, Component::kUpdateHook, [](Component* c) { c->onUpdate(); });
    float dt = time_.deltaTime;
    scene_->forEachSystem([dt](SceneSystem& s) { s.onUpdate(dt); });
}

void Engine::afterUpdateAll() {
    runHook(afterUpdateList_, Component::kAfterUpdateHook, [](Component* c) { c->onAfterUpdate(); });
    scene_->forEachSystem([](SceneSystem& s) { s.onAfterUpdate(); });
}

// [SECTION] sequences ------------------------------------------------------------------------

SequenceId Engine::startSequence(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return 0;
    if (owner.pendingDestroy() || !owner.owner_ || !owner.owner_->isLive()) {
        h.destroy();  // an inactive object cannot run sequences
        return 0;
    }
    SequenceId id = nextSequenceId_++;
    sequences_.push_back({id, &owner, h});
    resume(sequences_.size() - 1);
    return id;
}

void Engine::resume(std::size_t index) {
    sequences_[index].executing = true;
    Sequence::Handle h = sequences_[index].handle;
    h.resume();
    SequenceEntry& e = sequences_[index];  // re-read: the vector may have grown
    e.executing = false;
    // A sequence stopped from inside itself runs on to its next suspension and is destroyed here;
    // destroying a coroutine while it executes is not allowed.
    if (e.cancelled || h.done()) {
        h.destroy();
        e.handle = nullptr;
    }
}

// Leaves the entry in place with a null handle, since a walk or a resume further up the call stack
// may still use its index.
void Engine::stopSequence(SequenceId id) {
    for (auto& e : sequences_) {
        if (e.id != id || !e.handle) continue;
        e.cancelled = true;
        if (!e.executing) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    }
}

void Engine::stopSequencesOf(const Component& owner) {
    for (auto& e : sequences_) {
        if (e.owner != &owner || !e.handle) continue;
        e.cancelled = true;
        if (!e.executing) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    }
}

bool Engine::isSequenceRunning(SequenceId id) const {
    for (auto& e : sequences_)
        if (e.id == id) return e.handle && !e.cancelled;
    return false;
}

std::size_t Engine::runningSequenceCount() const {
    std::size_t n = 0;
    for (auto& e : sequences_)
        if (e.handle && !e.cancelled) ++n;
    return n;
}

// Until the frame count passes w.frame no wait ends, whatever its kind. An Until wait without a
// predicate is over as soon as that holds.
bool Engine::waitOver(const SequenceWait& w) const {
    if (time_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case SequenceWait::Kind::None:
        case SequenceWait::Kind::NextFrame: return true;
        case SequenceWait::Kind::GameTime: return time_.time >= w.until - 1e-9;
        case SequenceWait::Kind::RealTime: return time_.unscaledTime >= w.until - 1e-9;
        case SequenceWait::Kind::Until: return !w.predicate || w.predicate();
    }
    return true;
}

void Engine::resumeSequences() {
    // Sequences started during the walk have already run to their first wait, so the count is
    // fixed beforehand. Finished and cancelled entries are erased only after it, to keep the
    // indices valid.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceEntry& e = sequences_[i];
        if (!e.handle || e.cancelled || e.executing) continue;
        if (e.owner->pendingDestroy() || !e.owner->owner_->isLive()) continue;
        if (!waitOver(e.handle.promise().wait)) continue;
        resume(i);
    }
    std::erase_if(sequences_, [](const SequenceEntry& e) { return !e.handle; });
}

}  // namespace sr
