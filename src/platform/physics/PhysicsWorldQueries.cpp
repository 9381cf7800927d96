// PhysicsWorld's ray casts: clipping to the world, the terrain walk, the
// nearest hit and every hit along a ray.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sr::physics {
namespace {

using detail::RaySegment;

bool rayWanted(const btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() < 0 || o->getUserIndex3() < 0) return false;
    if ((layerBit(o->getUserIndex3()) & mask) == 0) return false;
    return hitTriggers || o->hasContactResponse();
}

// Nearest hit among everything but terrains (the terrain walk runs first, on its own).
struct ClosestShapeFiltered final : btCollisionWorld::ClosestRayResultCallback {
    LayerMask mask;
    bool hitTriggers;
    ClosestShapeFiltered(const RaySegment& s, LayerMask m, bool t)
        : ClosestRayResultCallback(s.from, s.to), mask(m), hitTriggers(t) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) return false;
        return rayWanted(proxy, mask, hitTriggers);
    }
};

// One terrain piece's nearest triangle, in the terrain's local space.
struct TerrainRayCallback final : btTriangleRaycastCallback {
    btVector3 normalLocal{0, 0, 0};
    bool hit = false;
    TerrainRayCallback(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        if (fraction >= m_hitFraction) return m_hitFraction;
        normalLocal = normal;
        hit = true;
        return fraction;
    }
};

// Bullet's heightfield walk visits every cell under the ray even after a hit.
// Walking the ray in pieces that double in length (8 m, 16 m, 32 m...) ends
// the walk at the first piece that hits: an aim ray that meets the ground at
// 20 m pays for about 24 m of cells instead of the whole ray.
constexpr float kFirstTerrainPiece = 8.0f;   // metres

}  // namespace

bool PhysicsWorld::Impl::clipRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 RaySegment* out) const {
    if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    float len = glm::length(direction);
    if (!(len > 1e-12f)) return false;
    glm::vec3 dir = direction / len;
    float t0 = 0.0f, t1 = std::min(maxDistance, kMaxRayDistance);
    // Clip to the bounds of everything in the world, so an unlimited ray
    // costs what the world's size allows, not what its length says.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    glm::vec3 bmin = toGlm(lo) - glm::vec3(0.01f), bmax = toGlm(hi) + glm::vec3(0.01f);
    for (int a = 0; a < 3; ++a) {
        if (std::abs(dir[a]) < 1e-12f) {
            if (origin[a] < bmin[a] || origin[a] > bmax[a]) return false;
            continue;
        }
        float inv = 1.0f / dir[a];
        float ta = (bmin[a] - origin[a]) * inv, tb = (bmax[a] - origin[a]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    out->from = toBt(origin + dir * t0);
    out->to = toBt(origin + dir * t1);
    out->startDistance = t0;
    out->length = t1 - t0;
    return out->length > 0.0f;
}

bool PhysicsWorld::Impl::terrainRaycast(const RaySegment& seg, LayerMask mask, bool triggers, float* limit,
                                        RayHit* out) const {
    bool found = false;
    btVector3 dir = (seg.to - seg.from) / seg.length;
    for (int index : terrains) {
        const ColliderSlot& s = collider(index);
        if ((layerBit(s.desc.layer) & mask) == 0 || (!triggers && s.desc.isTrigger)) continue;
        const btTransform& toWorld = s.object->getWorldTransform();
        btTransform toLocal = toWorld.inverse();
        auto* shape = static_cast<const btHeightfieldTerrainShape*>(s.shape);
        float start = 0.0f, piece = kFirstTerrainPiece;
        while (start < *limit) {
            float end = std::min(start + piece, *limit);
            TerrainRayCallback cb(toLocal * (seg.from + dir * start), toLocal * (seg.from + dir * end));
            shape->performRaycast(&cb, cb.m_from, cb.m_to);
            if (cb.hit) {
                *limit = start + float(cb.m_hitFraction) * (end - start);
                *out = makeHit(s.object, seg.from + dir * *limit, toWorld.getBasis() * cb.normalLocal,
                               seg.startDistance + *limit);
                found = true;
                break;
            }
            start = end;
            piece *= 2.0f;
        }
    }
    return found;
}

RayHit PhysicsWorld::Impl::makeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal,
                                   float distance) const {
    RayHit h;
    h.point = toGlm(point);
    glm::vec3 n = toGlm(normal);
    float nl = glm::length(n);
    h.normal = nl > 1e-12f ? n / nl : glm::vec3(0.0f);
    h.distance = distance;
    h.collider = colliderHandle(o->getUserIndex());
    h.body = bodyHandle(o->getUserIndex2());
    h.owner = collider(o->getUserIndex()).desc.owner;
    return h;
}

// Every hit of a ray into a caller buffer, nearest first, one per collider.
struct PhysicsWorld::Impl::AllHitsCollector final : btCollisionWorld::RayResultCallback {
    const Impl* impl;
    RaySegment segment;
    LayerMask mask;
    bool hitTriggers;
    RayHit* out;
    int capacity;
    int count = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return rayWanted(proxy, mask, hitTriggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 point = segment.from.lerp(segment.to, r.m_hitFraction);
        float distance = segment.startDistance + float(r.m_hitFraction) * segment.length;
        insert(impl->makeHit(r.m_collisionObject, point, normal, distance));
        return m_closestHitFraction;   // stays 1: every collider along the ray reports
    }

    void insert(const RayHit& h) {
        // A concave collider (terrain, mesh) reports each triangle: keep its nearest.
        for (int i = 0; i < count; ++i) {
            if (out[i].collider != h.collider) continue;
            if (h.distance >= out[i].distance) return;
            for (int j = i; j + 1 < count; ++j) out[j] = out[j + 1];
            --count;
            break;
        }
        int at = count;
        while (at > 0 && out[at - 1].distance > h.distance) --at;
        if (at >= capacity) return;
        int last = std::min(count, capacity - 1);
        for (int j = last; j > at; --j) out[j] = out[j - 1];
        out[at] = h;
        count = std::min(count + 1, capacity);
    }
};

RayHit PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             LayerMask layerMask, TriggerQuery triggers) const {
    RaySegment seg;
    if (layerMask == 0 || !impl_->clipRay(origin, direction, maxDistance, &seg)) return {};
    const bool hitTriggers = impl_->hitTriggers(triggers);
    // The terrain first, with an early end; then the shapes, only as far as the ground.
    RayHit ground;
    float limit = seg.length;
    impl_->terrainRaycast(seg, layerMask, hitTriggers, &limit, &ground);
    RaySegment shapes = seg;
    shapes.length = std::min(seg.length, limit + 1e-3f);
    shapes.to = seg.from + (seg.to - seg.from) * (shapes.length / seg.length);
    if (shapes.length > 1e-6f) {
        ClosestShapeFiltered cb(shapes, layerMask, hitTriggers);
        impl_->world.rayTest(shapes.from, shapes.to, cb);
        if (cb.hasHit() && float(cb.m_closestHitFraction) * shapes.length <= limit)
            return impl_->makeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                                  seg.startDistance + float(cb.m_closestHitFraction) * shapes.length);
    }
    return ground;
}

int PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             LayerMask layerMask, TriggerQuery triggers, RayHit* out, int capacity) const {
    if (!out || capacity <= 0 || layerMask == 0) return 0;
    RaySegment seg;
    if (!impl_->clipRay(origin, direction, maxDistance, &seg)) return 0;
    Impl::AllHitsCollector cb;
    cb.impl = impl_.get();
    cb.segment = seg;
    cb.mask = layerMask;
    cb.hitTriggers = impl_->hitTriggers(triggers);
    cb.out = out;
    cb.capacity = capacity;
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(seg.from, seg.to, cb);
    return cb.count;
}

}  // namespace sr::physics
