#pragma once
// SceneObject: a node of the scene tree with a name, a tag, a layer, its own
// active flag, a Transform and owned components.
//
// `isLive()` is true when the object and all its parents are active. Objects
// are created into the scene being built or the active scene; parents own
// their children. Destruction is deferred to the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sr {

class Scene;

class SceneObject final : public Object {
public:
    /// Creates an active object under `parent` (or at the scene root).
    static Ref<SceneObject> create(std::string name, SceneObject* parent = nullptr);
    /// Deep copy of `original` with its components, at a world pose, under
    /// `parent` (or the scene root). Refs inside the copied hierarchy point
    /// at the copy's own objects. The copy is named like the original.
    static Ref<SceneObject> clone(const SceneObject& original, const glm::vec3& position,
                                  const glm::quat& rotation, SceneObject* parent = nullptr);
    /// Destroys the object and its subtree at the end of the frame.
    static void destroy(SceneObject* object);

    explicit SceneObject(std::string name);
    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    void setActive(bool active);
    bool isLive() const { return live_ && !pendingDestroy(); }

    /// Keeps this root object alive across scene loads (moves it to the top).
    void keepAcrossScenes();
    bool keptAcrossScenes() const;

    // --- components ---------------------------------------------------------------
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>(); t && (includeInactive || isLive())) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // --- hierarchy ------------------------------------------------------------------
    SceneObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    /// Direct child by exact name.
    SceneObject* findChild(std::string_view name) const;
    SceneObject* root();
    Scene* scene() const { return scene_; }
    void setParent(SceneObject* parent, bool worldPositionStays = true);

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    void attach(std::shared_ptr<Component> component);
    void refreshLive();
    void setScene(Scene* scene);

    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool live_ = true;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<SceneObject>> children_;
};

}  // namespace sr
