// Engine core: frame loop overhead with idle components, and a headless
// frame of an empty scene.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

using namespace sr;

namespace {

struct Idle : ComponentOf<Idle> {
    int n = 0;
    void onUpdate() override { ++n; }
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) SceneObject::create("idle")->addComponent<Idle>();
    engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(0)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
