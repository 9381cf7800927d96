/*
 * Looks objects up by exact name, among the roots alone or through the whole tree.
 */
#include "platform/core/Scene.h"

#include <functional>

namespace sr {

Scene::~Scene() = default;

SceneObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

SceneObject* Scene::find(std::string_view name) const {
    std::function<SceneObject*(const SceneObject&)> walk = [&](const SceneObject& o) -> SceneObject* {
        for (auto& c : o.children()) {
            if (c->name() == name) return c.get();
            if (auto* f = walk(*c)) return f;
        }
        return nullptr;
    };
    for (auto& r : roots_) {
        // Each root's subtree is searched before the next root, so a deep match under the first
        // beats a second root itself.
        if (r->name() == name) return r.get();
        if (auto* f = walk(*r)) return f;
    }
    return nullptr;
}

}  // namespace sr
