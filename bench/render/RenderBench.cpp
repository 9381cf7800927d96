// Renderer benchmarks. Budget: ≥ 60 fps (≤ 16.7 ms) for a hunt frame at
// 1280×720 on llvmpipe with 4 cores, ≤ 60 draw calls. Frames end with
// glFinish so the time includes llvmpipe's rasterisation, not just submission.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "render_demo/DemoScene.h"

using namespace sr::render;

namespace {

constexpr WindowDesc kWindow{.width = 1280, .height = 720, .vsync = false, .offscreen = true, .hidden = true};

// Members are destroyed in reverse order, so the scene and renderer go before the context they
// were built on. The && chain in the constructor stops at the first failure, and ok then stays
// false.
struct Gpu {
    GlContext context;
    Renderer renderer;
    demo::DemoScene scene;
    bool ok = false;
    Gpu() { ok = context.open(kWindow) && renderer.init(context) && scene.build(renderer); }
    // Built on the first call and kept until the process exits, so the demoFrame benchmarks share
    // one window and one set of meshes. A failed set-up is not retried: each later caller sees ok
    // false and skips.
    static Gpu& get() {
        static Gpu gpu;
        return gpu;
    }
};

// CPU time of the calling thread alone, in milliseconds: 2 s and 500,000,000 ns give 2500. Time
// spent blocked or used by other threads does not count.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Takes options by value because the loop advances timeSeconds: each run starts again from the
// time its caller passed.
void demoFrame(benchmark::State& state, demo::DemoOptions options) {
    Gpu& gpu = Gpu::get();
    if (!gpu.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    gpu.scene.draw(gpu.renderer, options);  // shaders compile on first use
    // Waits out the warm-up frame, so none of its work spills into the first timed iteration.
    glFinish();
    FrameStats stats;
    double submitMs = 0.0;
    for (auto _ : state) {
        const double before = threadCpuMs();
        stats = gpu.scene.draw(gpu.renderer, options);
        // Read before glFinish, so submit_ms leaves out the wait for rasterisation that the frame
        // time includes.
        submitMs += threadCpuMs() - before;  // vertex work and setup run on this thread
        glFinish();
        gpu.context.swap();
        // A fixed step ties the animation to the frame count, not to the machine's speed: 60
        // iterations move the scene on by one second.
        options.timeSeconds += 1.0f / 60.0f;
    }
    // These counters describe the last frame drawn, while submit_ms is the mean over all
    // iterations.
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["instances"] = stats.instancesDrawn;
    state.counters["submit_ms"] = submitMs / static_cast<double>(state.iterations());
    // kIsRate divides by the elapsed time, which is wall time under UseRealTime: 120 frames in 2 s
    // report 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The baseline, with default options. The variants below each set one option, so the gap to this
// figure is the cost of that feature.
void hunt(benchmark::State& state) { demoFrame(state, {}); }
void huntNoShadows(benchmark::State& state) { demoFrame(state, {.shadows = false}); }
void huntNoGrass(benchmark::State& state) { demoFrame(state, {.grass = false}); }
void huntNoHud(benchmark::State& state) { demoFrame(state, {.ui = false}); }
void killShot(benchmark::State& state) { demoFrame(state, {.killShot = true}); }
void adOverlay(benchmark::State& state) { demoFrame(state, {.adOverlay = true}); }

// Window + context + renderer + demo meshes + the first frame on screen.
void startUp(benchmark::State& state) {
    // All three objects live inside the iteration, so tearing them down is timed as well.
    for (auto _ : state) {
        GlContext context;
        Renderer renderer;
        demo::DemoScene scene;
        if (!context.open(kWindow) || !renderer.init(context) || !scene.build(renderer)) {
            state.SkipWithError("no offscreen GL context");
            return;
        }
        scene.draw(renderer, {});
        glFinish();
        // The renderer shuts down while its context is still open, since GL objects can only be
        // released through a live context.
        renderer.shutdown();
        context.close();
    }
}

// The first main-menu frame as a player sees it: window, context, renderer,
// then a frame of panels, buttons and text (no 3D). Budget: ≤ 250 ms in all.
void menuStartUp(benchmark::State& state) {
    for (auto _ : state) {
        GlContext context;
        Renderer renderer;
        if (!context.open(kWindow) || !renderer.init(context)) {
            state.SkipWithError("no offscreen GL context");
            return;
        }
        renderer.beginFrame({.drawSky = false});
        UiDrawList& ui = renderer.ui();
        ui.image({{0, 0}, {1920, 1080}}, {.sprite = "sky", .color = {0.95f, 0.7f, 0.4f, 1}});
        ui.panel({{40, 960}, {420, 1060}}, {.color = {0.2f, 0.14f, 0.1f, 0.9f}, .cornerRadius = 48, .shadow = true});
        ui.text("SAVANNA RIDER", {{200, 700}, {1720, 900}}, {.size = 150, .bold = true, .outline = true});
        ui.button({{760, 420}, {1160, 560}}, {.color = {0.36f, 0.7f, 0.2f, 1}}, ButtonState::Normal, "PLAY",
                  {.size = 90, .bold = true});
        // Buttons 330 wide at a step of 420, leaving gaps of 90; the last spans x from 1400 to
        // 1730.
        for (int i = 0; i < 4; ++i)
            ui.button({{140.0f + i * 420, 60}, {470.0f + i * 420, 150}}, {.color = {0.55f, 0.33f, 0.16f, 1}},
                      ButtonState::Normal, "More games", {.size = 44, .bold = true});
        renderer.endFrame();
        glFinish();
        renderer.shutdown();
        context.close();
    }
}

// The CPU side alone: a hunt's draws (14 posed animals, props, 4,000 grass
// clumps) grouped, culled and laid out for upload.
void batching(benchmark::State& state) {
    std::vector<glm::mat4> fiveParts(5), onePart(1, glm::mat4(1.0f));
    for (int p = 0; p < 5; ++p) fiveParts[static_cast<std::size_t>(p)] = glm::translate(glm::mat4(1.0f), {0, p * 0.3f, 0});
    // No renderer exists here, so the handles are plain constants, distinct to keep the three
    // meshes apart.
    const BatchMesh animal{MeshHandle{0x00010001u}, fiveParts, {0, 1, 0}, 1.5f};
    const BatchMesh grass{MeshHandle{0x00010002u}, onePart, {0, 0.3f, 0}, 0.5f};
    const BatchMesh tree{MeshHandle{0x00010003u}, onePart, {0, 3, 0}, 4.0f};
    std::vector<glm::mat4> grassAt, pose(5);
    // Rows of 64 clumps, 1.5 apart: x runs from -48 to 46.5, and the last clump (i = 3999) lands
    // in row 62 at z = 93.
    for (int i = 0; i < 4000; ++i) grassAt.push_back(glm::translate(glm::mat4(1.0f), {(i % 64) * 1.5f - 48, 0, (i / 64) * 1.5f}));
    const CameraView camera = CameraView::lookAt({0, 2, -5}, {0, 1, 20});
    const Frustum frustum = Frustum::fromViewProjection(camera.projection(16.0f / 9.0f) * camera.view());
    DrawBatcher batcher;
    std::vector<GpuInstance> instances;
    std::vector<DrawRange> ranges;
    for (auto _ : state) {
        // Clearing the vectors keeps their capacity, so after the first iteration they need not
        // grow again for the same load.
        batcher.clear();
        instances.clear();
        ranges.clear();
        for (int a = 0; a < 14; ++a) {
            for (int p = 0; p < 5; ++p)
                pose[static_cast<std::size_t>(p)] = glm::translate(glm::mat4(1.0f), {a * 3.0f - 20, p * 0.3f, 15});
            batcher.addPosed(animal, pose, glm::vec4(1), {});
        }
        for (int t = 0; t < 30; ++t) batcher.addRest(tree, glm::translate(glm::mat4(1.0f), {t * 7.0f - 100, 0, 40}), glm::vec4(1), {});
        // With the camera at z = -5, the 70 m limit drops the far rows: the one at z = 93 is at
        // least 98 m away.
        for (const glm::mat4& m : grassAt) batcher.addRest(grass, m, glm::vec4(1), {.castShadow = false, .maxDistanceMetres = 70});
        batcher.collect(frustum, camera.position, true, instances, ranges);
        batcher.collect(frustum, camera.position, false, instances, ranges);
        benchmark::DoNotOptimize(instances.data());
    }
}

}  // namespace

BENCHMARK(startUp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(menuStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Wall time matters in these runs, as llvmpipe rasterises on worker threads that the main thread's
// CPU time would miss.
BENCHMARK(hunt)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(huntNoHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(huntNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(huntNoGrass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(killShot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(adOverlay)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(batching)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The budget is for four cores: give llvmpipe four threads unless told otherwise.
    setenv("LP_NUM_THREADS", "4", 0);
    // Removes the flags it knows from argv, so whatever is left at the next check is a mistyped
    // option and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
