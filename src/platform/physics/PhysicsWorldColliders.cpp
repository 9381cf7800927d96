// PhysicsWorld's colliders: adding, moving, rescaling and removing them, and
// the static objects that stand for colliders without a body.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sr::physics {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::kNone;

// Manages the Bullet object that stands for a collider: a static one made here while it has no
// body, or the rigid body while it has one. `object` in the slot points at the current one, so the
// trigger and bounds code can use it without asking which it is. Shape and layer changes take the
// object out of the world and put it back, so Bullet files it afresh. The object's transform is
// the collider's pose times shapeOffset, and a body put on a collider inherits that product.
void PhysicsWorld::Impl::addStaticToWorld(ColliderSlot& s, int index, const btTransform& objectTransform) {
    // Callers remove the old static object first; assigning over one that is still in the world
    // would leave Bullet with a dangling pointer.
    s.staticObject = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.staticObject;
    o.setCollisionShape(s.shape);
    o.setWorldTransform(objectTransform);
    o.setInterpolationWorldTransform(objectTransform);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserIndex(index);
    o.setUserIndex2(kNone);
    o.setUserIndex3(s.desc.layer);
    o.setUserPointer(s.desc.owner);
    // The mask admits every group; which layers meet is left to the pair filter set in the world's
    // constructor.
    world.addCollisionObject(&o, groupOf(s.desc.layer), btBroadphaseProxy::AllFilter);
    o.setActivationState(ISLAND_SLEEPING);   // never in the per-step bounds update
    s.object = &o;
}

void PhysicsWorld::Impl::removeStaticFromWorld(ColliderSlot& s) {
    if (!s.staticObject) return;
    world.removeCollisionObject(s.staticObject.get());
    s.staticObject.reset();
    s.object = nullptr;
}

Status PhysicsWorld::addCollider(const ColliderDesc& desc, ColliderHandle* out) {
    if (out) *out = {};
    if (!Impl::descValid(desc)) return Status::InvalidParam;
    ColliderHandle handle;
    if (impl_->colliders.add({}, &handle) != PoolStatus::Ok) return Status::PoolFull;
    const int index = int(handle.index);
    ColliderSlot& s = *impl_->get(handle);
    s.desc = desc;
    // Built before the object is placed, since the next line needs both the shape and its
    // shapeOffset.
    impl_->buildShape(s, desc.scale);
    impl_->addStaticToWorld(s, index, toBt(desc.position, desc.rotation) * s.shapeOffset);
    if (desc.shape == ShapeKind::Terrain) impl_->terrains.push_back(index);
    if (out) *out = handle;
    return Status::Ok;
}

Status PhysicsWorld::removeCollider(ColliderHandle h) {
    ColliderSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (s->body != kNone) {
        // The body keeps moving, without a shape.
        BodySlot& b = impl_->body(s->body);
        // Cleared before applyBodySettings and insertBody, which both read it: the body then gets
        // the small-ball inertia, no sweep, and group 0 with mask 0.
        b.collider = kNone;
        btRigidBody& r = *b.rigid;
        impl_->world.removeRigidBody(&r);
        r.setCollisionShape(&impl_->emptyShape);
        r.setUserIndex(kNone);
        r.setUserIndex3(kNone);
        r.setUserPointer(nullptr);
        impl_->applyBodySettings(b);
        impl_->insertBody(b);
    }
    // Does nothing for a collider that was on a body, as it has no static object.
    impl_->removeStaticFromWorld(*s);
    std::erase(impl_->terrains, int(h.index));
    impl_->colliders.remove(h);
    return Status::Ok;
}

Status PhysicsWorld::setColliderPose(ColliderHandle h, const glm::vec3& position, const glm::quat& rotation) {
    ColliderSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (s->body != kNone) return Status::WrongKind;
    if (!isFinite(position) || !isFinite(rotation)) return Status::InvalidParam;
    btTransform t = toBt(position, rotation) * s->shapeOffset;
    s->object->setWorldTransform(t);
    s->object->setInterpolationWorldTransform(t);
    // Static objects sleep and the per-step update skips them, so a step would not refresh these
    // bounds.
    impl_->world.updateSingleAabb(s->object);
    return Status::Ok;
}

Status PhysicsWorld::setColliderScale(ColliderHandle h, const glm::vec3& scale) {
    ColliderSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (!isFinite(scale) || scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return Status::InvalidParam;
    if (scale == s->scale) return Status::Ok;
    // Where the collider's own frame sits now (terrain: undo the grid offset).
    btTransform pose = s->object->getWorldTransform() * s->shapeOffset.inverse();
    std::unique_ptr<btCollisionShape> old = std::move(s->ownedShape);   // alive until re-inserted
    impl_->buildShape(*s, scale);
    if (s->body != kNone) {
        BodySlot& b = impl_->body(s->body);
        impl_->world.removeRigidBody(b.rigid.get());   // out of the world before its shape changes
        b.rigid->setCollisionShape(s->shape);
        // Inertia and sweep radius depend on the shape: at the same mass, a box scaled by 2 has
        // four times the inertia and, above the 0.005 m floor, twice the sweep radius.
        impl_->applyBodySettings(b);
        impl_->insertBody(b);
    } else {
        int index = int(h.index);
        impl_->removeStaticFromWorld(*s);
        impl_->addStaticToWorld(*s, index, pose * s->shapeOffset);
    }
    return Status::Ok;
}

Status PhysicsWorld::setColliderLayer(ColliderHandle h, int layer) {
    ColliderSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (layer < 0 || layer >= kLayerCount) return Status::InvalidParam;
    if (layer == s->desc.layer) return Status::Ok;
    s->desc.layer = layer;
    s->object->setUserIndex3(layer);
    if (s->body != kNone) {
        impl_->reinsertBody(impl_->body(s->body));
    } else {
        // Taken by value before the object is destroyed. It already contains shapeOffset, so it
        // goes back in as it is.
        btTransform t = s->object->getWorldTransform();
        impl_->removeStaticFromWorld(*s);
        impl_->addStaticToWorld(*s, int(h.index), t);
    }
    return Status::Ok;
}

Status PhysicsWorld::setColliderTrigger(ColliderHandle h, bool isTrigger) {
    ColliderSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    // Stored as well as set on the object, so a static object or body made later for this collider
    // starts with it. The group doesn't depend on it, so the object can stay in the world.
    s->desc.isTrigger = isTrigger;
    int flags = s->object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s->object->setCollisionFlags(flags);
    return Status::Ok;
}

bool PhysicsWorld::isValid(ColliderHandle h) const { return impl_->get(h) != nullptr; }

void* PhysicsWorld::owner(ColliderHandle h) const {
    const ColliderSlot* s = impl_->get(h);
    return s ? s->desc.owner : nullptr;
}

BodyHandle PhysicsWorld::bodyOf(ColliderHandle h) const {
    const ColliderSlot* s = impl_->get(h);
    return s ? impl_->bodyHandle(s->body) : BodyHandle{};
}

int PhysicsWorld::layerOf(ColliderHandle h) const {
    const ColliderSlot* s = impl_->get(h);
    return s ? s->desc.layer : -1;
}

bool PhysicsWorld::bounds(ColliderHandle h, glm::vec3* min, glm::vec3* max) const {
    const ColliderSlot* s = impl_->get(h);
    if (!s) return false;
    btVector3 lo, hi;
    // Computed from the shape and the current pose, not read from Bullet's broadphase, whose boxes
    // carry an extra margin.
    s->shape->getAabb(s->object->getWorldTransform(), lo, hi);
    if (min) *min = toGlm(lo);
    if (max) *max = toGlm(hi);
    return true;
}

}  // namespace sr::physics
