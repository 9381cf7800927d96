#pragma once
// PhysicsWorld's private parts, shared by its source files: the slots behind
// the handles, the pair filter and the world's Impl. Internal to
// platform/physics (it includes Bullet).

#include <array>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/HandlePool.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace sr::physics {
namespace detail {

// What Bullet objects carry, so a hit or a pair leads back to our slots:
//   userIndex  = collider slot (-1: a body without a shape)
//   userIndex2 = body slot (-1: a static collider)
//   userIndex3 = layer (-1: meets nothing)
inline constexpr int kNone = -1;

struct ColliderSlot {
    ColliderDesc desc;                   // shape parameters (pose fields unused after creation)
    glm::vec3 scale{1.0f};
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> meshBvh;   // unscaled; shared by rescales
    std::unique_ptr<btCollisionShape> ownedShape;      // primitive, scaled wrapper or heightfield
    btCollisionShape* shape = nullptr;                 // what the object uses
    btTransform shapeOffset = btTransform::getIdentity();  // terrain: grid centre in collider space
    std::unique_ptr<btCollisionObject> staticObject;   // when it has no body
    btCollisionObject* object = nullptr;               // staticObject or the body's btRigidBody
    int body = kNone;
};

struct BodySlot {
    std::unique_ptr<btRigidBody> rigid;
    int collider = kNone;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    bool useGravity = true;
    std::uint8_t freeze = FreezeNone;
    bool ccd = false;
};

// Pairs: static and kinematic objects never pair with each other (nothing
// would come of it), shapeless bodies pair with nothing, and the layer
// matrix decides the rest.
struct PairFilter final : btOverlapFilterCallback {
    const std::array<LayerMask, kLayerCount>* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        int la = a->getUserIndex3(), lb = b->getUserIndex3();
        if (la < 0 || lb < 0) return false;
        return ((*matrix)[la] & layerBit(lb)) != 0;
    }
};

// A ray segment after clipping to the world's bounds.
struct RaySegment {
    btVector3 from, to;
    float startDistance = 0.0f;   // metres from the caller's origin to `from`
    float length = 0.0f;          // metres from `from` to `to`
};

// Bullet's pools of contact manifolds and pair algorithms are made whole at
// the start, every element linked, so all of their pages are resident: 4,096
// of each by default, 4 MB. A hunt steps its world only while a dynamic body
// is in it (most of a hunt none: no pair is kept) and a query holds an
// algorithm or two at a time; past the pools Bullet takes each new one from
// the heap, the same objects.
inline btDefaultCollisionConstructionInfo pooledCollisionMemory() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace detail

struct PhysicsWorld::Impl {
    using ColliderSlot = detail::ColliderSlot;
    using BodySlot = detail::BodySlot;
    using RaySegment = detail::RaySegment;

    PhysicsWorldDesc desc;
    btDefaultCollisionConfiguration configuration{detail::pooledCollisionMemory()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape;
    detail::PairFilter pairFilter;
    std::array<LayerMask, kLayerCount> layerMatrix;

    HandlePool<ColliderSlot, ColliderTag> colliders;
    HandlePool<BodySlot, BodyTag> bodies;
    std::vector<int> terrains;   // collider slots holding a heightfield
    int dynamicCount = 0;
    std::uint64_t stepsSimulated = 0;

    explicit Impl(const PhysicsWorldDesc& d);
    ~Impl();

    // --- handles and slots (slot indices are what Bullet objects carry) -----------
    ColliderSlot* get(ColliderHandle h) { return colliders.get(h); }
    const ColliderSlot* get(ColliderHandle h) const { return colliders.get(h); }
    BodySlot* get(BodyHandle h) { return bodies.get(h); }
    const BodySlot* get(BodyHandle h) const { return bodies.get(h); }
    ColliderSlot& collider(int index) { return colliders.at(std::uint32_t(index)); }
    const ColliderSlot& collider(int index) const { return colliders.at(std::uint32_t(index)); }
    BodySlot& body(int index) { return bodies.at(std::uint32_t(index)); }
    ColliderHandle colliderHandle(int index) const {
        return index < 0 ? ColliderHandle{} : colliders.handleAt(std::uint32_t(index));
    }
    BodyHandle bodyHandle(int index) const { return index < 0 ? BodyHandle{} : bodies.handleAt(std::uint32_t(index)); }

    // --- shapes (PhysicsWorldShapes.cpp) --------------------------------------------
    // Builds the shape for the slot's description at `scale` (absolute values:
    // mirrored colliders are not supported).
    bool buildShape(ColliderSlot& s, const glm::vec3& rawScale);
    static bool descValid(const ColliderDesc& d);

    // --- objects in the world (PhysicsWorldColliders.cpp, PhysicsWorldBodies.cpp) ---
    static int groupOf(int layer) { return int(layerBit(layer)); }
    void addStaticToWorld(ColliderSlot& s, int index, const btTransform& objectTransform);
    void removeStaticFromWorld(ColliderSlot& s);
    // Re-inserts a body after a change Bullet only takes at insertion
    // (shape, layer, type): pairs and caches are rebuilt.
    void reinsertBody(BodySlot& b);
    void insertBody(BodySlot& b);
    btVector3 inertiaFor(const BodySlot& b, btCollisionShape* shape) const;
    // Mass, inertia, flags and factors from the slot's settings.
    void applyBodySettings(BodySlot& b);
    static void applyFreeze(BodySlot& b);
    static void applyCcd(BodySlot& b);

    // --- rays (PhysicsWorldQueries.cpp) ----------------------------------------------
    bool clipRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaySegment* out) const;
    // Nearest terrain hit along `seg` within `*limit` metres of seg.from;
    // on a hit, `*limit` becomes its distance.
    bool terrainRaycast(const RaySegment& seg, LayerMask mask, bool triggers, float* limit, RayHit* out) const;
    bool hitTriggers(TriggerQuery q) const {
        return q == TriggerQuery::Collide || (q == TriggerQuery::UseGlobal && desc.queriesHitTriggers);
    }
    RayHit makeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal, float distance) const;
    struct AllHitsCollector;
};

}  // namespace sr::physics
