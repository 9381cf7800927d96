#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/BulletMath.h"

namespace sr::physics {

const char* toString(Status s) {
    switch (s) {
        case Status::Ok: return "ok";
        case Status::InvalidParam: return "invalid parameter";
        case Status::InvalidHandle: return "invalid handle";
        case Status::PoolFull: return "pool full";
        case Status::WrongKind: return "wrong kind of object";
    }
    return "unknown";
}

namespace {

// [SECTION] slots ----------------------------------------------------------------

// What Bullet objects carry, so a hit or a pair leads back to our slots:
//   userIndex  = collider slot (-1: a body without a shape)
//   userIndex2 = body slot (-1: a static collider)
//   userIndex3 = layer (-1: meets nothing)
constexpr int kNone = -1;

struct ColliderSlot {
    std::uint32_t generation = 1;
    bool used = false;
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
    std::uint32_t generation = 1;
    bool used = false;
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

bool rayWanted(const btBroadphaseProxy* proxy, LayerMask mask, bool hitTriggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() < 0 || o->getUserIndex3() < 0) return false;
    if ((layerBit(o->getUserIndex3()) & mask) == 0) return false;
    return hitTriggers || o->hasContactResponse();
}

// A ray segment after clipping to the world's bounds.
struct RaySegment {
    btVector3 from, to;
    float startDistance = 0.0f;   // metres from the caller's origin to `from`
    float length = 0.0f;          // metres from `from` to `to`
};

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

// Cells per side of a chunk of the heightfield ray accelerator. Small chunks
// have tight height bounds, so a low aim ray skips more of them (measured
// on the hunt terrain: 8 beats Bullet's default of 16).
constexpr int kTerrainChunkCells = 8;

float safeAbs(float v) { return std::max(std::abs(v), 1e-4f); }
glm::vec3 safeAbs(const glm::vec3& v) { return {safeAbs(v.x), safeAbs(v.y), safeAbs(v.z)}; }

}  // namespace

// [SECTION] Impl ---------------------------------------------------------------------

struct PhysicsWorld::Impl {
    PhysicsWorldDesc desc;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape;
    PairFilter pairFilter;
    std::array<LayerMask, kLayerCount> layerMatrix;

    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<int> terrains;   // collider slots holding a heightfield
    int colliderCount = 0;
    int bodyCount = 0;
    int dynamicCount = 0;
    std::uint64_t stepsSimulated = 0;

    explicit Impl(const PhysicsWorldDesc& d) : desc(d) {
        layerMatrix.fill(kAllLayers);
        pairFilter.matrix = &layerMatrix;
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setForceUpdateAllAabbs(false);   // static objects keep their bounds
        // Moved colliders (animals) find their new pairs at the next step, not
        // at each move: most moves pair nothing (static with static).
        broadphase.m_deferedcollide = true;
        world.setGravity(toBt(desc.gravity));
        desc.maxColliders = std::clamp(desc.maxColliders, 1, 1 << 20);
        desc.maxBodies = std::clamp(desc.maxBodies, 1, 1 << 20);
        colliders.reserve(std::size_t(std::min(desc.maxColliders, 8192)));
        bodies.reserve(std::size_t(std::min(desc.maxBodies, 2048)));
    }

    ~Impl() {
        // Bullet objects leave the world before their memory goes.
        for (auto& b : bodies)
            if (b.used && b.rigid) world.removeRigidBody(b.rigid.get());
        for (auto& c : colliders)
            if (c.used && c.staticObject) world.removeCollisionObject(c.staticObject.get());
    }

    // --- handles ---------------------------------------------------------------
    ColliderSlot* get(ColliderHandle h) {
        if (!h.valid() || h.index >= colliders.size()) return nullptr;
        ColliderSlot& s = colliders[h.index];
        return (s.used && s.generation == h.generation) ? &s : nullptr;
    }
    const ColliderSlot* get(ColliderHandle h) const { return const_cast<Impl*>(this)->get(h); }
    BodySlot* get(BodyHandle h) {
        if (!h.valid() || h.index >= bodies.size()) return nullptr;
        BodySlot& s = bodies[h.index];
        return (s.used && s.generation == h.generation) ? &s : nullptr;
    }
    const BodySlot* get(BodyHandle h) const { return const_cast<Impl*>(this)->get(h); }
    ColliderHandle colliderHandle(int index) const {
        if (index < 0) return {};
        return {std::uint32_t(index), colliders[std::size_t(index)].generation};
    }
    BodyHandle bodyHandle(int index) const {
        if (index < 0) return {};
        return {std::uint32_t(index), bodies[std::size_t(index)].generation};
    }

    template <class Slot>
    static int allocate(std::vector<Slot>& slots, std::vector<int>& freeList, int capacity) {
        if (!freeList.empty()) {
            int i = freeList.back();
            freeList.pop_back();
            slots[std::size_t(i)].used = true;
            return i;
        }
        if (int(slots.size()) >= capacity) return kNone;
        slots.emplace_back();
        slots.back().used = true;
        return int(slots.size()) - 1;
    }
    template <class Slot>
    static void release(std::vector<Slot>& slots, std::vector<int>& freeList, int index) {
        Slot& s = slots[std::size_t(index)];
        std::uint32_t next = s.generation + 1;
        s = Slot{};
        s.generation = next == 0 ? 1 : next;
        freeList.push_back(index);
    }

    // --- shapes ----------------------------------------------------------------------
    // Builds the shape for the slot's description at `scale` (absolute values:
    // mirrored colliders are not supported).
    bool buildShape(ColliderSlot& s, const glm::vec3& rawScale) {
        const ColliderDesc& d = s.desc;
        glm::vec3 scale = safeAbs(rawScale);
        s.scale = rawScale;
        s.shapeOffset.setIdentity();
        switch (d.shape) {
            case ShapeKind::Box: {
                glm::vec3 h = d.halfExtents * scale;
                auto box = std::make_unique<btBoxShape>(toBt(h));
                // Bullet's margin sits inside the box; keep it thinner than the box.
                box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
                s.ownedShape = std::move(box);
                break;
            }
            case ShapeKind::Sphere:
                s.ownedShape = std::make_unique<btSphereShape>(d.radius * std::max({scale.x, scale.y, scale.z}));
                break;
            case ShapeKind::Capsule: {
                int axis = std::clamp(d.axis, 0, 2);
                float along = scale[axis];
                float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                float r = d.radius * across;
                float cylinder = std::max(0.0f, d.height * along - 2.0f * r);
                if (axis == 0) s.ownedShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (axis == 1) s.ownedShape = std::make_unique<btCapsuleShape>(r, cylinder);
                else s.ownedShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                break;
            }
            case ShapeKind::Mesh: {
                if (!s.meshBvh) {
                    const TriangleMesh& m = *d.mesh;
                    btIndexedMesh part;
                    part.m_numTriangles = int(m.triangleCount());
                    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
                    part.m_triangleIndexStride = 3 * int(sizeof(std::uint32_t));
                    part.m_numVertices = int(m.vertices.size());
                    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
                    part.m_vertexStride = int(sizeof(glm::vec3));
                    part.m_indexType = PHY_INTEGER;
                    part.m_vertexType = PHY_FLOAT;
                    s.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
                    s.meshInterface->addIndexedMesh(part, PHY_INTEGER);
                    s.meshBvh = std::make_unique<btBvhTriangleMeshShape>(s.meshInterface.get(), true);
                }
                if (scale == glm::vec3(1.0f)) {
                    s.ownedShape.reset();
                    s.shape = s.meshBvh.get();
                    return true;
                }
                s.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(s.meshBvh.get(), toBt(scale));
                break;
            }
            case ShapeKind::Terrain: {
                const HeightField& hf = *d.terrain;
                float lo = hf.minHeight(), hi = hf.maxHeight();
                auto terrain = std::make_unique<btHeightfieldTerrainShape>(
                    hf.columns, hf.rows, hf.heights.data(), lo, hi, /*upAxis Y*/ 1, /*flipQuadEdges*/ false);
                terrain->setLocalScaling(btVector3(hf.cellSize * scale.x, scale.y, hf.cellSize * scale.z));
                terrain->buildAccelerator(kTerrainChunkCells);   // per-chunk min/max: rays skip sky and rock
                // Bullet centres the grid on its local origin; move it to where the data says.
                glm::vec3 centre = hf.origin + glm::vec3(0.5f * hf.widthMetres(), 0.5f * (lo + hi),
                                                         0.5f * hf.depthMetres());
                s.shapeOffset.setOrigin(toBt(centre * scale));
                s.ownedShape = std::move(terrain);
                break;
            }
        }
        s.shape = s.ownedShape.get();
        return true;
    }

    static bool descValid(const ColliderDesc& d) {
        if (!isFinite(d.position) || !isFinite(d.rotation) || !isFinite(d.scale)) return false;
        if (d.scale.x == 0.0f || d.scale.y == 0.0f || d.scale.z == 0.0f) return false;
        if (d.layer < 0 || d.layer >= kLayerCount) return false;
        switch (d.shape) {
            case ShapeKind::Box:
                return isFinite(d.halfExtents) && d.halfExtents.x > 0 && d.halfExtents.y > 0 && d.halfExtents.z > 0;
            case ShapeKind::Sphere: return std::isfinite(d.radius) && d.radius > 0;
            case ShapeKind::Capsule:
                return std::isfinite(d.radius) && d.radius > 0 && std::isfinite(d.height) && d.height >= 0 &&
                       d.axis >= 0 && d.axis <= 2;
            case ShapeKind::Mesh: return d.mesh && d.mesh->valid();
            case ShapeKind::Terrain: return d.terrain && d.terrain->valid();
        }
        return false;
    }

    // --- objects in the world ----------------------------------------------------------
    static int groupOf(int layer) { return int(layerBit(layer)); }

    void addStaticToWorld(ColliderSlot& s, int index, const btTransform& objectTransform) {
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
        world.addCollisionObject(&o, groupOf(s.desc.layer), btBroadphaseProxy::AllFilter);
        o.setActivationState(ISLAND_SLEEPING);   // never in the per-step bounds update
        s.object = &o;
    }

    void removeStaticFromWorld(ColliderSlot& s) {
        if (!s.staticObject) return;
        world.removeCollisionObject(s.staticObject.get());
        s.staticObject.reset();
        s.object = nullptr;
    }

    // Re-inserts a body after a change Bullet only takes at insertion
    // (shape, layer, type): pairs and caches are rebuilt.
    void reinsertBody(BodySlot& b) {
        world.removeRigidBody(b.rigid.get());
        insertBody(b);
    }
    void insertBody(BodySlot& b) {
        btRigidBody& r = *b.rigid;
        int group = 0, mask = 0;
        if (b.collider != kNone) {
            group = groupOf(colliders[std::size_t(b.collider)].desc.layer);
            mask = btBroadphaseProxy::AllFilter;
        }
        world.addRigidBody(&r, group, mask);
        if (!b.useGravity) r.setGravity(btVector3(0, 0, 0));
        if (b.type == BodyType::Kinematic) r.setActivationState(DISABLE_DEACTIVATION);
        else r.activate(true);
    }

    btVector3 inertiaFor(const BodySlot& b, btCollisionShape* shape) const {
        btVector3 inertia(0, 0, 0);
        if (b.collider == kNone || !shape || shape->isConcave()) {
            float i = 0.4f * b.mass * 0.1f * 0.1f;   // a 0.1 m solid ball: shapeless bodies still turn
            inertia.setValue(i, i, i);
        } else {
            shape->calculateLocalInertia(b.mass, inertia);
        }
        return inertia;
    }

    // Mass, inertia, flags and factors from the slot's settings.
    void applyBodySettings(BodySlot& b) {
        btRigidBody& r = *b.rigid;
        btCollisionShape* shape = r.getCollisionShape();
        // setMassProps(0) marks a body static; a kinematic body must not be
        // (the world would put it to sleep), so flags are set after it.
        if (b.type == BodyType::Kinematic) {
            r.setMassProps(0.0f, btVector3(0, 0, 0));
            r.setLinearVelocity(btVector3(0, 0, 0));
            r.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            r.setMassProps(b.mass, inertiaFor(b, shape));
        }
        int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        r.setCollisionFlags(flags);
        r.updateInertiaTensor();
        int rigidFlags = r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        if (!b.useGravity) rigidFlags |= BT_DISABLE_WORLD_GRAVITY;
        r.setFlags(rigidFlags);
        r.setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
        applyFreeze(b);
        applyCcd(b);
    }

    static void applyFreeze(BodySlot& b) {
        btRigidBody& r = *b.rigid;
        auto keep = [&](std::uint8_t bit) { return (b.freeze & bit) ? 0.0f : 1.0f; };
        btVector3 lin(keep(FreezePositionX), keep(FreezePositionY), keep(FreezePositionZ));
        btVector3 ang(keep(FreezeRotationX), keep(FreezeRotationY), keep(FreezeRotationZ));
        r.setLinearFactor(lin);
        r.setAngularFactor(ang);
        // A frozen axis also stops moving along it now, not only for new forces.
        r.setLinearVelocity(r.getLinearVelocity() * lin);
        r.setAngularVelocity(r.getAngularVelocity() * ang);
    }

    static void applyCcd(BodySlot& b) {
        btRigidBody& r = *b.rigid;
        if (!b.ccd || b.collider == kNone) {
            r.setCcdMotionThreshold(0.0f);
            r.setCcdSweptSphereRadius(0.0f);
            return;
        }
        // A sphere inside the shape is swept along fast motion: half the thinnest extent.
        btVector3 lo, hi;
        r.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        float radius = std::max(0.005f, 0.5f * float(std::min({e.x(), e.y(), e.z()})));
        r.setCcdSweptSphereRadius(radius);
        r.setCcdMotionThreshold(radius);
    }

    // --- rays --------------------------------------------------------------------------------
    bool clipRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaySegment* out) const {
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

    // Nearest terrain hit along `seg` within `*limit` metres of seg.from;
    // on a hit, `*limit` becomes its distance.
    bool terrainRaycast(const RaySegment& seg, LayerMask mask, bool triggers, float* limit, RayHit* out) const {
        bool found = false;
        btVector3 dir = (seg.to - seg.from) / seg.length;
        for (int index : terrains) {
            const ColliderSlot& s = colliders[std::size_t(index)];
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

    bool hitTriggers(TriggerQuery q) const {
        return q == TriggerQuery::Collide || (q == TriggerQuery::UseGlobal && desc.queriesHitTriggers);
    }

    RayHit makeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal, float distance) const {
        RayHit h;
        h.point = toGlm(point);
        glm::vec3 n = toGlm(normal);
        float nl = glm::length(n);
        h.normal = nl > 1e-12f ? n / nl : glm::vec3(0.0f);
        h.distance = distance;
        h.collider = colliderHandle(o->getUserIndex());
        h.body = bodyHandle(o->getUserIndex2());
        h.owner = colliders[std::size_t(o->getUserIndex())].desc.owner;
        return h;
    }

    // Every hit of a ray into a caller buffer, nearest first, one per collider.
    struct AllHitsCollector final : btCollisionWorld::RayResultCallback {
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
};

// [SECTION] PhysicsWorld ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsWorldDesc& desc) : impl_(std::make_unique<Impl>(desc)) {}
PhysicsWorld::~PhysicsWorld() = default;

// --- colliders ---

Status PhysicsWorld::addCollider(const ColliderDesc& desc, ColliderHandle* out) {
    if (out) *out = {};
    if (!Impl::descValid(desc)) return Status::InvalidParam;
    int index = Impl::allocate(impl_->colliders, impl_->freeColliders, impl_->desc.maxColliders);
    if (index == kNone) return Status::PoolFull;
    ColliderSlot& s = impl_->colliders[std::size_t(index)];
    s.desc = desc;
    impl_->buildShape(s, desc.scale);
    impl_->addStaticToWorld(s, index, toBt(desc.position, desc.rotation) * s.shapeOffset);
    if (desc.shape == ShapeKind::Terrain) impl_->terrains.push_back(index);
    ++impl_->colliderCount;
    if (out) *out = impl_->colliderHandle(index);
    return Status::Ok;
}

Status PhysicsWorld::removeCollider(ColliderHandle h) {
    ColliderSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
    if (s->body != kNone) {
        // The body keeps moving, without a shape.
        BodySlot& b = impl_->bodies[std::size_t(s->body)];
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
    impl_->removeStaticFromWorld(*s);
    std::erase(impl_->terrains, int(h.index));
    Impl::release(impl_->colliders, impl_->freeColliders, int(h.index));
    --impl_->colliderCount;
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
        BodySlot& b = impl_->bodies[std::size_t(s->body)];
        impl_->world.removeRigidBody(b.rigid.get());   // out of the world before its shape changes
        b.rigid->setCollisionShape(s->shape);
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
        impl_->reinsertBody(impl_->bodies[std::size_t(s->body)]);
    } else {
        btTransform t = s->object->getWorldTransform();
        impl_->removeStaticFromWorld(*s);
        impl_->addStaticToWorld(*s, int(h.index), t);
    }
    return Status::Ok;
}

Status PhysicsWorld::setColliderTrigger(ColliderHandle h, bool isTrigger) {
    ColliderSlot* s = impl_->get(h);
    if (!s) return Status::InvalidHandle;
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
    s->shape->getAabb(s->object->getWorldTransform(), lo, hi);
    if (min) *min = toGlm(lo);
    if (max) *max = toGlm(hi);
    return true;
}

// --- bodies ---

Status PhysicsWorld::addBody(ColliderHandle collider, const BodyDesc& desc, BodyHandle* out) {
    if (out) *out = {};
    if (!std::isfinite(desc.mass) || desc.mass <= 0.0f) return Status::InvalidParam;
    if (!std::isfinite(desc.linearDamping) || !std::isfinite(desc.angularDamping)) return Status::InvalidParam;
    ColliderSlot* c = nullptr;
    if (collider.valid()) {
        c = impl_->get(collider);
        if (!c) return Status::InvalidHandle;
        if (c->body != kNone) return Status::WrongKind;
        if (c->desc.shape == ShapeKind::Terrain) return Status::WrongKind;
        if (c->desc.shape == ShapeKind::Mesh && desc.type == BodyType::Dynamic) return Status::WrongKind;
    } else if (!isFinite(desc.position) || !isFinite(desc.rotation)) {
        return Status::InvalidParam;
    }
    int index = Impl::allocate(impl_->bodies, impl_->freeBodies, impl_->desc.maxBodies);
    if (index == kNone) return Status::PoolFull;
    BodySlot& b = impl_->bodies[std::size_t(index)];
    b.type = desc.type;
    b.mass = desc.mass;
    b.useGravity = desc.useGravity;
    b.freeze = desc.freeze;
    b.ccd = desc.continuousCollision;
    b.collider = c ? int(collider.index) : kNone;

    btTransform start = c ? c->object->getWorldTransform() : toBt(desc.position, desc.rotation);
    btCollisionShape* shape = c ? c->shape : &impl_->emptyShape;
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, shape, btVector3(0, 0, 0));
    info.m_startWorldTransform = start;
    info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
    b.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& r = *b.rigid;
    r.setUserIndex(b.collider);
    r.setUserIndex2(index);
    if (c) {
        r.setUserIndex3(c->desc.layer);
        r.setUserPointer(c->desc.owner);
        if (c->desc.isTrigger) r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        impl_->removeStaticFromWorld(*c);
        c->object = &r;
        c->body = index;
    } else {
        r.setUserIndex3(kNone);
    }
    impl_->applyBodySettings(b);
    int group = c ? Impl::groupOf(c->desc.layer) : 0;
    int mask = c ? int(btBroadphaseProxy::AllFilter) : 0;
    impl_->world.addRigidBody(&r, group, mask);
    if (!b.useGravity) r.setGravity(btVector3(0, 0, 0));
    if (b.type == BodyType::Kinematic) r.setActivationState(DISABLE_DEACTIVATION);
    else ++impl_->dynamicCount;
    ++impl_->bodyCount;
    if (out) *out = impl_->bodyHandle(index);
    return Status::Ok;
}

Status PhysicsWorld::removeBody(BodyHandle h) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    btTransform last = b->rigid->getWorldTransform();
    impl_->world.removeRigidBody(b->rigid.get());
    if (b->type == BodyType::Dynamic) --impl_->dynamicCount;
    if (b->collider != kNone) {
        ColliderSlot& c = impl_->colliders[std::size_t(b->collider)];
        c.body = kNone;
        c.object = nullptr;
        impl_->addStaticToWorld(c, b->collider, last);
    }
    Impl::release(impl_->bodies, impl_->freeBodies, int(h.index));
    --impl_->bodyCount;
    return Status::Ok;
}

bool PhysicsWorld::isValid(BodyHandle h) const { return impl_->get(h) != nullptr; }

ColliderHandle PhysicsWorld::colliderOf(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    return b ? impl_->colliderHandle(b->collider) : ColliderHandle{};
}

Status PhysicsWorld::setBodyType(BodyHandle h, BodyType type) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (b->type == type) return Status::Ok;
    if (type == BodyType::Dynamic && b->collider != kNone &&
        impl_->colliders[std::size_t(b->collider)].desc.shape == ShapeKind::Mesh)
        return Status::WrongKind;
    impl_->dynamicCount += (type == BodyType::Dynamic) ? 1 : -1;
    b->type = type;
    if (type == BodyType::Dynamic) b->rigid->forceActivationState(ACTIVE_TAG);
    impl_->applyBodySettings(*b);
    impl_->reinsertBody(*b);
    return Status::Ok;
}

Status PhysicsWorld::setMass(BodyHandle h, float kg) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!std::isfinite(kg) || kg <= 0.0f) return Status::InvalidParam;
    b->mass = kg;
    if (b->type == BodyType::Dynamic) {
        b->rigid->setMassProps(kg, impl_->inertiaFor(*b, b->rigid->getCollisionShape()));
        b->rigid->updateInertiaTensor();
    }
    return Status::Ok;
}

Status PhysicsWorld::setUseGravity(BodyHandle h, bool useGravity) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    b->useGravity = useGravity;
    btRigidBody& r = *b->rigid;
    int flags = r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
    r.setFlags(flags);
    r.setGravity(useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
    r.activate(true);
    return Status::Ok;
}

Status PhysicsWorld::setFreeze(BodyHandle h, std::uint8_t freezeFlags) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    b->freeze = freezeFlags & FreezeAll;
    Impl::applyFreeze(*b);
    return Status::Ok;
}

Status PhysicsWorld::setContinuousCollision(BodyHandle h, bool enabled) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    b->ccd = enabled;
    Impl::applyCcd(*b);
    return Status::Ok;
}

Status PhysicsWorld::setDamping(BodyHandle h, float linear, float angular) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!std::isfinite(linear) || !std::isfinite(angular)) return Status::InvalidParam;
    b->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
    return Status::Ok;
}

namespace {
// Converts a mode's vector into what Bullet takes: a force (continuous) or an impulse (at once).
struct BulletPush {
    btVector3 value;
    bool impulse;
};
BulletPush toPush(const glm::vec3& v, ForceMode mode, float mass) {
    switch (mode) {
        case ForceMode::Force: return {toBt(v), false};
        case ForceMode::Acceleration: return {toBt(v * mass), false};
        case ForceMode::Impulse: return {toBt(v), true};
        case ForceMode::VelocityChange: return {toBt(v * mass), true};
    }
    return {toBt(v), false};
}
}  // namespace

Status PhysicsWorld::addForce(BodyHandle h, const glm::vec3& force, ForceMode mode) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(force)) return Status::InvalidParam;
    if (b->type != BodyType::Dynamic) return Status::WrongKind;
    BulletPush p = toPush(force, mode, b->mass);
    if (p.impulse) b->rigid->applyCentralImpulse(p.value);
    else b->rigid->applyCentralForce(p.value);
    b->rigid->activate(true);
    return Status::Ok;
}

Status PhysicsWorld::addForceAtPosition(BodyHandle h, const glm::vec3& force, const glm::vec3& worldPoint,
                                        ForceMode mode) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(force) || !isFinite(worldPoint)) return Status::InvalidParam;
    if (b->type != BodyType::Dynamic) return Status::WrongKind;
    btVector3 rel = toBt(worldPoint) - b->rigid->getCenterOfMassPosition();
    BulletPush p = toPush(force, mode, b->mass);
    if (p.impulse) b->rigid->applyImpulse(p.value, rel);
    else b->rigid->applyForce(p.value, rel);
    b->rigid->activate(true);
    return Status::Ok;
}

Status PhysicsWorld::addTorque(BodyHandle h, const glm::vec3& torque, ForceMode mode) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(torque)) return Status::InvalidParam;
    if (b->type != BodyType::Dynamic) return Status::WrongKind;
    btRigidBody& r = *b->rigid;
    btVector3 t = toBt(torque);
    // Mass-free modes scale by the inertia, so the angular change is what was asked.
    bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    if (massFree) {
        btVector3 inv = r.getInvInertiaDiagLocal();
        btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
        t = r.getWorldTransform().getBasis() * (inertia * (r.getWorldTransform().getBasis().transpose() * t));
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) r.applyTorqueImpulse(t);
    else r.applyTorque(t);
    r.activate(true);
    return Status::Ok;
}

Status PhysicsWorld::setVelocity(BodyHandle h, const glm::vec3& v) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(v)) return Status::InvalidParam;
    b->rigid->setLinearVelocity(toBt(v) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
    return Status::Ok;
}

Status PhysicsWorld::setAngularVelocity(BodyHandle h, const glm::vec3& w) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(w)) return Status::InvalidParam;
    b->rigid->setAngularVelocity(toBt(w) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
    return Status::Ok;
}

glm::vec3 PhysicsWorld::velocity(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    return b ? toGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    return b ? toGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

Status PhysicsWorld::moveKinematic(BodyHandle h, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (b->type != BodyType::Kinematic) return Status::WrongKind;
    if (!isFinite(position) || !isFinite(rotation)) return Status::InvalidParam;
    btRigidBody& r = *b->rigid;
    // The step derives the body's velocity from its last pose to this one.
    r.setInterpolationWorldTransform(r.getWorldTransform());
    r.setWorldTransform(toBt(position, rotation));
    impl_->world.updateSingleAabb(&r);   // rays see it even when no step runs
    return Status::Ok;
}

Status PhysicsWorld::teleport(BodyHandle h, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* b = impl_->get(h);
    if (!b) return Status::InvalidHandle;
    if (!isFinite(position) || !isFinite(rotation)) return Status::InvalidParam;
    btRigidBody& r = *b->rigid;
    btTransform t = toBt(position, rotation);
    r.setWorldTransform(t);
    r.setInterpolationWorldTransform(t);
    impl_->world.updateSingleAabb(&r);
    if (b->type == BodyType::Dynamic) r.activate(true);
    return Status::Ok;
}

bool PhysicsWorld::pose(BodyHandle h, glm::vec3* position, glm::quat* rotation) const {
    const BodySlot* b = impl_->get(h);
    if (!b) return false;
    const btTransform& t = b->rigid->getWorldTransform();
    if (position) *position = toGlm(t.getOrigin());
    if (rotation) *rotation = toGlm(t.getRotation());
    return true;
}

bool PhysicsWorld::isSleeping(BodyHandle h) const {
    const BodySlot* b = impl_->get(h);
    return b && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

// --- queries ---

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

// --- simulation ---

Status PhysicsWorld::step(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return Status::InvalidParam;
    if (impl_->dynamicCount == 0) return Status::Ok;   // nothing could move
    impl_->world.stepSimulation(seconds, 0, seconds);
    ++impl_->stepsSimulated;
    return Status::Ok;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!isFinite(g)) return;
    impl_->desc.gravity = g;
    impl_->world.setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b.used && !b.useGravity) b.rigid->setGravity(btVector3(0, 0, 0));
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->desc.gravity; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->desc.queriesHitTriggers = hit; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->desc.queriesHitTriggers; }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& m = impl_->layerMatrix;
    if (collide) {
        m[std::size_t(a)] |= layerBit(b);
        m[std::size_t(b)] |= layerBit(a);
    } else {
        m[std::size_t(a)] &= ~layerBit(b);
        m[std::size_t(b)] &= ~layerBit(a);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->layerMatrix[std::size_t(a)] & layerBit(b)) != 0;
}

int PhysicsWorld::colliderCount() const { return impl_->colliderCount; }
int PhysicsWorld::bodyCount() const { return impl_->bodyCount; }
int PhysicsWorld::dynamicBodyCount() const { return impl_->dynamicCount; }
std::uint64_t PhysicsWorld::stepsSimulated() const { return impl_->stepsSimulated; }

}  // namespace sr::physics
