// ModelBuilder's workings: the geometry helpers, the kit shared by every
// model, and the builder's parts, faces, decals and shapes.
//
// Index:
//   [SECTION] geometry    size limits, superellipses, closest points, ring splines
//   [SECTION] shared kit  solid paint, face normals, merged meshes, smoothed rings
//   [SECTION] parts       a new model, adding and choosing parts
//   [SECTION] faces       triangles split at marking edges and wound outward; quads
//   [SECTION] decals      spots laid over a part's surface
//   [SECTION] shapes      lofts and their patches, tubes, blobs, boxes
//   [SECTION] finish      the finished model, each part about its pivot
#include "content/art/ModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace sr::art {
namespace {

// [SECTION] geometry ------------------------------------------------------------------

constexpr float kMinArea = 1e-7f;       // m²: faces smaller than this are dropped (unseen, unstable normals)
// Compared in triangle() with the height over the longest side, which an area test misses: a face
// 1 m long and 0.00005 m high has 2.5e-5 m² of area, far above kMinArea, yet is dropped.
constexpr float kMinHeight = 1e-4f;     // m: slivers thinner than this are dropped too
constexpr float kColorEdge = 0.06f;     // linear RGB difference that counts as a marking edge

// Turns a cosine or sine into a superellipse coordinate. An exponent of 2 leaves it alone (an
// ellipse); 4 lifts the 0.707 at 45° to about 0.84, pushing the corners out towards a box. The
// sign is put back afterwards because pow of a negative base with a fractional power is NaN.
float superellipse(float v, float exponent) {
    const float magnitude = std::pow(std::fabs(v), 2.0f / exponent);
    return v < 0.0f ? -magnitude : magnitude;
}

// Vectors of length 1e-6 or less give the fallback instead of a division by almost zero, so
// collapsed faces and coinciding ring centres still get a usable direction.
glm::vec3 safeNormalize(glm::vec3 v, glm::vec3 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

bool differs(glm::vec3 x, glm::vec3 y) {
    const glm::vec3 d = glm::abs(x - y);
    return std::max(d.x, std::max(d.y, d.z)) > kColorEdge;
}

glm::vec3 closestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Region tests on the triangle's Voronoi regions (vertices, edges, face).
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The weight along the edge is a plain projection: d1 - d3 works out as the squared length of
    // ab. The other two edge cases divide by the squared lengths of ac and bc in the same way.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // None of the outside regions matched, so the point projects into the face; va, vb and vc,
    // divided by their sum, are the weights of a, b and c.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only steer the slope at the two ends.
Ring catmullRom(const Ring& p0, const Ring& p1, const Ring& p2, const Ring& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    auto blend = [&](auto a, auto b, auto c, auto d) {
        return 0.5f * ((2.0f * b) + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                       (-a + 3.0f * b - 3.0f * c + d) * t3);
    };
    Ring r;
    r.centre = blend(p0.centre, p1.centre, p2.centre, p3.centre);
    // The spline can overshoot its keys: half widths of 1, 0, 0, 1 give -0.125 at t = 0.5. Without
    // the clamp such a ring would turn inside out.
    r.halfWidth = std::max(0.0f, blend(p0.halfWidth, p1.halfWidth, p2.halfWidth, p3.halfWidth));
    r.halfHeight = std::max(0.0f, blend(p0.halfHeight, p1.halfHeight, p2.halfHeight, p3.halfHeight));
    return r;
}

}  // namespace

// [SECTION] shared kit ----------------------------------------------------------------

Paint solid(glm::vec3 color) {
    // The colour is captured by value, so the paint may outlive the caller's variable. As it
    // ignores position and normal, faces painted with it are never split at marking edges.
    return [color](const glm::vec3&, const glm::vec3&) { return color; };
}

// The cross product is taken as (c - a) × (b - a), so the normal points to the side from which a,
// b, c run clockwise. The winding test in triangle() uses the same order; changing one without the
// other would turn normals against their faces.
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return safeNormalize(glm::cross(c - a, b - a), glm::vec3(0.0f, 1.0f, 0.0f));
}

void appendMesh(render::MeshData& target, const render::MeshData& source) {
    // Taken before the insert, as it is the offset for the source's indices: with 10 vertices
    // already in the target, source index 2 becomes 12. Source and target must be different
    // meshes, because a vector cannot insert a range of its own elements.
    const auto base = static_cast<std::uint32_t>(target.positions.size());
    target.positions.insert(target.positions.end(), source.positions.begin(), source.positions.end());
    target.normals.insert(target.normals.end(), source.normals.begin(), source.normals.end());
    target.colors.insert(target.colors.end(), source.colors.begin(), source.colors.end());
    for (std::uint32_t i : source.indices) target.indices.push_back(base + i);
}

std::vector<Ring> smoothRings(std::span<const Ring> keys, float stepMetres, glm::vec3 alignAxis) {
    std::vector<Ring> out;
    if (keys.size() < 2 || stepMetres <= 0.0f) {
        out.assign(keys.begin(), keys.end());
        return out;
    }
    // A dense polyline through the keys, then rings picked off it at even
    // steps of the chosen coordinate (arc length, or position along the axis).
    constexpr int kDense = 24;
    const std::size_t last = keys.size() - 1;
    std::vector<Ring> dense;
    for (std::size_t i = 0; i < last; ++i) {
        // The first and last spans have no neighbour on one side, so the end key stands in for it.
        const Ring& p0 = keys[i == 0 ? 0 : i - 1];
        const Ring& p3 = keys[std::min(i + 2, last)];
        for (int k = 0; k < kDense; ++k) {
            dense.push_back(catmullRom(p0, keys[i], keys[i + 1], p3, static_cast<float>(k) / kDense));
        }
    }
    // A span covers t = 0 to 23/24, leaving the last key to be added here. Key i therefore sits at
    // dense index i * kDense: three keys give 49 rings with the keys at 0, 24 and 48. The lookups
    // below rely on this layout.
    dense.push_back(keys[last]);

    const bool aligned = glm::length(alignAxis) > 1e-6f;
    const glm::vec3 axis = aligned ? glm::normalize(alignAxis) : glm::vec3(0.0f);
    std::vector<float> u(dense.size(), 0.0f);
    for (std::size_t i = 0; i < dense.size(); ++i) {
        // With an axis, the steps fall on multiples of stepMetres in model space, so separate
        // shapes that use the same axis and step get their rings on the same planes. Without one,
        // they are measured along the curve from the first key.
        u[i] = aligned ? glm::dot(dense[i].centre, axis)
                       : (i == 0 ? 0.0f : u[i - 1] + glm::length(dense[i].centre - dense[i - 1].centre));
    }
    auto lerpRing = [](const Ring& a, const Ring& b, float t) {
        return Ring{glm::mix(a.centre, b.centre, t), a.halfWidth + (b.halfWidth - a.halfWidth) * t,
                    a.halfHeight + (b.halfHeight - a.halfHeight) * t};
    };
    // Keys are always kept (they carry the shape: a hoof's flare, a knee);
    // stepped rings too close to a key are dropped to avoid sliver faces.
    const float margin = stepMetres * 0.3f;
    std::vector<float> keyU;
    for (std::size_t i = 0; i <= last; ++i) keyU.push_back(u[i * kDense]);
    auto nearKey = [&](float value) {
        for (float k : keyU) {
            if (std::fabs(value - k) < margin) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i + 1 < dense.size(); ++i) {
        if (i % kDense == 0) out.push_back(dense[i]);
        const float a = u[i], b = u[i + 1];
        // A segment that runs across the axis makes no progress along it; skipping it also keeps
        // the division by b - a below from blowing up.
        if (std::fabs(b - a) < 1e-9f) continue;
        const float lo = std::min(a, b), hi = std::max(a, b);
        // Whole multiples of the step strictly inside (a, b], in walking order.
        const float first = std::floor(lo / stepMetres) + 1.0f;
        // With a 0.1 step, a segment from 0.18 to 0.32 gives first = 2 and lastStep = 3, hence
        // rings at 0.2 and 0.3. When the coordinate falls along the segment the list is reversed,
        // so the rings stay in the order of the keys.
        const float lastStep = std::ceil(hi / stepMetres) - 1.0f;
        std::vector<float> crossings;
        for (float m = first; m <= lastStep + 0.5f; m += 1.0f) crossings.push_back(m * stepMetres);
        if (b < a) std::reverse(crossings.begin(), crossings.end());
        for (float c : crossings) {
            if (c <= lo || c >= hi || nearKey(c)) continue;
            out.push_back(lerpRing(dense[i], dense[i + 1], (c - a) / (b - a)));
        }
    }
    out.push_back(dense.back());
    return out;
}

// [SECTION] parts ---------------------------------------------------------------------

ModelBuilder::ModelBuilder(std::string modelName, std::uint64_t seed)
    : name_(std::move(modelName)), random_(seed) {}

// The new part becomes the current one, so shapes drawn next go into it. The returned index serves
// both usePart and the parent argument of later parts; a negative parent marks a root. The pivot
// is given in model space, and finish() makes it relative to the parent.
int ModelBuilder::addPart(std::string name, int parent, glm::vec3 pivotModel) {
    PartDraft part;
    part.name = std::move(name);
    part.parent = parent;
    part.pivotModel = pivotModel;
    parts_.push_back(std::move(part));
    current_ = static_cast<int>(parts_.size()) - 1;
    return current_;
}

// The index is not checked here, and emit() uses it directly to pick the part, so it must come
// from an addPart call made since the last finish().
void ModelBuilder::usePart(int index) { current_ = index; }

// [SECTION] faces ---------------------------------------------------------------------

void ModelBuilder::emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, glm::vec3 color) {
    // One random number is drawn per emitted face, even at zero jitter, so adding or removing a
    // face shifts the random values of whatever is built after it. A jitter of 0.05 scales
    // brightness by 0.95 to 1.05.
    const float jitter = 1.0f + colorJitter_ * (random_.unit() * 2.0f - 1.0f);
    const glm::vec4 rgba(glm::clamp(color * jitter, 0.0f, 1.0f), 1.0f);
    render::MeshData& mesh = parts_[static_cast<std::size_t>(current_)].mesh;
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // The face gets three vertices of its own rather than sharing them, since normal and colour
    // are flat per face. scatterDecals counts on this when it reads a face's normal from its first
    // corner.
    for (const glm::vec3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(rgba);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Recursion stops at markingDetail_ levels, and each level can turn one face into four, so a
// detail of 2 yields at most 16. The pieces lie in the parent's plane and keep its normal.
void ModelBuilder::emitSplit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, const Paint& paint,
                             int depth) {
    const glm::vec3 centre = (a + b + c) / 3.0f;
    const glm::vec3 color = paint(centre, normal);
    if (depth < markingDetail_) {
        // Split in four when the corners' colours disagree with the centre's:
        // the face straddles a stripe or spot edge.
        const glm::vec3 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
        // The samples are the centres of the three corner pieces, compared with the centre of the
        // whole face. A mark small enough to miss all four points does not cause a split.
        const bool edge = differs(color, paint((a + ab + ca) / 3.0f, normal)) ||
                          differs(color, paint((b + bc + ab) / 3.0f, normal)) ||
                          differs(color, paint((c + ca + bc) / 3.0f, normal));
        if (edge) {
            emitSplit(a, ab, ca, normal, paint, depth + 1);
            emitSplit(ab, b, bc, normal, paint, depth + 1);
            emitSplit(ca, bc, c, normal, paint, depth + 1);
            emitSplit(ab, bc, ca, normal, paint, depth + 1);
            return;
        }
    }
    emit(a, b, c, normal, color);
}

// `inside` is a point behind the face; callers may pass corners in either winding, and this turns
// the face to look away from that point.
void ModelBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const Paint& paint, glm::vec3 inside) {
    const glm::vec3 raw = glm::cross(c - a, b - a);
    const float area = glm::length(raw) * 0.5f;
    const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    // The area test has to come first: when all corners coincide the longest side is zero, and the
    // early exit avoids dividing by it.
    if (area < kMinArea || 2.0f * area / longest < kMinHeight) return;
    const glm::vec3 centre = (a + b + c) / 3.0f;
    if (glm::dot(raw, centre - inside) < 0.0f) std::swap(b, c);  // wind it to face away from the inside
    emitSplit(a, b, c, faceNormal(a, b, c), paint, 0);
}

void ModelBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const Paint& paint,
                        glm::vec3 inside) {
    // With marking detail on, the halves go separately, so each can split where a pattern crosses
    // it.
    if (markingDetail_ > 0) {
        triangle(a, b, c, paint, inside);
        triangle(a, c, d, paint, inside);
        return;
    }
    // One colour for the whole quad, taken at its centre.
    const glm::vec3 centre = (a + b + c + d) * 0.25f;
    // Adding the cross products of both halves gives an average normal for a bent quad, and still
    // works when one half has collapsed, as at a blob's pole.
    glm::vec3 normal = glm::cross(c - a, b - a) + glm::cross(d - a, c - a);
    if (glm::dot(normal, centre - inside) < 0.0f) normal = -normal;
    const Paint one = solid(paint(centre, safeNormalize(normal, glm::vec3(0.0f, 1.0f, 0.0f))));
    triangle(a, b, c, one, inside);
    triangle(a, c, d, one, inside);
}

// [SECTION] decals --------------------------------------------------------------------

void ModelBuilder::scatterDecals(const DecalStyle& style,
                                 const std::function<bool(const glm::vec3&, const glm::vec3&)>& accept) {
    if (current_ < 0 || style.count <= 0 || style.sides < 3) return;
    // Copy the faces first: the decals are appended to the same mesh.
    const render::MeshData surface = parts_[static_cast<std::size_t>(current_)].mesh;
    // Decals from an earlier call are already in this copy, so new ones can land on them; those
    // placed during this call cannot be hit.
    const std::size_t faces = surface.indices.size() / 3;
    if (faces == 0) return;
    auto corner = [&](std::size_t f, int k) { return surface.positions[surface.indices[f * 3 + static_cast<std::size_t>(k)]]; };
    std::vector<float> cumulative(faces);
    float total = 0.0f;
    for (std::size_t f = 0; f < faces; ++f) {
        // Running totals of area make the pick fair by size: faces of 1 and 3 m² store 1 and 4, so
        // a pick of 0.5 hits the first and 2.5 the second.
        total += glm::length(glm::cross(corner(f, 1) - corner(f, 0), corner(f, 2) - corner(f, 0))) * 0.5f;
        cumulative[f] = total;
    }
    constexpr float kLift = 0.004f;  // metres above the skin, enough to win the depth test
    // Nearest point of the surface and its face normal, for wrapping corners.
    auto wrap = [&](glm::vec3 p) {
        // This scans the whole surface for one corner, so a conforming decal costs its number of
        // sides times the number of faces.
        float best = std::numeric_limits<float>::max();
        glm::vec3 out = p;
        for (std::size_t f = 0; f < faces; ++f) {
            const glm::vec3 q = closestOnTriangle(p, corner(f, 0), corner(f, 1), corner(f, 2));
            const float d = glm::dot(q - p, q - p);
            if (d < best) {
                best = d;
                out = q + surface.normals[surface.indices[f * 3]] * kLift;
            }
        }
        return out;
    };
    std::vector<glm::vec3> placed;
    // Rejected or crowded spots use up attempts, so the loop ends even when the surface is full
    // and may place fewer than count. Asking for 10 allows 80 tries.
    const int attempts = style.count * 8;
    for (int attempt = 0; attempt < attempts && static_cast<int>(placed.size()) < style.count; ++attempt) {
        const float pick = random_.unit() * total;
        const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), pick);
        const std::size_t f = std::min<std::size_t>(static_cast<std::size_t>(it - cumulative.begin()), faces - 1);
        float u = random_.unit(), v = random_.unit();
        // Half of the random pairs fall outside the triangle; folding them back, as 0.8, 0.6 to
        // 0.2, 0.4, keeps the points evenly spread without another draw.
        if (u + v > 1.0f) {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const glm::vec3 point = corner(f, 0) + (corner(f, 1) - corner(f, 0)) * u + (corner(f, 2) - corner(f, 0)) * v;
        const glm::vec3 normal = surface.normals[surface.indices[f * 3]];
        // Every draw happens whether or not the spot is kept, so the pattern
        // depends on the seed alone.
        const float angle = random_.unit() * 6.28318530718f;
        const float size = style.radius * (0.75f + 0.5f * random_.unit());
        std::vector<float> reach(static_cast<std::size_t>(style.sides));
        for (float& r : reach) r = size * (1.0f + style.irregularity * (random_.unit() * 2.0f - 1.0f));
        if (!accept(point, normal)) continue;
        bool crowded = false;
        // Spacing is measured between centres, so it must exceed the decals' width if they are not
        // to overlap.
        for (const glm::vec3& other : placed) crowded = crowded || glm::length(other - point) < style.spacing;
        if (crowded) continue;
        placed.push_back(point);
        // The helper must not be nearly parallel to the normal, or the cross product would shrink
        // to nothing; steep normals switch to the X axis.
        const glm::vec3 helper = std::fabs(normal.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 tu = glm::normalize(glm::cross(normal, helper));
        const glm::vec3 tv = glm::cross(normal, tu);
        const glm::vec3 centre = point + normal * kLift;
        std::vector<glm::vec3> ring;
        for (int k = 0; k < style.sides; ++k) {
            const float t = angle + 6.28318530718f * static_cast<float>(k) / static_cast<float>(style.sides);
            const glm::vec3 p = centre + (tu * std::cos(t) + tv * std::sin(t)) * reach[static_cast<std::size_t>(k)];
            ring.push_back(style.conform ? wrap(p) : p);
        }
        const Paint paint = solid(style.color);
        const glm::vec3 inside = centre - normal;
        if (style.conform) {
            // A fan from the centre follows the curve better than one from a corner.
            for (int k = 0; k < style.sides; ++k) {
                triangle(centre, ring[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>((k + 1) % style.sides)],
                         paint, inside);
            }
        } else {
            for (int k = 1; k + 1 < style.sides; ++k) {
                triangle(ring[0], ring[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>(k + 1)], paint, inside);
            }
        }
    }
}

// [SECTION] shapes --------------------------------------------------------------------

void ModelBuilder::loft(std::span<const Ring> rings, const LoftStyle& style, const Paint& paint) {
    if (rings.size() < 2 || style.sides < 3) return;
    const std::size_t count = rings.size();
    const int sides = style.sides;

    // Each tangent runs from the ring before to the ring after, and the end rings use their one
    // neighbour, so a ring at a bend tilts halfway between the two directions.
    std::vector<glm::vec3> tangents(count);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 ahead = rings[std::min(i + 1, count - 1)].centre;
        const glm::vec3 behind = rings[i == 0 ? 0 : i - 1].centre;
        tangents[i] = safeNormalize(ahead - behind, glm::vec3(0.0f, 0.0f, 1.0f));
    }

    // Ring frames by parallel transport so the tube does not twist.
    std::vector<std::vector<glm::vec3>> points(count, std::vector<glm::vec3>(static_cast<std::size_t>(sides)));
    glm::vec3 side = style.sideHint - glm::dot(style.sideHint, tangents[0]) * tangents[0];
    // A hint parallel to the first tangent leaves nothing after projection. The next choice is -Z,
    // and +Y covers a shape that itself runs along Z.
    if (glm::length(side) < 1e-3f) side = glm::vec3(0.0f, 0.0f, -1.0f) - tangents[0].z * tangents[0];
    if (glm::length(side) < 1e-3f) side = glm::vec3(0.0f, 1.0f, 0.0f) - tangents[0].y * tangents[0];
    side = glm::normalize(side);
    const float start = glm::radians(style.startAngleDegrees);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 t = tangents[i];
        // The previous ring's side is projected onto the new ring's plane, so corner k here lines
        // up with corner k of the ring before and the quads between them stay straight.
        side = safeNormalize(side - glm::dot(side, t) * t, side);
        const glm::vec3 up = glm::cross(t, side);
        for (int k = 0; k < sides; ++k) {
            const float angle = start + 6.28318530718f * static_cast<float>(k) / static_cast<float>(sides);
            const float x = superellipse(std::cos(angle), style.roundness) * rings[i].halfWidth;
            const float y = superellipse(std::sin(angle), style.roundness) * rings[i].halfHeight;
            points[i][static_cast<std::size_t>(k)] = rings[i].centre + side * x + up * y;
        }
    }

    for (std::size_t i = 0; i + 1 < count; ++i) {
        const glm::vec3 inside = (rings[i].centre + rings[i + 1].centre) * 0.5f;
        for (int k = 0; k < sides; ++k) {
            const auto k0 = static_cast<std::size_t>(k);
            const auto k1 = static_cast<std::size_t>((k + 1) % sides);
            // Where a ring has shrunk to a point, two of these corners coincide; triangle() then
            // drops the empty half and the other closes the tip.
            const glm::vec3 q[4] = {points[i][k0], points[i][k1], points[i + 1][k1], points[i + 1][k0]};
            quad(q[0], q[1], q[2], q[3], paint, inside);
            if (style.patchInset > 0.0f) patch(q, inside, style);
        }
    }

    auto cap = [&](std::size_t ring, glm::vec3 inward) {
        const auto& p = points[ring];
        // The reference point lies 1 cm into the shape, which makes the cap face outward. Hence
        // the start cap passes its tangent as it is and the end cap passes it negated.
        const glm::vec3 inside = rings[ring].centre + inward * 0.01f;
        for (std::size_t k = 1; k + 1 < p.size(); ++k) triangle(p[0], p[k], p[k + 1], paint, inside);
    };
    if (style.capStart) cap(0, tangents[0]);
    if (style.capEnd) cap(count - 1, -tangents[count - 1]);
}

void ModelBuilder::patch(const glm::vec3 (&q)[4], glm::vec3 inside, const LoftStyle& style) {
    constexpr float kLift = 0.004f;  // metres above the base quad
    const glm::vec3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    glm::vec3 normal = safeNormalize(glm::cross(q[2] - q[0], q[1] - q[0]) + glm::cross(q[3] - q[0], q[2] - q[0]),
                                     glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::dot(normal, centre - inside) < 0.0f) normal = -normal;
    // The random draws come first so the pattern depends on the seed alone.
    glm::vec3 corners[4];
    for (int k = 0; k < 4; ++k) {
        // An inset of 0.2 pulls each corner 14 to 26 percent of the way to the centre, with a
        // separate draw per corner for an uneven outline. The 0.95 limit stops a large inset from
        // carrying a corner through the centre.
        const float shrink = style.patchInset * (0.7f + 0.6f * random_.unit());
        corners[k] = centre + (q[k] - centre) * (1.0f - std::min(shrink, 0.95f)) + normal * kLift;
    }
    if (glm::length(q[2] - q[0]) < 1e-5f) return;
    if (style.patchWhere && !style.patchWhere(centre, normal)) return;
    quad(corners[0], corners[1], corners[2], corners[3], solid(style.patchColor), inside);
}

void ModelBuilder::tube(glm::vec3 a, glm::vec3 b, float ra, float rb, const LoftStyle& style,
                        const Paint& paint) {
    // Equal half width and half height give a round section at the default-style exponent of 2; a
    // radius of zero at one end makes a cone.
    const Ring rings[2] = {{a, ra, ra}, {b, rb, rb}};
    loft(rings, style, paint);
}

void ModelBuilder::blob(glm::vec3 centre, glm::vec3 forward, glm::vec3 radii, int sides, int rings,
                        const Paint& paint, glm::vec3 sideHint) {
    forward = safeNormalize(forward, glm::vec3(0.0f, 0.0f, 1.0f));
    // Two steps are the least that give a body: pole, middle, pole.
    rings = std::max(rings, 2);
    std::vector<Ring> sections;
    for (int j = 0; j <= rings; ++j) {
        // Sections are spaced by angle, not distance, so they crowd towards the poles where the
        // outline curves fastest. With 4 rings they lie at -1, -0.71, 0, 0.71 and 1 times radii.z,
        // scaled by 0, 0.71, 1, 0.71 and 0.
        const float phi = 3.14159265359f * static_cast<float>(j) / static_cast<float>(rings);
        const float along = -std::cos(phi) * radii.z;
        const float scale = std::sin(phi);
        sections.push_back({centre + forward * along, radii.x * scale, radii.y * scale});
    }
    LoftStyle style;
    style.sides = sides;
    style.capStart = false;
    style.capEnd = false;
    style.sideHint = sideHint;
    // The poles are points: nudge them so the tangent there is well defined.
    loft(sections, style, paint);
}

void ModelBuilder::box(glm::vec3 centre, glm::vec3 halfSize, const Paint& paint, const glm::mat3& basis) {
    glm::vec3 corner[8];
    // The bits of i choose the signs of x, y and z, so corner 5 (binary 101) is +x, -y, +z. The
    // face table below depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local{(i & 1) ? halfSize.x : -halfSize.x, (i & 2) ? halfSize.y : -halfSize.y,
                              (i & 4) ? halfSize.z : -halfSize.z};
        corner[i] = centre + basis * local;
    }
    // Each row must go round its face in order, but the direction is free: the faces are turned
    // away from the box's centre, which also covers a mirroring basis.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) quad(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]], paint, centre);
}

// [SECTION] finish --------------------------------------------------------------------

render::Model ModelBuilder::finish() {
    render::Model model;
    model.name = name_;
    for (PartDraft& draft : parts_) {
        render::ModelPart part;
        part.name = draft.name;
        part.parent = draft.parent;
        // Only the mesh is moved out of a draft, so its model-space pivot can still be read here
        // when its children are handled.
        const glm::vec3 parentPivot =
            draft.parent >= 0 ? parts_[static_cast<std::size_t>(draft.parent)].pivotModel : glm::vec3(0.0f);
        // A parent pivot at height 1.2 and a part pivot at 1.5 leave 0.3, the offset within the
        // parent.
        part.pivot = draft.pivotModel - parentPivot;
        part.mesh = std::move(draft.mesh);
        // Vertices become relative to the part's own pivot, so rotating the part turns it about
        // that point. This is a pure shift, so normals stay as they are.
        for (glm::vec3& p : part.mesh.positions) p -= draft.pivotModel;
        model.parts.push_back(std::move(part));
    }
    // The builder is empty again and the next addPart returns 0, but the name and the random
    // stream carry on. With no current part, addPart must come before any shape is drawn.
    parts_.clear();
    current_ = -1;
    return model;
}

}  // namespace sr::art
