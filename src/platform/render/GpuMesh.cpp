#include "platform/render/GpuMesh.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawBatcher.h"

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

std::uint16_t unorm16(float v) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

}  // namespace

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
    for (const glm::vec3& p : mesh.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return Status::failure("a position is not finite");
    return Status::success();
}

Status validateModel(const Model& model) {
    if (model.parts.empty()) return Status::failure("model has no parts");
    if (model.parts.size() > static_cast<std::size_t>(kMaxModelParts))
        return Status::failure(fmt::format("{} parts, at most {}", model.parts.size(), kMaxModelParts));
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        if (part.parent >= static_cast<int>(i) || part.parent < -1)
            return Status::failure(fmt::format("part {} '{}' has parent {} (parents come first)", i, part.name, part.parent));
        if (Status s = validateMesh(part.mesh); !s)
            return Status::failure(fmt::format("part {} '{}': {}", i, part.name, s.message));
    }
    return Status::success();
}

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

std::vector<MeshChunk> chunkMesh(MeshData& mesh, float chunkMetres) {
    MeshData sorted;
    std::vector<MeshChunk> chunks = chunkMesh(mesh, chunkMetres, sorted);
    if (!chunks.empty()) mesh = std::move(sorted);
    return chunks;
}

std::vector<MeshChunk> chunkMesh(const MeshData& mesh, float chunkMetres, MeshData& sorted) {
    sorted = MeshData{};
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0) return {};
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    const float cell = std::max(chunkMetres, 0.01f);
    const int columns = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
    const int rows = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell)));
    // Bucket triangles by the cell of their centroid.
    std::vector<std::vector<std::uint32_t>> buckets(static_cast<std::size_t>(columns * rows));
    for (std::uint32_t t = 0; t < triangles; ++t) {
        const glm::vec3 c = (mesh.positions[mesh.indices[t * 3]] + mesh.positions[mesh.indices[t * 3 + 1]] +
                             mesh.positions[mesh.indices[t * 3 + 2]]) / 3.0f;
        const int cx = std::clamp(static_cast<int>((c.x - lo.x) / cell), 0, columns - 1);
        const int cz = std::clamp(static_cast<int>((c.z - lo.y) / cell), 0, rows - 1);
        buckets[static_cast<std::size_t>(cz * columns + cx)].push_back(t);
    }
    sorted.positions.reserve(triangles * 3);
    sorted.normals.reserve(triangles * 3);
    sorted.colors.reserve(triangles * 3);
    sorted.indices.reserve(triangles * 3);
    std::vector<MeshChunk> chunks;
    for (const auto& bucket : buckets) {
        if (bucket.empty()) continue;
        MeshChunk chunk;
        chunk.firstIndex = static_cast<std::uint32_t>(sorted.indices.size());
        glm::vec3 cLo(INFINITY), cHi(-INFINITY);
        for (std::uint32_t t : bucket) {
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = mesh.indices[t * 3 + static_cast<std::uint32_t>(k)];
                sorted.indices.push_back(static_cast<std::uint32_t>(sorted.positions.size()));
                sorted.positions.push_back(mesh.positions[v]);
                sorted.normals.push_back(mesh.normals[v]);
                sorted.colors.push_back(mesh.colors[v]);
                cLo = glm::min(cLo, mesh.positions[v]);
                cHi = glm::max(cHi, mesh.positions[v]);
            }
        }
        chunk.indexCount = static_cast<std::uint32_t>(sorted.indices.size()) - chunk.firstIndex;
        chunk.centre = (cLo + cHi) * 0.5f;
        chunk.radius = glm::length(cHi - cLo) * 0.5f;
        chunks.push_back(chunk);
    }
    return chunks;
}

void bindInstanceRange(unsigned int instanceBuffer, int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto offset = static_cast<std::uintptr_t>(firstInstance) * sizeof(GpuInstance);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                          reinterpret_cast<const void*>(offset + offsetof(GpuInstance, tint)));
    glVertexAttribIPointer(5, 1, GL_INT, sizeof(GpuInstance),
                           reinterpret_cast<const void*>(offset + offsetof(GpuInstance, paletteBase)));
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(6 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<const void*>(offset + offsetof(GpuInstance, model) + column * sizeof(glm::vec4)));
}

void vertexAttribute(unsigned int index, int size, unsigned int type, bool normalized, int stride,
                     std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

namespace {

Status uploadParts(const Model& model, std::vector<const MeshData*> meshes, unsigned int instanceBuffer, GpuMesh& out);

}  // namespace

Status uploadModel(const Model& source, unsigned int instanceBuffer, GpuMesh& out) {
    if (Status s = validateModel(source); !s) return s;
    std::vector<const MeshData*> meshes;
    for (const ModelPart& part : source.parts) meshes.push_back(&part.mesh);
    return uploadParts(source, std::move(meshes), instanceBuffer, out);
}

Status uploadMesh(const MeshData& mesh, std::string_view name, unsigned int instanceBuffer, GpuMesh& out) {
    if (Status s = validateMesh(mesh); !s) return Status::failure(fmt::format("part 0 '{}': {}", name, s.message));
    // A one-part model around the mesh, without copying the mesh into it.
    Model layout;
    layout.name = std::string(name);
    layout.parts.push_back({layout.name, -1, glm::vec3(0.0f), MeshData{}});
    return uploadParts(layout, {&mesh}, instanceBuffer, out);
}

namespace {

// `model` gives the name and the parts' tree; `meshes` each part's geometry.
Status uploadParts(const Model& model, std::vector<const MeshData*> meshes, unsigned int instanceBuffer, GpuMesh& out) {
    // Big one-part meshes (the terrain) are split into chunks culled one by one.
    MeshData sorted;
    if (meshes.size() == 1 && meshes[0]->indices.size() / 3 > kChunkedMeshTriangles) {
        // The reordered copy is the only one made: the source stays untouched.
        const MeshData& mesh = *meshes[0];
        glm::vec2 lo(INFINITY), hi(-INFINITY);
        for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, glm::vec2(p.x, p.z)), hi = glm::max(hi, glm::vec2(p.x, p.z));
        // About 16 × 16 chunks, none smaller than 8 m.
        const float chunkMetres = std::max(std::max(hi.x - lo.x, hi.y - lo.y) / 16.0f, 8.0f);
        out.chunks = chunkMesh(mesh, chunkMetres, sorted);
        out.chunkIndices = sorted.indices;
        meshes[0] = &sorted;
    }
    out.name = model.name;
    out.restOffsets = bindPose(model);

    // Sized once: a growing copy of a big mesh would briefly hold it twice over.
    std::size_t vertexTotal = 0, indexTotal = 0;
    for (const MeshData* mesh : meshes) vertexTotal += mesh->positions.size(), indexTotal += mesh->indices.size();
    std::vector<PackedVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(vertexTotal);
    indices.reserve(indexTotal);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
        const MeshData& mesh = *meshes[p];
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const glm::vec3 origin = glm::vec3(out.restOffsets[p][3]);
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            const glm::vec3& pos = mesh.positions[v];
            const glm::vec3& nrm = mesh.normals[v];
            const glm::vec4& col = mesh.colors[v];
            vertices.push_back({{pos.x, pos.y, pos.z},
                                {nrm.x, nrm.y, nrm.z},
                                {unorm16(col.r), unorm16(col.g), unorm16(col.b), unorm16(col.a)},
                                static_cast<float>(p)});
            lo = glm::min(lo, pos + origin);
            hi = glm::max(hi, pos + origin);
        }
        for (std::uint32_t index : mesh.indices) indices.push_back(first + index);
    }
    if (indices.empty()) return Status::failure("model has no triangles");

    out.boundsCentre = (lo + hi) * 0.5f;
    out.boundsRadius = 0.0f;
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
        const glm::vec3 origin = glm::vec3(out.restOffsets[p][3]);
        for (const glm::vec3& pos : meshes[p]->positions)
            out.boundsRadius = std::max(out.boundsRadius, glm::distance(pos + origin, out.boundsCentre));
    }

    glGenVertexArrays(1, &out.vertexArray);
    glGenBuffers(1, &out.vertexBuffer);
    glGenBuffers(1, &out.indexBuffer);
    glBindVertexArray(out.vertexArray);

    glBindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    vertexAttribute(0, 3, GL_FLOAT, false, sizeof(PackedVertex), offsetof(PackedVertex, position));
    vertexAttribute(1, 3, GL_FLOAT, false, sizeof(PackedVertex), offsetof(PackedVertex, normal));
    vertexAttribute(2, 4, GL_UNSIGNED_SHORT, true, sizeof(PackedVertex), offsetof(PackedVertex, color));
    vertexAttribute(3, 1, GL_FLOAT, false, sizeof(PackedVertex), offsetof(PackedVertex, part));

    for (GLuint attribute = 4; attribute <= 9; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    bindInstanceRange(instanceBuffer, 0);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    out.indexCount = static_cast<std::int32_t>(indices.size());

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return Status::success();
}

}  // namespace

void releaseMesh(GpuMesh& mesh) {
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
    mesh = GpuMesh{};
}

}  // namespace sr::render
