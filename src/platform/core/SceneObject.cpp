/*
 * Builds, rearranges and copies the tree of scene objects. A parent shares ownership of its
 * children and components, while the links back to parent, owner and scene are plain pointers. An
 * object is live when its own active flag is set and its parent is live, so activation and
 * reparenting both end in refreshLive, which reports changes to the engine.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace sr {

SceneObject::SceneObject(std::string name) : Object(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::create(std::string name, SceneObject* parent) {
    auto obj = std::make_shared<SceneObject>(std::move(name));
    Engine::current().registerObject(obj, parent);
    return Ref<SceneObject>(obj);
}

void SceneObject::destroy(SceneObject* object) {
    if (object) Engine::current().destroy(object);
}

void SceneObject::attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    // Taken before the move empties the parameter; the component itself does not move.
    Component& c = *component;
    components_.push_back(std::move(component));
    Engine::current().componentAttached(c);
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshLive();
}

void SceneObject::refreshLive() {
    bool parentLive = parent_ ? parent_->live_ : true;
    bool now = active_ && parentLive;
    // Descendants depend on this object only through live_, so if it is unchanged the walk can
    // stop. Deactivating a child of a parent that is not live ends here.
    if (now == live_) return;
    // Must be set before the loop below, because each child reads its parent's live_.
    live_ = now;
    Engine::current().liveChanged(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshLive();
}

void SceneObject::setScene(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->setScene(scene);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so an object cannot become its own child either.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle: refuse
    // World values are read while the old parent is still linked.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();

    // Holds the object while it is in no list, since the erase may drop its last other owner.
    std::shared_ptr<SceneObject> self =
        std::static_pointer_cast<SceneObject>(shared_from_this());
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(from, self);
    if (parent) {
        parent->children_.push_back(self);
        parent_ = parent;
        setScene(parent->scene_);
    } else {
        // Without a parent the object becomes a root of the scene it is already in, so scene_
        // needs no update.
        parent_ = nullptr;
        scene_->roots_.push_back(self);
    }
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local scale 0.5. A parent axis below 1e-6
        // in size divides by 1 instead, which avoids division by zero.
        auto safe = [](float v) { return std::abs(v) < 1e-6f ? 1.0f : v; };
        transform_.setLocalScale({scale.x / safe(ps.x), scale.y / safe(ps.y), scale.z / safe(ps.z)});
    }
    refreshLive();
}

void SceneObject::keepAcrossScenes() { Engine::current().keepAcrossScenes(*this); }

bool SceneObject::keptAcrossScenes() const {
    return scene_ == &Engine::current().persistentScene();
}

namespace {

struct CloneMap final : RefVisitor {
    std::unordered_map<const Object*, Object*> map;
    Object* remap(Object* original) override {
        auto it = map.find(original);
        // Null means the original is outside the copied tree or was skipped because its
        // destruction is pending.
        return it == map.end() ? nullptr : it->second;
    }
};

std::shared_ptr<SceneObject> copyObject(const SceneObject& src, CloneMap& m) {
    auto dst = std::make_shared<SceneObject>(src.name());
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    dst->transform().setLocalPosition(src.transform().localPosition());
    dst->transform().setLocalRotation(src.transform().localRotation());
    dst->transform().setLocalScale(src.transform().localScale());
    m.map[&src] = dst.get();
    return dst;
}

}  // namespace

Ref<SceneObject> SceneObject::clone(const SceneObject& original, const glm::vec3& position,
                                    const glm::quat& rotation, SceneObject* parent) {
    CloneMap m;
    std::vector<Component*> copied;
    // Copy the tree: objects first, their components and children after.
    std::function<std::shared_ptr<SceneObject>(const SceneObject&)> copy =
        [&](const SceneObject& src) {
            auto dst = copyObject(src, m);
            dst->active_ = src.active_;
            for (auto& comp : src.components_) {
                if (comp->pendingDestroy()) continue;
                auto c = comp->cloneComponent();
                c->owner_ = dst.get();
                m.map[comp.get()] = c.get();
                copied.push_back(c.get());
                dst->components_.push_back(std::move(c));
            }
            for (auto& child : src.children_) {
                if (child->pendingDestroy()) continue;
                auto ch = copy(*child);
                ch->parent_ = dst.get();
                dst->children_.push_back(std::move(ch));
            }
            return dst;
        };
    auto top = copy(original);
    // Waits until the whole tree is copied, because a component may refer to an object or
    // component copied after it.
    for (Component* c : copied) c->visitRefs(m);

    Engine& engine = Engine::current();
    engine.registerObject(top, parent);  // places it and computes liveness silently
    // Set after registration, when the parent is known; only the top object is placed, and the
    // children keep their copied local transforms.
    top->transform_.setPosition(position);
    top->transform_.setRotation(rotation);
    // Components join the engine now, with references already remapped.
    for (Component* c : copied) engine.componentAttached(*c);
    return Ref<SceneObject>(top);
}

}  // namespace sr
