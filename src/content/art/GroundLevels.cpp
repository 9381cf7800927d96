#include "content/art/GroundLevels.h"

#include <algorithm>
#include <cmath>

#include "content/art/ModelBuilder.h"
#include "content/art/Terrain.h"

namespace sr::art {

GroundLevels GroundLevels::hunt() {
    // A middle level (4 m facets) drew about as many triangles in a hunt
    // frame and held 3 MB more (every patch once more): two levels.
    return {.patchCells = 8, .cellsPerFacet = {1, 8}, .fromMetres = {50.0f}};
}

namespace {

/// How far past the water's widest reach the ground stays at its finest.
constexpr float kShoreMarginMetres = 6.0f;

/// The tile's grid points (heights and colours, sampled once) and the
/// triangles made from them, each face flat-lit and looking up.
class GroundWriter {
public:
    GroundWriter(const Terrain& terrain, float cell, int c0, int c1, int r0, int r1)
        : c0_(c0), r0_(r0), width_(c1 - c0 + 1) {
        const float half = terrain.halfSize();
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const float x = -half + static_cast<float>(c) * cell;
                const float z = -half + static_cast<float>(r) * cell;
                points_.emplace_back(x, terrain.height(x, z), z);
                colors_.push_back(terrain.color(x, z));
            }
        }
    }

    void reserve(std::size_t faces) {
        mesh_.positions.reserve(faces * 3);
        mesh_.normals.reserve(faces * 3);
        mesh_.colors.reserve(faces * 3);
        mesh_.indices.reserve(faces * 3);
    }

    /// Grid point (column, row) in the map's cell numbering.
    std::size_t at(int column, int row) const {
        return static_cast<std::size_t>((row - r0_) * width_ + (column - c0_));
    }

    void face(std::size_t a, std::size_t b, std::size_t c, std::uint8_t level) {
        glm::vec3 n = faceNormal(points_[a], points_[b], points_[c]);
        if (n.y < 0.0f) {  // keep every face looking up
            std::swap(b, c);
            n = -n;
        }
        for (std::size_t i : {a, b, c}) {
            mesh_.indices.push_back(static_cast<std::uint32_t>(mesh_.positions.size()));
            mesh_.positions.push_back(points_[i]);
            mesh_.normals.push_back(n);
            mesh_.colors.push_back(colors_[i]);
        }
        if (levelled_) mesh_.detail.triangleLevels.push_back(level);
    }

    /// A square of `step` cells from (column, row) as two faces. The
    /// diagonal alternates so the facets do not all lean one way.
    void quad(int column, int row, int step, std::uint8_t level) {
        const std::size_t p00 = at(column, row), p10 = at(column + step, row);
        const std::size_t p01 = at(column, row + step), p11 = at(column + step, row + step);
        if ((column / step + row / step) % 2 == 0) {
            face(p00, p10, p11, level);
            face(p00, p11, p01, level);
        } else {
            face(p00, p10, p01, level);
            face(p10, p11, p01, level);
        }
    }

    /// A square of `step` cells that touches its patch's edge: a fan from
    /// its centre to every grid point along the sides on the patch's edge
    /// and to the corners only along the inner sides.
    void fan(int column, int row, int step, const int patch[4], std::uint8_t level) {
        ring_.clear();
        auto side = [&](int fromC, int fromR, int dc, int dr, bool onEdge) {
            const int stride = onEdge ? 1 : step;
            for (int k = 0; k < step; k += stride) ring_.push_back(at(fromC + dc * k, fromR + dr * k));
        };
        const int right = column + step, top = row + step;
        side(column, row, 1, 0, row == patch[2]);    // bottom, left to right
        side(right, row, 0, 1, right == patch[1]);   // right, upward
        side(right, top, -1, 0, top == patch[3]);    // top, right to left
        side(column, top, 0, -1, column == patch[0]);  // left, downward
        const std::size_t centre = at(column + step / 2, row + step / 2);
        for (std::size_t i = 0; i < ring_.size(); ++i) face(centre, ring_[i], ring_[(i + 1) % ring_.size()], level);
    }

    /// One level of the patch [c0, c1] × [r0, r1].
    void patchLevel(const int patch[4], int step, std::uint8_t level) {
        for (int row = patch[2]; row < patch[3]; row += step) {
            for (int column = patch[0]; column < patch[1]; column += step) {
                const bool onEdge = step > 1 && (column == patch[0] || row == patch[2] || column + step == patch[1] ||
                                                 row + step == patch[3]);
                if (onEdge) fan(column, row, step, patch, level);
                else quad(column, row, step, level);
            }
        }
    }

    void setLevels(const GroundLevels& levels, float patchMetres, glm::vec2 origin) {
        levelled_ = true;
        mesh_.detail.fromMetres = levels.fromMetres;
        mesh_.detail.patchMetres = patchMetres;
        mesh_.detail.patchOrigin = origin;
    }

    render::MeshData take() { return std::move(mesh_); }

private:
    int c0_, r0_, width_;
    std::vector<glm::vec3> points_;
    std::vector<glm::vec4> colors_;
    std::vector<std::size_t> ring_;
    render::MeshData mesh_;
    bool levelled_ = false;
};

/// Levels a patch of `patchCells` can be made in: the plain grid, or facets
/// of an even number of cells that divides the patch (a centre point each).
bool usableLevels(const GroundLevels& levels) {
    if (levels.cellsPerFacet.size() < 2 || levels.fromMetres.size() + 1 != levels.cellsPerFacet.size()) return false;
    if (levels.patchCells < 2) return false;
    return std::all_of(levels.cellsPerFacet.begin(), levels.cellsPerFacet.end(), [&](int step) {
        return step == 1 || (step > 1 && step % 2 == 0 && levels.patchCells % step == 0);
    });
}

}  // namespace

render::MeshData groundMesh(const Terrain& terrain, float cellSize, int tileX, int tileZ, int tilesPerSide,
                            const GroundLevels& levels) {
    if (!(cellSize > 0.0f)) return {};
    tilesPerSide = std::max(1, tilesPerSide);
    tileX = std::clamp(tileX, 0, tilesPerSide - 1);
    tileZ = std::clamp(tileZ, 0, tilesPerSide - 1);
    const float size = terrain.settings().sizeMetres;
    const int cells = std::max(tilesPerSide, static_cast<int>(std::lround(size / cellSize)));
    const float cell = size / static_cast<float>(cells);
    const int c0 = cells * tileX / tilesPerSide, c1 = cells * (tileX + 1) / tilesPerSide;
    const int r0 = cells * tileZ / tilesPerSide, r1 = cells * (tileZ + 1) / tilesPerSide;
    GroundWriter writer(terrain, cell, c0, c1, r0, r1);

    if (!usableLevels(levels)) {
        writer.reserve(static_cast<std::size_t>(c1 - c0) * static_cast<std::size_t>(r1 - r0) * 2u);
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) writer.quad(c, r, 1, render::kEveryLevel);
        return writer.take();
    }
    const int p = levels.patchCells;
    writer.setLevels(levels, static_cast<float>(p) * cell, glm::vec2(-terrain.halfSize()));
    // Patches on the map's grid of patches, cut to the tile; a patch the
    // tile cuts short keeps only its finest level, shown at every distance.
    // So does the water hole's: against the flat water any coarser facet
    // would lift the bed through the surface or sink the shore, redrawing
    // the shoreline as the rider moves.
    const float half = terrain.halfSize();
    for (int pr = (r0 / p) * p; pr < r1; pr += p) {
        for (int pc = (c0 / p) * p; pc < c1; pc += p) {
            const int patch[4] = {std::max(pc, c0), std::min(pc + p, c1), std::max(pr, r0), std::min(pr + p, r1)};
            const bool whole = patch[1] - patch[0] == p && patch[3] - patch[2] == p;
            const glm::vec2 lo = glm::vec2(-half) + glm::vec2(patch[0], patch[2]) * cell;
            const glm::vec2 hi = glm::vec2(-half) + glm::vec2(patch[1], patch[3]) * cell;
            const glm::vec2 water = terrain.waterCentre();
            const bool atWater = glm::distance(glm::clamp(water, lo, hi), water) < terrain.waterOuterRadius() + kShoreMarginMetres;
            if (!whole || atWater) {
                writer.patchLevel(patch, 1, render::kEveryLevel);
                continue;
            }
            for (std::size_t level = 0; level < levels.cellsPerFacet.size(); ++level)
                writer.patchLevel(patch, levels.cellsPerFacet[level], static_cast<std::uint8_t>(level));
        }
    }
    return writer.take();
}

}  // namespace sr::art
