#pragma once
// Engine: the frame loop, the scenes and the lifecycle of their components.
//
// [SECTION] One frame, in this order (`frame(realDelta)`):
//   1. Input hooks            (window events, console-driven input)
//   2. Executor drain         (hand-offs from the ad SDKs' threads)
//   -- while the app is paused (phone in background, full-screen ad) the frame
//      stops here and only draws: no updates, time stands still --
//   3. Time                   (real delta clamped to 0.1 s, scaled by timeScale)
//   4. onStart of components that have not started
//   5. Physics steps          (onPhysicsStep, 0.02 s of scaled time each, ≤ 5)
//   6. onUpdate, scene systems' onUpdate
//   7. Sequences resumed
//   8. Tween hooks
//   9. onAfterUpdate
//  10. Deferred destroys, then a requested scene load
//  11. Render hooks
//
// [SECTION] Scenes are registered by name with a builder that creates their
// objects and assigns every field (the editor values). A load requested during
// a frame takes effect at step 10, after the requesting handler has returned.
// When a scene is loaded every component of it gets onCreate (and onEnable if
// live) before any of them gets onStart.
//
// One Engine exists at a time (`Engine::current()`); tests make their own.
// It stays process-wide because components reach it from lifecycle hooks
// that take no arguments; everything else is handed its engine (the app's
// Game owns it).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace sr {

enum class FramePhase { Input, Tweens, Render, SceneBuilt, SceneReady, Shutdown };

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using Hook = std::function<void()>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // --- scenes -------------------------------------------------------------
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    /// Requests a load; it happens at the end of the frame (or of the console
    /// command when no frame is running).
    void loadScene(const std::string& name);
    /// Loads at once (start-up, tests). Not from inside a frame.
    void loadSceneNow(const std::string& name);
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    Scene& scene() { return *scene_; }
    Scene& persistentScene() { return *persistent_; }
    /// The scene new objects go into: the one being built, else the active one.
    Scene& targetScene() { return building_ ? *building_ : *scene_; }

    // --- frame --------------------------------------------------------------
    void frame(double realDeltaSeconds);
    /// Runs what would run at the end of a frame (destroys, scene load) now.
    void flushDeferred();
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    bool inFrame() const { return inFrame_; }

    /// App paused (background, full-screen ad): every component gets
    /// onPause(paused); while paused no updates run and time stands still.
    void setAppPaused(bool paused);
    bool appPaused() const { return appPaused_; }

    void addHook(FramePhase phase, Hook hook);

    // --- objects --------------------------------------------------------------
    void destroy(SceneObject* object);
    void destroy(Component* component);
    /// Every component of type T that is live (active and enabled), in creation order.
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedComponent& e : componentsOfType(typeSlot<T>(), [](Component* c) -> void* {
                 return dynamic_cast<T*>(c);
             })) {
            if (e.component->pendingDestroy()) continue;
            if (!includeInactive && !e.component->isActiveAndEnabled()) continue;
            out.push_back(static_cast<T*>(e.typed));
        }
        return out;
    }
    const std::vector<Component*>& allComponents() const { return components_; }

    // --- sequences (used by Component) ---------------------------------------------
    SequenceId startSequence(Component& owner, Sequence sequence);
    void stopSequence(SequenceId id);
    void stopSequencesOf(const Component& owner);
    bool isSequenceRunning(SequenceId id) const;
    std::size_t runningSequenceCount() const;

    // --- internal: called by SceneObject / Component ----------------------------
    void componentAttached(Component& c);
    void liveChanged(SceneObject& object);
    void enabledChanged(Component& c);
    void registerObject(std::shared_ptr<SceneObject> object, SceneObject* parent);
    void keepAcrossScenes(SceneObject& object);

private:
    // findAll's lists: for each type asked for, the components that are of
    // it (a cast is settled by the component's class, which never changes),
    // made again when a component joins or leaves. A hunt frame asks for
    // the same few types while its components stay the same.
    struct TypedComponent {
        Component* component;
        void* typed;   // the same object as the asked-for type
    };
    struct TypeList {
        std::uint64_t madeAt = ~std::uint64_t(0);   // componentsVersion_ it was made at
        std::vector<TypedComponent> entries;
    };
    static std::size_t nextTypeSlot();
    template <class T>
    static std::size_t typeSlot() {
        static const std::size_t slot = nextTypeSlot();
        return slot;
    }
    const std::vector<TypedComponent>& componentsOfType(std::size_t slot, void* (*cast)(Component*)) const;
    mutable std::vector<TypeList> typeLists_;
    std::uint64_t componentsVersion_ = 0;   // moves on whenever components_ changes

    struct SequenceEntry {
        SequenceId id;
        Component* owner;
        Sequence::Handle handle;
        bool cancelled = false;
        bool executing = false;
    };

    void runHooks(FramePhase phase);
    void startPending();
    void physicsSteps(float dt);
    void updateAll();
    void afterUpdateAll();
    void resumeSequences();
    bool waitOver(const SequenceWait& w) const;
    void resume(std::size_t index);
    void applyDestroys();
    void applySceneLoad();
    void buildScene(const std::string& name);
    void runCreate(Component& c);
    void updateComponentState(Component& c);
    void tearDown(Scene& scene);
    void markDestroyed(SceneObject& object);
    void finishDestroy(SceneObject& object);
    void removeDestroyedComponents();

    Time time_;
    double physicsAccumulator_ = 0.0;
    bool appPaused_ = false;
    bool inFrame_ = false;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::vector<Component*> pendingCreate_;   // attached while a scene is built
    std::string pendingScene_;
    std::vector<Component*> components_;      // every attached component, creation order
    // Components still using each per-frame hook (creation order); one that
    // turns out not to override a hook leaves its list after its first call.
    std::vector<Component*> physicsList_, updateList_, afterUpdateList_;
    std::uint64_t attachCount_ = 0;
    std::vector<Component*> justStarted_;   // startPending's scratch
    void joinHookLists(std::vector<Component*>& started);
    template <class Call>
    void runHook(std::vector<Component*>& list, unsigned char hook, Call call);
    std::vector<Component*> pendingStart_;
    std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
    std::vector<std::shared_ptr<Component>> componentDestroyQueue_;
    bool componentsDirty_ = false;
    std::vector<SequenceEntry> sequences_;
    SequenceId nextSequenceId_ = 1;
    std::map<FramePhase, std::vector<Hook>> hooks_;
};

}  // namespace sr
