#pragma once
// GroundSampler: the hunt's physics grid (the terrain's heights on a square
// grid, exactly as art::Terrain::heightfield samples them), its rows shared
// out among threads. The workers start at once; the thread that then asks
// for the grid samples the rows nobody has reached yet and waits for the
// rest. The grid is two thirds of the work of the hunt's assets; sampled
// this way it runs beside the rest of them on the other cores.

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "content/art/Terrain.h"
#include "platform/physics/HeightField.h"

namespace sr::content::huntworld {

class GroundSampler {
public:
    /// Starts `workers` threads (0: all the work waits for finish()).
    GroundSampler(const art::Terrain& terrain, float cellSizeMetres, int workers);
    ~GroundSampler();   ///< waits for the workers
    GroundSampler(const GroundSampler&) = delete;
    GroundSampler& operator=(const GroundSampler&) = delete;

    /// Samples what is left on this thread, waits for the workers and hands
    /// the grid over (once).
    std::shared_ptr<const HeightField> finish();

private:
    void sampleRemainingRows();
    void join();

    const art::Terrain& terrain_;
    std::shared_ptr<HeightField> grid_;
    std::atomic<int> nextRow_{0};
    std::vector<std::thread> workers_;
};

}  // namespace sr::content::huntworld
