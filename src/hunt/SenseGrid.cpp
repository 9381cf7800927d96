/*
 * Sorts point indices into grid cells with a counting sort: rebuild fits the grid to the points'
 * bounding box, counts per cell, turns counts into offsets, then places each index. The same
 * column and row mapping serves within. Only a pointer to the caller's vector is kept, so that
 * vector must outlive the queries.
 */
#include "hunt/SenseGrid.h"

#include <algorithm>
#include <cmath>

namespace sr::game {

// Clamping lets a query circle that reaches past the grid fall on its border cells.
int SenseGrid::column(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - origin_.x) / cell_)), 0, columns_ - 1);
}

int SenseGrid::row(float z) const {
    return std::clamp(static_cast<int>(std::floor((z - origin_.y) / cell_)), 0, rows_ - 1);
}

void SenseGrid::rebuild(const std::vector<glm::vec2>& points) {
    points_ = &points;
    if (points.empty()) {
        columns_ = rows_ = 0;
        return;
    }
    glm::vec2 lo = points.front(), hi = points.front();
    for (const glm::vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 span = hi - lo;
    cell_ = std::max(kCellMetres, std::max(span.x, span.y) / static_cast<float>(kMaxCellsPerSide));
    origin_ = lo;
    columns_ = static_cast<int>(span.x / cell_) + 1;
    rows_ = static_cast<int>(span.y / cell_) + 1;
    const std::size_t cells = std::size_t(columns_) * std::size_t(rows_);
    cellStart_.assign(cells + 1, 0);
    cellOf_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint32_t cell = std::uint32_t(row(points[i].y) * columns_ + column(points[i].x));
        cellOf_[i] = cell;
        // Counted one slot ahead, so the running sum yields starts: counts 2, 0, 3 become 0, 2, 2,
        // 5.
        ++cellStart_[cell + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    items_.resize(points.size());
    // Fill each cell from its start; cellStart_ is shifted by one on the way and put back after.
    for (std::size_t i = 0; i < points.size(); ++i) items_[cellStart_[cellOf_[i]]++] = std::uint32_t(i);
    for (std::size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

}  // namespace sr::game
