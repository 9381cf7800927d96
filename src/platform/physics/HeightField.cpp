/*
 * Answers height and slope queries on a grid of terrain samples. A query point is clamped onto the
 * grid to find its cell and the position inside it, then one of the cell's two triangles is picked
 * and its plane evaluated. Height and normal share that lookup and the same split test, so they
 * agree on the triangle under a point. The queries do not check the grid themselves: they need one
 * that valid() accepts.
 */
#include "platform/physics/HeightField.h"

#include <algorithm>
#include <cmath>

namespace sr {
namespace {

struct CellPoint {
    int column, row;   // the cell's lower corner
    float fx, fz;      // position inside the cell, 0..1
};

// Clamps (x, z) onto the grid and finds its cell.
CellPoint locate(const HeightField& hf, float x, float z) {
    float gx = std::clamp((x - hf.origin.x) / hf.cellSize, 0.0f, float(hf.columns - 1));
    float gz = std::clamp((z - hf.origin.z) / hf.cellSize, 0.0f, float(hf.rows - 1));
    // The last sample starts no cell, so the far edge belongs to the cell before it: with 5
    // columns, gx = 4 gives c = 3 and fx = 1, which keeps reads of column c + 1 in range.
    int c = std::min(int(gx), hf.columns - 2);
    int r = std::min(int(gz), hf.rows - 2);
    return {c, r, gx - float(c), gz - float(r)};
}

}  // namespace

bool HeightField::valid() const {
    // Written as !(cellSize > 0) so that NaN is rejected too; cellSize <= 0 would let it through.
    if (columns < 2 || rows < 2 || !(cellSize > 0.0f) || !std::isfinite(cellSize)) return false;
    if (heights.size() != std::size_t(columns) * std::size_t(rows)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    return std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

bool HeightField::contains(float x, float z) const {
    float lx = x - origin.x, lz = z - origin.z;
    return lx >= 0.0f && lz >= 0.0f && lx <= widthMetres() && lz <= depthMetres();
}

float HeightField::heightAt(float x, float z) const {
    CellPoint p = locate(*this, x, z);
    float h00 = height(p.column, p.row), h10 = height(p.column + 1, p.row);
    float h01 = height(p.column, p.row + 1), h11 = height(p.column + 1, p.row + 1);
    float h;
    // Each branch starts from its triangle's right-angle corner, and both agree on the diagonal.
    // With h00 = 0, h10 = 2, h01 = 4, h11 = 10 at fx = 0.75, fz = 0.5, the sum 1.25 picks the
    // second: 10 + 0.25 · (4 - 10) + 0.5 · (2 - 10) = 4.5.
    if (p.fx + p.fz <= 1.0f)   // triangle (0,0) (0,1) (1,0)
        h = h00 + p.fx * (h10 - h00) + p.fz * (h01 - h00);
    else                       // triangle (1,0) (0,1) (1,1)
        h = h11 + (1.0f - p.fx) * (h01 - h11) + (1.0f - p.fz) * (h10 - h11);
    return origin.y + h;
}

glm::vec3 HeightField::normalAt(float x, float z) const {
    CellPoint p = locate(*this, x, z);
    float h00 = height(p.column, p.row), h10 = height(p.column + 1, p.row);
    float h01 = height(p.column, p.row + 1), h11 = height(p.column + 1, p.row + 1);
    // Slopes of the triangle's plane along X and Z, per metre.
    float dx, dz;
    if (p.fx + p.fz <= 1.0f) {
        dx = (h10 - h00) / cellSize;
        dz = (h01 - h00) / cellSize;
    } else {
        dx = (h11 - h01) / cellSize;
        dz = (h11 - h10) / cellSize;
    }
    // A surface y = f(x, z) has the normal (-df/dx, 1, -df/dz); the fixed 1 keeps it pointing up
    // and never zero length before normalizing.
    return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
}

float HeightField::minHeight() const {
    return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float HeightField::maxHeight() const {
    return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

HeightField HeightField::flat(int columns, int rows, float cellSize, const glm::vec3& origin, float h) {
    HeightField hf;
    hf.columns = columns;
    hf.rows = rows;
    hf.cellSize = cellSize;
    hf.origin = origin;
    // Negative counts become 0 before the cast, which would otherwise wrap to a huge size; the
    // resulting empty grid fails valid().
    hf.heights.assign(std::size_t(std::max(columns, 0)) * std::size_t(std::max(rows, 0)), h);
    return hf;
}

}  // namespace sr
