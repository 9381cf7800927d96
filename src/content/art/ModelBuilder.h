#pragma once
// ModelBuilder: the kit every procedural model is made with. Geometry is
// written in model space (the bind pose: metres, Y up, +Z forward, origin on
// the ground); `finish()` moves each part's vertices into that part's own
// space about its pivot, so animation can swing a leg about its hip.
//
// Every triangle is flat-shaded and oriented outward automatically: callers
// pass a point known to lie inside the shape and the builder fixes the
// winding (counter-clockwise seen from outside in our left-handed frame, the
// order the renderer culls by). Colours come from a Paint evaluated at the
// face centre, so markings (stripes, spots, patches) follow the body across
// parts. A loft's quads take one colour from their centre, so patterns
// read as tidy face blocks; round spots are laid on top as small decals.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/art/ArtRandom.h"
#include "platform/render/MeshData.h"

namespace sr::art {

/// Linear RGB of a face from its centre (model space, metres) and outward normal.
using Paint = std::function<glm::vec3(const glm::vec3& modelPosition, const glm::vec3& normal)>;

/// A paint of one colour.
Paint solid(glm::vec3 color);

/// One cross-section of a loft: an ellipse (or rounded box) about `centre`,
/// perpendicular to the path. Half sizes in metres.
struct Ring {
    glm::vec3 centre{0.0f};
    float halfWidth = 0.0f;   ///< along the ring's side axis (model X for most paths)
    float halfHeight = 0.0f;  ///< along the ring's up axis (perpendicular to side and path)
};

struct LoftStyle {
    int sides = 8;                   ///< vertices per ring [Limit: >= 3]
    float roundness = 2.0f;          ///< superellipse exponent: 2 = ellipse, 4 = rounded box
    float startAngleDegrees = 0.0f;  ///< rotates the ring's vertices about the path
    bool capStart = true;            ///< close the first ring with a flat face
    bool capEnd = true;              ///< close the last ring
    glm::vec3 sideHint{1.0f, 0.0f, 0.0f};  ///< preferred side axis of the first ring
    /// Tiled patches: when > 0, every quad of the tube gets a raised copy of
    /// itself shrunk by this fraction (0..1) in `patchColor`, so the base
    /// colour shows as a net of lines between them (a giraffe's coat).
    float patchInset = 0.0f;
    glm::vec3 patchColor{0.0f};
    /// Which quads get a patch (by quad centre and normal); all when empty.
    std::function<bool(const glm::vec3&, const glm::vec3&)> patchWhere;
};

/// Catmull-Rom resampling of key rings every `stepMetres` along the path:
/// smooth bodies from a handful of keys. With an `alignAxis`, the rings fall
/// where dot(centre, axis) is a whole multiple of the step instead, so bands
/// painted with period 2 × step along the same axis follow the face rows
/// exactly (crisp stripes without extra triangles).
std::vector<Ring> smoothRings(std::span<const Ring> keys, float stepMetres, glm::vec3 alignAxis = glm::vec3(0.0f));

struct DecalStyle {
    int count = 50;
    float radius = 0.03f;        ///< metres (each spot ±25 %)
    float spacing = 0.06f;       ///< minimum distance between spot centres, metres
    glm::vec3 color{0.0f};
    int sides = 5;               ///< corners per spot [Limit: >= 3]
    float irregularity = 0.0f;   ///< 0..0.5: per-corner radius variation, for ragged patches
    bool conform = false;        ///< wrap the corners onto the surface (large spots on curved parts)
};

class ModelBuilder {
public:
    ModelBuilder(std::string modelName, std::uint64_t seed);

    /// Adds a part (parent before child; -1 for the root) whose pivot is at
    /// `pivotModel` in model space, and makes it the part drawn into.
    int addPart(std::string name, int parent, glm::vec3 pivotModel);
    void usePart(int index);
    int currentPart() const { return current_; }
    glm::vec3 pivotOf(int index) const { return parts_[static_cast<std::size_t>(index)].pivotModel; }

    /// How many times a face straddling a colour edge may be split (0 = never,
    /// the default: splitting leaves T-junctions that can sparkle on the GPU).
    void setMarkingDetail(int depth) { markingDetail_ = depth; }
    /// Random brightness variation per face (0.04 = ±4 %), for the hand-made look.
    void setColorJitter(float fraction) { colorJitter_ = fraction; }

    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const Paint& paint, glm::vec3 inside);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const Paint& paint, glm::vec3 inside);

    /// A tube through the rings (at least two), closed at the ends per style.
    void loft(std::span<const Ring> rings, const LoftStyle& style, const Paint& paint);
    /// A round tube from `a` (radius ra) to `b` (radius rb); rb = 0 gives a cone.
    void tube(glm::vec3 a, glm::vec3 b, float ra, float rb, const LoftStyle& style, const Paint& paint);
    /// An ellipsoid with radii along (side, up, forward); `forward` is its long axis.
    void blob(glm::vec3 centre, glm::vec3 forward, glm::vec3 radii, int sides, int rings, const Paint& paint,
              glm::vec3 sideHint = {1.0f, 0.0f, 0.0f});
    /// A box; `basis` columns are its local X, Y, Z axes in model space.
    void box(glm::vec3 centre, glm::vec3 halfSize, const Paint& paint, const glm::mat3& basis = glm::mat3(1.0f));

    /// Lays up to `style.count` small polygons (spots, patches) on the current
    /// part's existing faces, area-weighted, where `accept(position, normal)` agrees.
    void scatterDecals(const struct DecalStyle& style,
                       const std::function<bool(const glm::vec3&, const glm::vec3&)>& accept);

    ArtRandom& random() { return random_; }

    /// The finished model: each part's vertices relative to its pivot, and
    /// each pivot relative to its parent's.
    render::Model finish();

private:
    struct PartDraft {
        std::string name;
        int parent = -1;
        glm::vec3 pivotModel{0.0f};
        render::MeshData mesh;
    };

    void patch(const glm::vec3 (&quadCorners)[4], glm::vec3 inside, const LoftStyle& style);
    void emitSplit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, const Paint& paint, int depth);
    void emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, glm::vec3 color);

    std::string name_;
    std::vector<PartDraft> parts_;
    int current_ = -1;
    int markingDetail_ = 0;
    float colorJitter_ = 0.04f;
    ArtRandom random_;
};

/// Outward face normal of a triangle wound counter-clockwise seen from
/// outside in the left-handed frame: normalize(cross(c - a, b - a)).
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c);

/// Appends `source` to `target` (same space).
void appendMesh(render::MeshData& target, const render::MeshData& source);

}  // namespace sr::art
