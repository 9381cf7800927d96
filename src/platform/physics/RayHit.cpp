/*
 * Follows the hit's collider reference afresh on each call to reach its transform, object or
 * hierarchy root, giving null when there is no collider.
 */
#include "platform/physics/RayHit.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace sr {

Transform* RayHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

SceneObject* RayHit::object() const {
    Collider* c = collider.get();
    return c ? &c->object() : nullptr;
}

SceneObject* RayHit::root() const {
    SceneObject* o = object();
    return o ? o->root() : nullptr;
}

}  // namespace sr
