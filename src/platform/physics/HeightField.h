#pragma once
// HeightField: the terrain as a regular grid of heights, shared by the
// terrain collider, the navmesh build and whoever must stand on the ground
// (nav agents, the horse).
//
// Sample (column c, row r) sits at world (origin.x + c·cellSize,
// origin.y + height(c, r), origin.z + r·cellSize): columns run along +X, rows
// along +Z, the grid is Y-up. Each cell is split into two triangles along the
// diagonal from (c+1, r) to (c, r+1), exactly as the physics heightfield
// splits it, so `heightAt` returns the height a ray cast meets.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace sr {

struct HeightField {
    int columns = 0;              ///< samples along +X [Limit: >= 2]
    int rows = 0;                 ///< samples along +Z [Limit: >= 2]
    float cellSize = 1.0f;        ///< metres between neighbouring samples [Limit: > 0]
    glm::vec3 origin{0.0f};       ///< world position of sample (0, 0) at height 0
    std::vector<float> heights;   ///< metres above origin.y, index = row · columns + column

    /// A well-formed grid: sizes in range, one finite height per sample.
    bool valid() const;

    float height(int column, int row) const { return heights[std::size_t(row) * columns + column]; }
    float& height(int column, int row) { return heights[std::size_t(row) * columns + column]; }

    float widthMetres() const { return (columns - 1) * cellSize; }   ///< extent along X
    float depthMetres() const { return (rows - 1) * cellSize; }      ///< extent along Z

    /// True when (x, z) lies over the grid (edges included).
    bool contains(float x, float z) const;
    /// World height of the surface at (x, z); outside the grid the nearest
    /// edge point's height (the terrain does not end in a cliff for callers).
    float heightAt(float x, float z) const;
    /// Upward unit normal of the triangle under (x, z) (clamped like heightAt).
    glm::vec3 normalAt(float x, float z) const;

    float minHeight() const;   ///< lowest sample, metres above origin.y
    float maxHeight() const;   ///< highest sample, metres above origin.y

    /// A flat grid of `columns` × `rows` samples at height `h`.
    static HeightField flat(int columns, int rows, float cellSize, const glm::vec3& origin, float h = 0.0f);
};

}  // namespace sr
