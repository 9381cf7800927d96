/*
 * Fills one shared height grid from several threads: the constructor sizes it before starting any
 * worker, then the workers and finish() claim rows through one atomic counter. No row has two
 * writers, so the heights need no lock.
 */
#include "content/scenes/HuntWorldGround.h"

#include <algorithm>
#include <cmath>

namespace sr::content::huntworld {

GroundSampler::GroundSampler(const art::Terrain& terrain, float cellSizeMetres, int workers)
    : terrain_(terrain), grid_(std::make_shared<HeightField>()) {
    // The grid of Terrain::heightfield: whole cells over the map, from its minimum corner.
    const float size = 2.0f * terrain.halfSize();
    // Whole cells must span the map, so the cell size bends to fit: 100 m at 0.3 m gives 333 cells
    // of about 0.3003 m.
    const int cells = std::max(1, static_cast<int>(std::lround(size / cellSizeMetres)));
    grid_->cellSize = size / static_cast<float>(cells);
    grid_->columns = grid_->rows = cells + 1;
    grid_->origin = glm::vec3(-terrain.halfSize(), 0.0f, -terrain.halfSize());
    grid_->heights.resize(static_cast<std::size_t>(grid_->columns) * static_cast<std::size_t>(grid_->rows));
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { sampleRemainingRows(); });
}

GroundSampler::~GroundSampler() { join(); }

void GroundSampler::sampleRemainingRows() {
    HeightField& g = *grid_;
    for (int row = nextRow_.fetch_add(1); row < g.rows; row = nextRow_.fetch_add(1)) {
        const float z = g.origin.z + static_cast<float>(row) * g.cellSize;
        for (int column = 0; column < g.columns; ++column)
            g.height(column, row) = terrain_.height(g.origin.x + static_cast<float>(column) * g.cellSize, z);
    }
}

void GroundSampler::join() {
    for (std::thread& w : workers_)
        if (w.joinable()) w.join();
    workers_.clear();
}

std::shared_ptr<const HeightField> GroundSampler::finish() {
    sampleRemainingRows();
    // Must come before the handover, since workers write through grid_, which the move leaves
    // empty.
    join();
    return std::move(grid_);
}

}  // namespace sr::content::huntworld
