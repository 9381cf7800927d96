#pragma once
// SenseGrid: the animals' positions bucketed on a uniform grid over the
// ground (x, z), so "who is within r metres of here" looks at the few cells
// the circle covers instead of every animal: a shot, a bolting herd mate or
// a fall asks it once, never all pairs. Rebuilt from scratch when asked
// (a counting sort: O(animals + cells)); its buffers keep their capacity,
// so a rebuild allocates nothing once the hunt has warmed up.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace sr::game {

class SenseGrid {
public:
    static constexpr float kCellMetres = 16.0f;
    static constexpr int kMaxCellsPerSide = 64;   ///< wider spreads get coarser cells

    /// Buckets `points` (x, z of each); an item is its index in `points`.
    void rebuild(const std::vector<glm::vec2>& points);
    /// Calls `visit(index)` for every point within `radius` metres of `centre` (x, z).
    template <class Visit>
    void within(glm::vec2 centre, float radius, Visit&& visit) const;

private:
    glm::vec2 origin_{0.0f};
    float cell_ = kCellMetres;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_;   // rows × columns + 1 offsets into items_
    std::vector<std::uint32_t> items_;       // point indices, cell by cell
    std::vector<std::uint32_t> cellOf_;      // per point, during a rebuild
    const std::vector<glm::vec2>* points_ = nullptr;

    int column(float x) const;
    int row(float z) const;
};

template <class Visit>
void SenseGrid::within(glm::vec2 centre, float radius, Visit&& visit) const {
    if (!points_ || columns_ == 0) return;
    const int c0 = column(centre.x - radius), c1 = column(centre.x + radius);
    const int r0 = row(centre.y - radius), r1 = row(centre.y + radius);
    const float r2 = radius * radius;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = std::size_t(r) * std::size_t(columns_) + std::size_t(c);
            for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const std::uint32_t item = items_[i];
                const glm::vec2 d = (*points_)[item] - centre;
                if (d.x * d.x + d.y * d.y <= r2) visit(item);
            }
        }
}

}  // namespace sr::game
