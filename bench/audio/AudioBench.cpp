// Start-up cost of the sound: synthesizing the clip library (the windowed
// game's warm-up) and opening the headless audio (the console's cold start).
//
//   BM_Synthesize/<clip>  one clip, on one thread (the big ones by name)
//   BM_SynthesizeAll      the whole library, one thread: its CPU cost
//   BM_WarmLibrary        the whole library as the game makes it, on the
//                         warm-up workers: the wall time until all is ready
//   BM_HeadlessAudioStart the headless service and a clip lookup: no samples
//   BM_OpenMixer          SDL audio + Mix_OpenAudio, on the dummy driver
//                         unless SDL_AUDIODRIVER names another (closing,
//                         which waits out one device buffer, is not timed)
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/audio/MixerDevice.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/ClipRecipes.h"

namespace {

const sr::synth::ClipRecipe& recipe(std::string_view name) {
    for (const auto& r : sr::synth::clipRecipes())
        if (r.name == name) return r;
    return sr::synth::clipRecipes().front();
}

void BM_Synthesize(benchmark::State& state, const char* name) {
    const auto& r = recipe(name);
    for (auto _ : state) benchmark::DoNotOptimize(sr::synth::renderRecipe(r));
    state.counters["audio_s"] = r.seconds;
}
BENCHMARK_CAPTURE(BM_Synthesize, BgMusic_1, sr::clipnames::kBgMusic1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, savanna_ambience, sr::clipnames::kSavannaAmbience)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, shoot_slow, sr::clipnames::kShootSlow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, BtnClick, sr::clipnames::kBtnClick)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAll(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& r : sr::synth::clipRecipes()) benchmark::DoNotOptimize(sr::synth::renderRecipe(r));
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

void BM_WarmLibrary(benchmark::State& state) {
    for (auto _ : state) {
        auto lib = sr::ClipLibrary::createStandard();
        lib->startWarming();
        lib->finishWarming();
    }
}
BENCHMARK(BM_WarmLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessAudioStart(benchmark::State& state) {
    for (auto _ : state) {
        sr::AudioService audio(sr::AudioOutput::Recorder);
        benchmark::DoNotOptimize(audio.clips().find(sr::clipnames::kBgMusic1));
    }
}
BENCHMARK(BM_HeadlessAudioStart)->Unit(benchmark::kMicrosecond);

void BM_OpenMixer(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        std::string error;
        auto mixer = sr::MixerDevice::open(&error);
        if (!mixer) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        mixer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMixer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
