// PhysicsWorld's shapes: Bullet shapes built from collider descriptions, and
// the checks a description must pass.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sr::physics {
namespace {

// Cells per side of a chunk of the heightfield ray accelerator. Small chunks
// have tight height bounds, so a low aim ray skips more of them (measured
// on the hunt terrain: 8 beats Bullet's default of 16).
constexpr int kTerrainChunkCells = 8;

// The floor of 1e-4 keeps a zero scale from collapsing a shape: 0 becomes 0.0001, and a mirrored
// -2 becomes 2.
float safeAbs(float v) { return std::max(std::abs(v), 1e-4f); }
glm::vec3 safeAbs(const glm::vec3& v) { return {safeAbs(v.x), safeAbs(v.y), safeAbs(v.z)}; }

}  // namespace

// Rebuilds the slot's shape for a new scale, reading only the description, so it can be called
// again on each rescale. It dereferences the mesh or terrain without a test, which relies on
// descValid having accepted the description. Assigning ownedShape destroys the previous shape, so
// an object still pointing at that one must be given s.shape afterwards.
bool PhysicsWorld::Impl::buildShape(ColliderSlot& s, const glm::vec3& rawScale) {
    const ColliderDesc& d = s.desc;
    glm::vec3 scale = safeAbs(rawScale);
    // The slot keeps the signed scale as given; only the geometry uses the absolute one.
    s.scale = rawScale;
    s.shapeOffset.setIdentity();
    switch (d.shape) {
        case ShapeKind::Box: {
            // With halves of 0.05, 1 and 1 m the margin below is 0.0125; once the thinnest half
            // reaches 0.16 m, the 0.04 cap applies.
            glm::vec3 h = d.halfExtents * scale;
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet's margin sits inside the box; keep it thinner than the box.
            box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
            s.ownedShape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2,
            // 1) gives radius 1.
            s.ownedShape = std::make_unique<btSphereShape>(d.radius * std::max({scale.x, scale.y, scale.z}));
            break;
        case ShapeKind::Capsule: {
            int axis = std::clamp(d.axis, 0, 2);
            float along = scale[axis];
            // The modulo picks the two axes other than the capsule's own: for axis 1 they are 2
            // and 0.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = d.radius * across;
            // The description's height includes both caps, while Bullet wants only the part
            // between their centres. Height 2 with radius 0.5 leaves 1; height 0.6 would go
            // negative, so it clamps to 0 and the capsule becomes a sphere.
            float cylinder = std::max(0.0f, d.height * along - 2.0f * r);
            if (axis == 0) s.ownedShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1) s.ownedShape = std::make_unique<btCapsuleShape>(r, cylinder);
            else s.ownedShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ShapeKind::Mesh: {
            // The tree is built once, at unit scale, and kept for later calls. Bullet stores
            // pointers into the mesh's index and vertex arrays, not copies, so those arrays must
            // stay in place while the slot uses them.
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
            // Returns early because the shape in use is the tree itself: the common ending would
            // set s.shape from the ownedShape just emptied here.
            if (scale == glm::vec3(1.0f)) {
                s.ownedShape.reset();
                s.shape = s.meshBvh.get();
                return true;
            }
            // The wrapper only refers to meshBvh, which therefore has to outlive it.
            s.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(s.meshBvh.get(), toBt(scale));
            break;
        }
        case ShapeKind::Terrain: {
            const HeightField& hf = *d.terrain;
            float lo = hf.minHeight(), hi = hf.maxHeight();
            auto terrain = std::make_unique<btHeightfieldTerrainShape>(
                hf.columns, hf.rows, hf.heights.data(), lo, hi, /*upAxis Y*/ 1, /*flipQuadEdges*/ false);
            // Bullet's grid has a spacing of one unit, so the cell size goes into the scaling: 2 m
            // cells at scale 1.5 end up 3 m apart.
            terrain->setLocalScaling(btVector3(hf.cellSize * scale.x, scale.y, hf.cellSize * scale.z));
            terrain->buildAccelerator(kTerrainChunkCells);   // per-chunk min/max: rays skip sky and rock
            // Bullet centres the grid on its local origin; move it to where the data says.
            glm::vec3 centre = hf.origin + glm::vec3(0.5f * hf.widthMetres(), 0.5f * (lo + hi),
                                                     0.5f * hf.depthMetres());
            // The offset is scaled like the grid: heights from 0 to 40 with a zero origin centre
            // at 20, or at 40 when scale.y is 2.
            s.shapeOffset.setOrigin(toBt(centre * scale));
            s.ownedShape = std::move(terrain);
            break;
        }
    }
    s.shape = s.ownedShape.get();
    return true;
}

bool PhysicsWorld::Impl::descValid(const ColliderDesc& d) {
    if (!isFinite(d.position) || !isFinite(d.rotation) || !isFinite(d.scale)) return false;
    // Negative scales pass, since buildShape takes their absolute value.
    if (d.scale.x == 0.0f || d.scale.y == 0.0f || d.scale.z == 0.0f) return false;
    if (d.layer < 0 || d.layer >= kLayerCount) return false;
    switch (d.shape) {
        case ShapeKind::Box:
            return isFinite(d.halfExtents) && d.halfExtents.x > 0 && d.halfExtents.y > 0 && d.halfExtents.z > 0;
        case ShapeKind::Sphere: return std::isfinite(d.radius) && d.radius > 0;
        case ShapeKind::Capsule:
            // A height of 0 is accepted because buildShape turns it into a sphere.
            return std::isfinite(d.radius) && d.radius > 0 && std::isfinite(d.height) && d.height >= 0 &&
                   d.axis >= 0 && d.axis <= 2;
        case ShapeKind::Mesh: return d.mesh && d.mesh->valid();
        case ShapeKind::Terrain: return d.terrain && d.terrain->valid();
    }
    // Reached only when the shape kind is none of the listed values.
    return false;
}

}  // namespace sr::physics
