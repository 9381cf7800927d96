// render_demo: draws the sample savanna offscreen and writes a PNG, so the
// look can be checked without a display.
//   render_demo [--out FILE] [--size WxH] [--kill] [--ad] [--banner] [--no-ui]
//               [--no-shadows] [--time S] [--frames N] [--window]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "render_demo/DemoScene.h"

using namespace sr::render;

// Parses the options, opens a GL context, sets up the renderer and builds the scene, in that order
// because each step takes the object before it. It then draws the requested number of frames while
// timing them, prints timings and the draw statistics, and saves a PNG after the last frame. A
// failure in set-up or in saving prints a message and ends with exit code 1, while an unknown
// option gives 2.
int main(int argc, char** argv) {
    std::string out = "render_demo.png";
    WindowDesc window{.title = "Savanna Rider render demo", .vsync = false, .offscreen = true, .hidden = true};
    demo::DemoOptions options;
    int frames = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Advances i past the value, so the loop doesn't read it as an option. At the end of the
        // list it yields an empty string: a trailing --frames goes through atoi as 0 and is raised
        // to 1.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out") out = next();
        else if (a == "--size") std::sscanf(next(), "%dx%d", &window.width, &window.height);
        else if (a == "--kill") options.killShot = true;
        else if (a == "--ad") options.adOverlay = true;
        else if (a == "--banner") options.banner = true;
        else if (a == "--no-ui") options.ui = false;
        else if (a == "--no-shadows") options.shadows = false;
        else if (a == "--no-grass") options.grass = false;
        else if (a == "--time") options.timeSeconds = std::strtof(next(), nullptr);
        else if (a == "--frames") frames = std::max(1, std::atoi(next()));
        else if (a == "--window") window.offscreen = false, window.hidden = false;
        else {
            std::fprintf(stderr, "render_demo: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    GlContext context;
    if (Status s = context.open(window); !s) {
        std::fprintf(stderr, "%s\n", s.message.c_str());
        return 1;
    }
    Renderer renderer;
    if (Status s = renderer.init(context); !s) {
        std::fprintf(stderr, "%s\n", s.message.c_str());
        return 1;
    }
    demo::DemoScene scene;
    if (!scene.build(renderer)) {
        std::fprintf(stderr, "render_demo: a mesh failed to upload\n");
        return 1;
    }
    std::printf("%s\n", context.description().c_str());
    // The first frame pays for shader compilation: report it apart.
    double firstMs = 0.0, totalMs = 0.0, swapMs = 0.0, cpuMs = 0.0, submitMs = 0.0;
    std::vector<double> frameMs;
    // Process-wide CPU time in milliseconds, summed over threads, so a frame's figure can exceed
    // its wall time. 2 s and 500,000,000 ns give 2500.
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    FrameStats stats;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        const double cpuStart = cpuNow();
        stats = scene.draw(renderer, options);
        const auto submitted = Clock::now();
        // Taken before glFinish, so this covers the draw call on this thread without the final
        // wait for the GPU.
        if (f > 0) submitMs += ms(start, submitted);
        glFinish();  // wait for the GPU: honest frame time
        const auto drawn = Clock::now();
        if (f == 0) firstMs = ms(start, drawn);
        else totalMs += ms(start, drawn), cpuMs += cpuNow() - cpuStart, frameMs.push_back(ms(start, drawn));
        // The last frame is not swapped, since a swap may leave the back buffer undefined and the
        // screenshot comes after the loop. That makes frames - 1 swaps, matching the divisor used
        // for the mean.
        if (f + 1 < frames) {
            context.swap();
            swapMs += ms(drawn, Clock::now());
        }
        // Scene time moves by a fixed step, whatever the real frame time, so the final picture
        // doesn't depend on machine speed. With --time 3 --frames 61 the last frame is drawn at
        // about 4 s.
        options.timeSeconds += 1.0f / 60.0f;
    }
    // With a single frame the sums are all zero, and the floor of 1 avoids dividing by zero.
    const int steady = std::max(frames - 1, 1);
    // Sorting puts the fastest frame first and the median at size / 2; for four samples that is
    // the third, the upper of the middle two.
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty())
        std::printf("frame time: median %.2f ms, fastest %.2f ms\n", frameMs[frameMs.size() / 2], frameMs.front());
    std::printf("first frame %.1f ms; then %.2f ms per frame (%.2f ms submitting on this thread, %.2f ms CPU on all "
                "threads) + %.2f ms swap (mean of %d)\n",
                firstMs, totalMs / steady, submitMs / steady, cpuMs / steady, swapMs / steady, frames - 1);
    std::printf("%d draw calls (%d shadow, %d mesh, %d ui), %lld triangles, "
                "%d instances (%d culled), %d grass clumps, %d GL errors\n",
                stats.drawCalls, stats.shadowDrawCalls, stats.meshDrawCalls, stats.uiDrawCalls,
                stats.triangles, stats.instancesDrawn, stats.instancesCulled, scene.grassCount(), stats.glErrors);
    if (Status s = renderer.screenshot(out); !s) {
        std::fprintf(stderr, "%s\n", s.message.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    // The renderer goes first, while the context it was initialised with is still open.
    renderer.shutdown();
    context.close();
    return stats.glErrors == 0 ? 0 : 1;
}
