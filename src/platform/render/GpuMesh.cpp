/*
 * Turns CPU meshes into GL vertex arrays ready for instanced drawing. uploadModel drives the path:
 * it validates, cuts a big or levelled one-part mesh into chunks, merges the parts into one vertex
 * set, measures it, packs it and hands it to GL; releaseMesh undoes the last step. Validation
 * comes first because the later steps index arrays, divide by sizes and walk parent chains without
 * checking again. A filled chunk list marks a big mesh from then on, and such a mesh skips vertex
 * sharing and the shadow index list. The upload and release functions need a current GL context;
 * the rest is plain CPU work.
 */
#include "platform/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawBatcher.h"
#include "platform/render/VertexReuse.h"

namespace sr::render {

namespace {

// 36 bytes: position, normal, colour as unorm16 (linear colours need more
// than 8 bits in the darks), part number.
struct PackedVertex {
    float position[3];
    float normal[3];
    std::uint16_t color[4];
    float part;
};
static_assert(sizeof(PackedVertex) == 36);

// Clamps before scaling so the cast cannot wrap: 1.2 would otherwise give 78642, which is 13106 in
// 16 bits. Halves round up, so 0.5 is stored as 32768.
std::uint16_t unorm16(float v) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

/// Levels, when a mesh has them: one per triangle, each a level the switch
/// distances name (or every level), on patches of a real size.
Status validateDetail(const MeshData& mesh) {
    const MeshDetail& detail = mesh.detail;
    if (detail.empty()) return Status::success();
    // chunkMesh reads triangleLevels by triangle number, so a short list would be read past its
    // end.
    if (detail.triangleLevels.size() != mesh.indices.size() / 3)
        return Status::failure(fmt::format("{} triangle levels for {} triangles", detail.triangleLevels.size(), mesh.indices.size() / 3));
    // Written as a negated comparison so that NaN fails too; infinity passes it and is caught by
    // the second test. The chunk grid divides by this size.
    if (!(detail.patchMetres > 0.0f) || !std::isfinite(detail.patchMetres))
        return Status::failure("levels need patches of a positive size");
    // Equal neighbours are allowed and leave the level between them with no range: with {50, 50} a
    // patch goes from level 0 straight to 2.
    if (!std::is_sorted(detail.fromMetres.begin(), detail.fromMetres.end()))
        return Status::failure("level switch distances do not rise");
    // A level may equal the number of distances, since n distances separate n + 1 levels: two
    // distances allow 0, 1 and 2.
    for (std::uint8_t level : detail.triangleLevels)
        if (level != kEveryLevel && level > detail.fromMetres.size())
            return Status::failure(fmt::format("level {} but only {} switch distances", level, detail.fromMetres.size()));
    return Status::success();
}

/// Centre of the points' box and the farthest point's distance from it
/// (xyz, w); no points: a point at the origin.
glm::vec4 boundingSphere(const std::vector<glm::vec3>& points) {
    // The second pass measures from the box's centre, so the sphere holds all the points but need
    // not be the smallest that does. Without the early return an empty list would give infinity
    // minus infinity, a NaN centre.
    if (points.empty()) return glm::vec4(0.0f);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (const glm::vec3& p : points) radius = std::max(radius, glm::distance(p, centre));
    return glm::vec4(centre, radius);
}

}  // namespace

// Stops at the first problem found. An empty mesh passes here; uploadModel turns a model without
// triangles away later. Normals and colours are checked for their count, not their values.
Status validateMesh(const MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    if (mesh.normals.size() != n)
        return Status::failure(fmt::format("{} positions but {} normals", n, mesh.normals.size()));
    if (mesh.colors.size() != n)
        return Status::failure(fmt::format("{} positions but {} colours", n, mesh.colors.size()));
    if (mesh.indices.size() % 3 != 0)
        return Status::failure(fmt::format("{} indices is not whole triangles", mesh.indices.size()));
    for (std::size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= n)
            return Status::failure(fmt::format("index {} at {} is out of range ({} vertices)", mesh.indices[i], i, n));
    // One infinite or NaN position would spoil the bounds and the grid's extent, whose conversion
    // to a cell number is then undefined.
    for (const glm::vec3& p : mesh.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return Status::failure("a position is not finite");
    return validateDetail(mesh);
}

Status validateModel(const Model& model) {
    if (model.parts.empty()) return Status::failure("model has no parts");
    if (model.parts.size() > static_cast<std::size_t>(kMaxModelParts))
        return Status::failure(fmt::format("{} parts, at most {}", model.parts.size(), kMaxModelParts));
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        // A parent must have a lower number than its child, which rules out cycles and lets
        // bindPose finish in one forward pass. Part 0 can therefore only have −1, a root.
        if (part.parent >= static_cast<int>(i) || part.parent < -1)
            return Status::failure(fmt::format("part {} '{}' has parent {} (parents come first)", i, part.name, part.parent));
        if (Status s = validateMesh(part.mesh); !s)
            return Status::failure(fmt::format("part {} '{}': {}", i, part.name, s.message));
        // mergeParts does not carry levels over, and uploadModel chunks one-part models only, so
        // levels in a larger model would all be drawn at once.
        if (model.parts.size() > 1 && !part.mesh.detail.empty())
            return Status::failure(fmt::format("part {} '{}' has levels of detail (only lone meshes may)", i, part.name));
    }
    return Status::success();
}

// Adds each pivot to its parent's finished origin, so parents must come first (validateModel
// checks it). A root at (0, 1, 0) with a child pivot of (0, 0.5, 0) puts the child at (0, 1.5, 0).
std::vector<glm::mat4> bindPose(const Model& model) {
    std::vector<glm::vec3> origin(model.parts.size(), glm::vec3(0.0f));
    std::vector<glm::mat4> pose(model.parts.size());
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        origin[i] = part.pivot + (part.parent >= 0 ? origin[static_cast<std::size_t>(part.parent)] : glm::vec3(0.0f));
        pose[i] = glm::translate(glm::mat4(1.0f), origin[i]);
    }
    return pose;
}

// Expects rising distances, as it stops at the first one not yet reached. A distance equal to a
// switch counts as past it: with {40, 100}, 39.9 gives 0, 40 gives 1 and 100 gives 2. No distances
// give level 0.
std::uint8_t detailLevelAt(const std::vector<float>& fromMetres, float distanceMetres) {
    std::uint8_t level = 0;
    while (level < fromMetres.size() && distanceMetres >= fromMetres[level]) ++level;
    return level;
}

namespace {

/// A square grid on the ground plane that buckets triangles by centroid.
struct ChunkGrid {
    // The ground plane is x and z, so origin.y holds a z coordinate.
    glm::vec2 origin{0.0f};
    float cell = 1.0f;
    int columns = 1, rows = 1;

    // Floors before the cast, which would round negatives towards zero. The clamp keeps points on
    // the far edge in the last cell: with origin 0, cell 8 and two columns, x = 16 floors to
    // column 2 and is put in column 1.
    int cellOf(const glm::vec3& p) const {
        const int cx = std::clamp(static_cast<int>(std::floor((p.x - origin.x) / cell)), 0, columns - 1);
        const int cz = std::clamp(static_cast<int>(std::floor((p.z - origin.y) / cell)), 0, rows - 1);
        return cz * columns + cx;
    }
};

/// Plain meshes: cells of about `chunkMetres` from the mesh's minimum
/// corner. Levelled meshes: their own patches, so no patch is cut in two.
ChunkGrid chunkGridFor(const MeshData& mesh, float chunkMetres) {
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    ChunkGrid grid;
    // The lower bound keeps cellOf from dividing by zero.
    grid.cell = std::max(chunkMetres, 0.01f);
    grid.origin = lo;
    if (!mesh.detail.empty()) {
        // With patches of 32 m from 0 and a mesh starting at −40, floor(−1.25) is −2 and the grid
        // starts at −64, on a patch border.
        grid.cell = mesh.detail.patchMetres;
        // The patch corner at or below the mesh's minimum corner.
        grid.origin = mesh.detail.patchOrigin + glm::floor((lo - mesh.detail.patchOrigin) / grid.cell) * grid.cell;
    }
    // A mesh with no extent along an axis still gets one column or row, so cellOf's clamp range
    // stays valid.
    grid.columns = std::max(1, static_cast<int>(std::ceil((hi.x - grid.origin.x) / grid.cell)));
    grid.rows = std::max(1, static_cast<int>(std::ceil((hi.y - grid.origin.y) / grid.cell)));
    return grid;
}

}  // namespace

// A mesh without triangles yields no chunks and is left as it was, rather than replaced by the
// empty sorted copy.
std::vector<MeshChunk> chunkMesh(MeshData& mesh, float chunkMetres) {
    MeshData sorted;
    std::vector<MeshChunk> chunks = chunkMesh(std::as_const(mesh), chunkMetres, sorted);
    if (!chunks.empty()) mesh = std::move(sorted);
    return chunks;
}

// Buckets the triangles by cell and level, then writes the buckets out one after another, which
// makes each chunk one contiguous index range. `sorted` must not be `mesh` itself: it is emptied
// before `mesh` is read.
std::vector<MeshChunk> chunkMesh(const MeshData& mesh, float chunkMetres, MeshData& sorted) {
    sorted = {};
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0) return {};
    const bool levelled = !mesh.detail.empty();
    const ChunkGrid grid = chunkGridFor(mesh, chunkMetres);
    // Two switch distances make four slots: levels 0 to 2 in their own, kEveryLevel in slot 3.
    const std::size_t cells = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
    // A bucket per cell, or per cell and level slot (the last slot: every level).
    const std::size_t slots = levelled ? mesh.detail.fromMetres.size() + 2 : 1;
    auto slotOf = [&](std::uint32_t t) -> std::size_t {
        if (!levelled) return 0;
        const std::uint8_t level = mesh.detail.triangleLevels[t];
        // The cap keeps a level above the last one inside its own cell's slots, should the mesh
        // come here without validation.
        return level == kEveryLevel ? slots - 1 : std::min<std::size_t>(level, slots - 2);
    };
    // The slots of one cell sit side by side: cell 3 of a four-slot grid has buckets 12 to 15, and
    // dividing a bucket number by 4 gives the cell back.
    std::vector<std::vector<std::uint32_t>> buckets(cells * slots);
    // The box of a cell's triangles over all its levels, from which the shared site is taken
    // below.
    std::vector<glm::vec3> cellLo(cells, glm::vec3(INFINITY)), cellHi(cells, glm::vec3(-INFINITY));
    for (std::uint32_t t = 0; t < triangles; ++t) {
        const glm::vec3& a = mesh.positions[mesh.indices[t * 3]];
        const glm::vec3& b = mesh.positions[mesh.indices[t * 3 + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[t * 3 + 2]];
        // The centroid picks exactly one cell, so no triangle is lost or drawn twice. The triangle
        // may reach over the cell's border, which is why boxes are taken from its corners and not
        // from the grid.
        const auto cell = static_cast<std::size_t>(grid.cellOf((a + b + c) / 3.0f));
        buckets[cell * slots + slotOf(t)].push_back(t);
        cellLo[cell] = glm::min(cellLo[cell], glm::min(a, glm::min(b, c)));
        cellHi[cell] = glm::max(cellHi[cell], glm::max(a, glm::max(b, c)));
    }
    sorted.positions.reserve(triangles * 3);
    sorted.normals.reserve(triangles * 3);
    sorted.colors.reserve(triangles * 3);
    sorted.indices.reserve(triangles * 3);
    if (levelled) {
        // Keeps the switch distances and patch layout, while the per-triangle levels are refilled
        // in the new triangle order.
        sorted.detail = mesh.detail;
        sorted.detail.triangleLevels.clear();
        sorted.detail.triangleLevels.reserve(triangles);
    }
    std::vector<MeshChunk> chunks;
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        const auto& bucket = buckets[b];
        if (bucket.empty()) continue;
        MeshChunk chunk;
        chunk.firstIndex = static_cast<std::uint32_t>(sorted.indices.size());
        glm::vec3 cLo(INFINITY), cHi(-INFINITY);
        for (std::uint32_t t : bucket) {
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[t * 3 + static_cast<std::uint32_t>(k)];
                // Corners are not shared in the output, so the indices simply count up and each
                // chunk's vertices are contiguous too.
                sorted.indices.push_back(static_cast<std::uint32_t>(sorted.positions.size()));
                sorted.positions.push_back(mesh.positions[v]);
                sorted.normals.push_back(mesh.normals[v]);
                sorted.colors.push_back(mesh.colors[v]);
                cLo = glm::min(cLo, mesh.positions[v]);
                cHi = glm::max(cHi, mesh.positions[v]);
            }
            if (levelled) sorted.detail.triangleLevels.push_back(mesh.detail.triangleLevels[t]);
        }
        chunk.indexCount = static_cast<std::uint32_t>(sorted.indices.size()) - chunk.firstIndex;
        chunk.centre = (cLo + cHi) * 0.5f;
        // Half the box's diagonal: it reaches the box's corners, so it covers the chunk though it
        // may be larger than needed.
        chunk.radius = glm::length(cHi - cLo) * 0.5f;
        chunk.halfExtent = (cHi - cLo) * 0.5f;
        if (levelled) {
            const std::size_t cell = b / slots;
            // A bucket holds one level of one cell, so its first triangle speaks for the rest.
            chunk.level = mesh.detail.triangleLevels[bucket.front()];
            chunk.site = (cellLo[cell] + cellHi[cell]) * 0.5f;
        }
        chunks.push_back(chunk);
    }
    return chunks;
}

// Changes the vertex array bound at the time and leaves the instance buffer bound. The buffer must
// be bound first, because each pointer call records the current one.
void bindInstanceRange(unsigned int instanceBuffer, int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto offset = static_cast<std::uintptr_t>(firstInstance) * sizeof(GpuInstance);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          reinterpret_cast<const void*>(offset + offsetof(GpuInstance, tint)));
    // The integer form hands the shader a whole number; the plain call would convert it to float.
    glVertexAttribIPointer(5, 1, GL_INT, sizeof(GpuInstance),
                           reinterpret_cast<const void*>(offset + offsetof(GpuInstance, paletteBase)));
    // A matrix attribute takes four slots, one per column, 16 bytes apart.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(6 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<const void*>(offset + offsetof(GpuInstance, model) + column * sizeof(glm::vec4)));
}

void vertexAttribute(unsigned int index, int size, unsigned int type, bool normalized, int stride,
                     std::size_t offset) {
    glEnableVertexAttribArray(index);
    // With an array buffer bound, GL reads the pointer argument as a byte offset into it.
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

namespace {

/// Every part's vertices in one set, each index moved past the parts before it.
ModelVertices mergeParts(const Model& model) {
    ModelVertices merged;
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
        const MeshData& mesh = model.parts[p].mesh;
        // Taken before this part is appended: after a first part of 8 vertices, index 3 of the
        // second becomes 11.
        const auto first = static_cast<std::uint32_t>(merged.positions.size());
        merged.positions.insert(merged.positions.end(), mesh.positions.begin(), mesh.positions.end());
        merged.normals.insert(merged.normals.end(), mesh.normals.begin(), mesh.normals.end());
        merged.colors.insert(merged.colors.end(), mesh.colors.begin(), mesh.colors.end());
        merged.parts.insert(merged.parts.end(), mesh.positions.size(), static_cast<float>(p));
        for (std::uint32_t index : mesh.indices) merged.indices.push_back(first + index);
    }
    return merged;
}

/// A one-part model's vertices, taken out of it (it is left empty).
ModelVertices takeOnlyPart(Model& model) {
    MeshData& mesh = model.parts[0].mesh;
    ModelVertices merged;
    // Must come before the move below, which takes the positions whose count it needs.
    merged.parts.assign(mesh.positions.size(), 0.0f);
    merged.positions = std::move(mesh.positions);
    merged.normals = std::move(mesh.normals);
    merged.colors = std::move(mesh.colors);
    merged.indices = std::move(mesh.indices);
    mesh = {};
    return merged;
}

/// The sphere around every vertex at rest (each part at its pivot's offset).
void measureBounds(const ModelVertices& merged, GpuMesh& out) {
    auto atRest = [&](std::size_t v) {
        return merged.positions[v] + glm::vec3(out.restOffsets[static_cast<std::size_t>(merged.parts[v])][3]);
    };
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (std::size_t v = 0; v < merged.positions.size(); ++v) {
        lo = glm::min(lo, atRest(v));
        hi = glm::max(hi, atRest(v));
    }
    out.boundsCentre = (lo + hi) * 0.5f;
    out.boundsRadius = 0.0f;
    for (std::size_t v = 0; v < merged.positions.size(); ++v)
        out.boundsRadius = std::max(out.boundsRadius, glm::distance(atRest(v), out.boundsCentre));
}

// Reads normals, colours and part numbers by the position's number, so the four lists must be
// equally long.
std::vector<PackedVertex> packVertices(const ModelVertices& merged) {
    std::vector<PackedVertex> vertices;
    vertices.reserve(merged.positions.size());
    for (std::size_t v = 0; v < merged.positions.size(); ++v) {
        const glm::vec3& pos = merged.positions[v];
        const glm::vec3& nrm = merged.normals[v];
        const glm::vec4& col = merged.colors[v];
        vertices.push_back({{pos.x, pos.y, pos.z},
                            {nrm.x, nrm.y, nrm.z},
                            {unorm16(col.r), unorm16(col.g), unorm16(col.b), unorm16(col.a)},
                            merged.parts[v]});
    }
    return vertices;
}

}  // namespace

// Pass a fresh or released `out`: GL names in it are overwritten without being deleted, and chunks
// left from an earlier mesh would make a plain one be treated as big. Both failures return before
// a GL object is made, though the one for a model without triangles comes after the name and rest
// offsets are written.
Status uploadModel(const Model& source, unsigned int instanceBuffer, GpuMesh& out) {
    if (Status s = validateModel(source); !s) return s;
    // Big one-part meshes (the terrain) are split into chunks culled one by one.
    const Model* modelPtr = &source;
    // Declared out here because modelPtr may point to it until the end of the function.
    Model chunked;
    // A mesh with levels is always chunked: drawn whole it would show them all.
    if (source.parts.size() == 1 && (source.parts[0].mesh.indices.size() / 3 > kChunkedMeshTriangles ||
                                     !source.parts[0].mesh.detail.empty())) {
        const ModelPart& part = source.parts[0];
        glm::vec2 lo(INFINITY), hi(-INFINITY);
        for (const glm::vec3& p : part.mesh.positions) lo = glm::min(lo, glm::vec2(p.x, p.z)), hi = glm::max(hi, glm::vec2(p.x, p.z));
        // About 16 × 16 chunks, none smaller than 8 m. The reordered copy
        // is written straight into the part uploaded: the ground is the
        // biggest mesh there is, and a copy of it first would only be dropped.
        const float chunkMetres = std::max(std::max(hi.x - lo.x, hi.y - lo.y) / 16.0f, 8.0f);
        chunked.name = source.name;
        chunked.parts.push_back({part.name, part.parent, part.pivot, {}});
        MeshData& mesh = chunked.parts[0].mesh;
        out.chunks = chunkMesh(part.mesh, chunkMetres, mesh);
        // Copied now, since takeOnlyPart soon moves the indices out of this mesh.
        out.chunkIndices = mesh.indices;
        out.levelFromMetres = mesh.detail.fromMetres;
        modelPtr = &chunked;
    }
    const Model& model = *modelPtr;
    out.name = model.name;
    out.restOffsets = bindPose(model);

    // The chunked ground is one part: its reordered copy is moved into the
    // working set, not copied again (the biggest mesh, its biggest moment).
    ModelVertices merged = chunked.parts.empty() ? mergeParts(model) : takeOnlyPart(chunked);
    // Guards measureBounds: validated indices are in range, so having some means there are
    // vertices.
    if (merged.indices.empty()) return Status::failure("model has no triangles");
    measureBounds(merged, out);
    // Big meshes keep their chunk order and CPU index copy as they are.
    if (out.chunks.empty()) {
        out.faceted = hasFlatFaces(merged);
        if (out.faceted) shareFacetedVertices(merged);
    }
    std::vector<PackedVertex> vertices = packVertices(merged);
    std::vector<std::uint32_t> indices = std::move(merged.indices);
    // Counted before the shadow list is appended, so indexCount covers the ordinary triangles
    // alone: 300 indices here mean the shadow list starts at 300.
    const auto triangleIndices = static_cast<std::int32_t>(indices.size());
    if (out.chunks.empty()) {
        // positionOnlyIndices reads a whole vertex set, so it gets the indices back as a copy
        // while `indices` goes on to grow.
        merged.indices = indices;
        const std::vector<std::uint32_t> shadow = positionOnlyIndices(merged);
        out.shadowIndexFirst = triangleIndices;
        indices.insert(indices.end(), shadow.begin(), shadow.end());
    }
    // Each part's own sphere, for the shadow casters' footprint. The chunked
    // ground's one part has been moved into the working set by now.
    out.partBounds.clear();
    // Uses the parts' own positions without rest offsets, as these spheres are in part space.
    if (chunked.parts.empty())
        for (const ModelPart& part : model.parts) out.partBounds.push_back(boundingSphere(part.mesh.positions));
    else
        out.partBounds.push_back(boundingSphere(merged.positions));
    merged = {};  // packed now: gone before the driver takes its own copy

    glGenVertexArrays(1, &out.vertexArray);
    glGenBuffers(1, &out.vertexBuffer);
    glGenBuffers(1, &out.indexBuffer);
    // Must be bound before the attribute calls and the index buffer, as both are recorded in the
    // bound vertex array.
    glBindVertexArray(out.vertexArray);

    glBindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    vertices = {};  // the driver has its copy
    vertexAttribute(0, 3, GL_FLOAT, false, sizeof(PackedVertex), offsetof(PackedVertex, position));
    vertexAttribute(1, 3, GL_FLOAT, false, sizeof(PackedVertex), offsetof(PackedVertex, normal));
    vertexAttribute(2, 4, GL_UNSIGNED_SHORT, true, sizeof(PackedVertex), offsetof(PackedVertex, color));
    vertexAttribute(3, 1, GL_FLOAT, false, sizeof(PackedVertex), offsetof(PackedVertex, part));

    // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
    for (GLuint attribute = 4; attribute <= 9; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    // Comes after the per-vertex attributes because it binds another array buffer, which they
    // would otherwise have been pointed at.
    bindInstanceRange(instanceBuffer, 0);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    out.indexCount = triangleIndices;

    // The vertex array is unbound first, so later index buffer binds cannot change it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return Status::success();
}

// Skips names that are 0 and resets the whole struct, so a second call has nothing to delete and
// the mesh can be uploaded into again.
void releaseMesh(GpuMesh& mesh) {
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    mesh = GpuMesh{};
}

}  // namespace sr::render
