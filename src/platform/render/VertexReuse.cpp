#include "platform/render/VertexReuse.h"

#include <cstring>
#include <unordered_map>

namespace sr::render {

namespace {

// A vertex's place: its position and part, compared bit for bit (corners
// of neighbouring faces are copies of one computed point).
struct Place {
    float v[4];
    bool operator==(const Place& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

struct PlaceHash {
    std::size_t operator()(const Place& p) const {
        std::uint32_t bits[4];
        std::memcpy(bits, p.v, sizeof bits);
        std::uint64_t h = 1469598103934665603ull;   // 64-bit FNV-1a, folded where size_t is 32 bits
        for (std::uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
        if constexpr (sizeof(std::size_t) >= sizeof h) return static_cast<std::size_t>(h);
        else return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

Place placeOf(const ModelVertices& m, std::uint32_t i) {
    const glm::vec3& p = m.positions[i];
    return {{p.x, p.y, p.z, m.parts[i]}};
}

bool sameFace(const ModelVertices& a, std::uint32_t i, const ModelVertices& b, std::uint32_t j) {
    return a.normals[i] == b.normals[j] && a.colors[i] == b.colors[j];
}

}  // namespace

bool hasFlatFaces(const ModelVertices& m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (!sameFace(m, a, m, b) || !sameFace(m, a, m, c)) return false;
    }
    return true;
}

void shareFacetedVertices(ModelVertices& m) {
    ModelVertices out;
    out.indices.reserve(m.indices.size());
    // Per place, the new vertices standing there; whether each carries a face yet.
    std::unordered_map<Place, std::vector<std::uint32_t>, PlaceHash> atPlace;
    std::vector<bool> claimed;
    auto addVertex = [&](std::uint32_t from, bool claim) {
        const auto id = static_cast<std::uint32_t>(out.positions.size());
        out.positions.push_back(m.positions[from]);
        out.normals.push_back(m.normals[from]);
        out.colors.push_back(m.colors[from]);
        out.parts.push_back(m.parts[from]);
        claimed.push_back(claim);
        return id;
    };
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t corner[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        std::vector<std::uint32_t>* places[3];
        for (int k = 0; k < 3; ++k) {
            std::vector<std::uint32_t>& here = atPlace[placeOf(m, corner[k])];
            if (here.empty()) here.push_back(addVertex(corner[k], false));
            places[k] = &here;
        }
        // The corner whose vertex will carry the face: one that already
        // carries this very face (a quad's second triangle), else one not
        // carrying any, else a new copy of the first corner.
        int chosen = -1;
        std::uint32_t carrier = 0;
        for (int k = 0; k < 3 && chosen < 0; ++k)
            for (std::uint32_t v : *places[k])
                if (claimed[v] && sameFace(out, v, m, corner[0])) {
                    chosen = k, carrier = v;
                    break;
                }
        for (int k = 0; k < 3 && chosen < 0; ++k)
            for (std::uint32_t v : *places[k])
                if (!claimed[v]) {
                    chosen = k, carrier = v;
                    out.normals[v] = m.normals[corner[0]];
                    out.colors[v] = m.colors[corner[0]];
                    claimed[v] = true;
                    break;
                }
        if (chosen < 0) {
            chosen = 0;
            carrier = addVertex(corner[0], true);
            places[0]->push_back(carrier);
        }
        // Rotate (not mirror) so the carrier comes last: the winding stays.
        const int first = (chosen + 1) % 3, second = (chosen + 2) % 3;
        out.indices.push_back(places[first]->front());
        out.indices.push_back(places[second]->front());
        out.indices.push_back(carrier);
    }
    m = std::move(out);
}

std::vector<std::uint32_t> positionOnlyIndices(const ModelVertices& m) {
    std::unordered_map<Place, std::uint32_t, PlaceHash> first;
    first.reserve(m.positions.size());
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    for (std::uint32_t i : m.indices) indices.push_back(first.try_emplace(placeOf(m, i), i).first->second);
    return indices;
}

}  // namespace sr::render
