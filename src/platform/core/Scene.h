#pragma once
// Scene: one screen of the game: a name, its root objects and its systems
// (physics world, navigation, ...). Loading a scene replaces the active one;
// objects kept across scenes live in the engine's persistent scene.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace sr {

/// A per-scene service stepped by the frame loop (physics, navigation...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void onSceneReady() {}          ///< the scene is built and created
    virtual void onPhysicsStep(float /*dt*/) {}
    virtual void onUpdate(float /*dt*/) {}
    virtual void onAfterUpdate() {}
};

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

    /// First root object with this exact name, or null.
    SceneObject* findRoot(std::string_view name) const;
    /// First object anywhere in the scene with this name (depth first), or null.
    SceneObject* find(std::string_view name) const;

    /// The scene's system of type S, created on first use.
    template <class S>
    S& system() {
        if (auto* s = findSystem<S>()) return *s;
        systems_.push_back({std::type_index(typeid(S)), std::make_unique<S>()});
        return static_cast<S&>(*systems_.back().system);
    }
    template <class S>
    S* findSystem() const {
        for (auto& e : systems_)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.system.get());
        return nullptr;
    }
    template <class Fn>
    void forEachSystem(Fn&& fn) {
        for (std::size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
    }

private:
    friend class Engine;
    friend class SceneObject;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<SystemEntry> systems_;
};

}  // namespace sr
