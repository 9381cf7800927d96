#pragma once
// Component: behaviour attached to a scene object.
//
// Lifecycle, called by the frame loop on the main thread, in this order:
//   1. onCreate   once, when the object is first live (for a scene being
//                 loaded: after the whole scene is built, before any onStart)
//   2. onEnable   whenever the component becomes active and enabled
//   3. onStart    once, before the component's first onUpdate
//   4. per frame: onPhysicsStep (0.02 s of scaled time each, ≤ 5 a frame),
//                 onUpdate, then sequences and tweens, then onAfterUpdate
//   5. onDisable  whenever it stops being active and enabled
//   6. onDestroy  when its object (or it) is destroyed, at the end of the frame
//   onPause(paused) when the app is paused or resumed (any time).
// A component of an inactive object gets nothing until the object goes live.
//
// Copying: every component type derives from ComponentOf<Self>, which clones
// by copy construction; a component holding Refs to objects inside its own
// hierarchy lists them in `visitRefs` so a clone points at its own copies.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace sr {

class SceneObject;
class Transform;
class Component;

/// Rewrites Refs that point into a copied hierarchy so they point at the copy.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    template <class T>
    void operator()(Ref<T>& ref) {
        auto s = ref.lock();
        if (!s) return;
        if (Object* mapped = remap(static_cast<Object*>(s.get()))) {
            T* typed = dynamic_cast<T*>(mapped);
            if (typed) ref = Ref<T>(typed);
        }
    }
protected:
    virtual Object* remap(Object* original) = 0;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    const std::string& objectName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Its object is live, it is enabled and not being destroyed.
    bool isActiveAndEnabled() const;

    /// Destroys this component at the end of the frame.
    void destroy();

    // --- timed sequences -------------------------------------------------------
    /// Starts a coroutine owned by this component; it runs at once up to its
    /// first wait. Ends when it returns, is stopped, or the component is
    /// destroyed or its object deactivated.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    bool isSequenceRunning(SequenceId id) const;

    // --- lifecycle hooks -------------------------------------------------------
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The per-frame hooks' base versions tell the engine the component does
    // not use them, so it stops calling them: a scene full of static
    // colliders costs nothing per frame. (An override that calls the base
    // version opts out of that hook.)
    virtual void onPhysicsStep(float /*dt seconds*/) { frameHooks_ &= ~kPhysicsHook; }
    virtual void onUpdate() { frameHooks_ &= ~kUpdateHook; }
    virtual void onAfterUpdate() { frameHooks_ &= ~kAfterUpdateHook; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPause(bool /*paused*/) {}

    /// Component class name as the console knows it (the C++ class name).
    virtual std::string typeName() const;
    virtual std::shared_ptr<Component> cloneComponent() const = 0;
    /// Lists Refs into the own hierarchy (see RefVisitor).
    virtual void visitRefs(RefVisitor&) {}

private:
    friend class SceneObject;
    friend class Engine;
    static constexpr unsigned char kPhysicsHook = 1, kUpdateHook = 2, kAfterUpdateHook = 4;
    unsigned char frameHooks_ = kPhysicsHook | kUpdateHook | kAfterUpdateHook;
    std::uint64_t attachOrder_ = 0;   // the engine's count of attached components when this one joined
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool awaitingSceneCreate_ = false;  // attached while its scene is built
};

/// Base for concrete components: gives cloning by copy construction.
template <class Self>
class ComponentOf : public Component {
public:
    std::shared_ptr<Component> cloneComponent() const override {
        return std::make_shared<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace sr
