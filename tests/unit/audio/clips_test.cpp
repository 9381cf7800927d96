// The synthesized clip library: every named clip exists with a sensible
// length, and its samples are clean: no clipping, no DC offset, no click at
// either end of a one-shot, no seam in a loop, loudness at its kind's level.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/audio/ClipMastering.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/ClipRecipes.h"
#include "platform/audio/RecorderDevice.h"

using namespace sr;

namespace {

struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
};

// What each clip is for bounds its length: ticks are short, the music is a
// 20–40 s loop, the slow-motion shot outlasts the ordinary one.
constexpr Expected kClips[] = {
    {clipnames::kBtnClick, 0.03, 0.2, false},
    {clipnames::kBgMusic1, 20.0, 40.0, true},
    {clipnames::kType1, 0.03, 0.2, false},
    {clipnames::kType2, 0.03, 0.2, false},
    {clipnames::kUnlock, 0.5, 3.0, false},
    {clipnames::kCoinsCollect, 0.3, 2.0, false},
    {clipnames::kShootSlow, 2.0, 5.0, false},
    {clipnames::kBloodHit, 0.15, 1.0, false},
    {clipnames::kArrowThrow, 0.2, 1.0, false},
    {clipnames::kGunshot, 0.5, 2.5, false},
    {clipnames::kGunEmpty, 0.03, 0.3, false},
    {clipnames::kBowDraw, 0.4, 1.5, false},
    {clipnames::kBowRelease, 0.2, 1.2, false},
    {clipnames::kArrowImpact, 0.15, 1.0, false},
    {clipnames::kHoovesWalk, 1.0, 4.0, true},
    {clipnames::kHoovesGallop, 0.8, 4.0, true},
    {clipnames::kHorseSnort, 0.3, 1.5, false},
    {clipnames::kHorseNeigh, 0.8, 3.0, false},
    {clipnames::kSavannaAmbience, 10.0, 40.0, true},
    {clipnames::kLionRoar, 1.0, 4.0, false},
    {clipnames::kElephantTrumpet, 0.8, 3.0, false},
    {clipnames::kZebraBray, 0.5, 3.0, false},
    {clipnames::kBuffaloBellow, 0.8, 3.0, false},
    {clipnames::kCheetahChirp, 0.4, 2.0, false},
    {clipnames::kRhinoSnort, 0.4, 2.0, false},
    {clipnames::kGazelleSnort, 0.2, 1.5, false},
    {clipnames::kGorillaHoot, 1.0, 3.0, false},
    {clipnames::kHyenaWhoop, 1.0, 3.0, false},
    {clipnames::kCrocodileGrowl, 0.8, 3.0, false},
    {clipnames::kTigerRoar, 1.0, 4.0, false},
    {clipnames::kHippoHonk, 0.8, 3.0, false},
    {clipnames::kCamelGroan, 0.8, 3.0, false},
};

float sampleAt(const std::vector<std::int16_t>& pcm, int channels, std::size_t frame, int channel) {
    return static_cast<float>(pcm[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]) / 32767.0f;
}

}  // namespace

TEST(ClipLibrary, HasEveryNamedClipWithASensibleLengthAndFormat) {
    ClipLibrary& lib = ClipLibrary::standard();
    EXPECT_EQ(lib.all().size(), std::size(kClips)) << "a clip without an expectation here";
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        ClipRef clip = lib.find(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_GE(clip->lengthSeconds(), e.minSeconds);
        EXPECT_LE(clip->lengthSeconds(), e.maxSeconds);
        EXPECT_EQ(clip->loopable(), e.loop);
        EXPECT_EQ(clip->sampleRate(), 44100);
    }
    EXPECT_FALSE(lib.find("btnclick")) << "names are exact";
    EXPECT_FALSE(lib.find(""));
}

TEST(ClipLibrary, EveryClipIsCleanAndAtItsLoudness) {
    ClipLibrary& lib = ClipLibrary::standard();
    lib.warmAll();
    for (const ClipRef& clip : lib.all()) {
        SCOPED_TRACE(clip->name());
        const auto& pcm = clip->pcm();
        const int ch = clip->channels();
        ASSERT_EQ(pcm.size(), clip->frameCount() * static_cast<std::size_t>(ch));
        const auto levels = synth::measureLevels(pcm, ch, clip->kind());

        // No clipping (headroom kept under −1 dBFS) and no DC offset.
        EXPECT_LE(levels.peak, synth::kPeakCeiling + 1e-3f);
        EXPECT_LT(levels.dcOffset, 1e-3f);

        // Normalized: at its kind's loudness (within its trim of a few dB), or
        // quieter only because its peak already sits at the ceiling.
        const float target = synth::targetLoudnessDb(clip->kind());
        EXPECT_GT(levels.loudnessDb, target - 7.0f);
        EXPECT_LT(levels.loudnessDb, target + 3.0f);

        const std::size_t last = clip->frameCount() - 1;
        for (int c = 0; c < ch; ++c) {
            if (clip->loopable()) {
                // Seamless: the step across the loop point is no bigger than
                // the steps the clip makes anyway.
                float biggestStep = 0.0f;
                for (std::size_t i = 1; i <= last; ++i)
                    biggestStep = std::max(biggestStep, std::fabs(sampleAt(pcm, ch, i, c) - sampleAt(pcm, ch, i - 1, c)));
                EXPECT_LE(std::fabs(sampleAt(pcm, ch, 0, c) - sampleAt(pcm, ch, last, c)), biggestStep);
            } else {
                // Faded at both ends: starts and stops at silence, no click.
                EXPECT_LT(std::fabs(sampleAt(pcm, ch, 0, c)), 1e-3f);
                EXPECT_LT(std::fabs(sampleAt(pcm, ch, last, c)), 1e-3f);
            }
        }
    }
}

TEST(ClipLibrary, SynthesisIsDeterministic) {
    // Clips come from fixed seeds: every run (whatever --seed) hears the same.
    for (const auto& recipe : synth::clipRecipes()) {
        if (recipe.name != clipnames::kCoinsCollect && recipe.name != clipnames::kHoovesGallop) continue;
        EXPECT_EQ(synth::renderRecipe(recipe), synth::renderRecipe(recipe)) << recipe.name;
    }
}

TEST(ClipLibrary, MasteringFoldsALoopTailAndNormalizes) {
    // A tone ringing past the loop point comes back at the loop's start.
    synth::SynthCanvas canvas(1000, 1, 200);
    canvas.left()[1100] = 1.0f;  // in the tail: 100 frames past the loop point
    canvas.left()[500] = 0.5f;
    auto pcm = synth::master(canvas, {.kind = ClipKind::Effect, .loop = true});
    ASSERT_EQ(pcm.size(), 1000u);
    EXPECT_GT(pcm[100], pcm[500]) << "the folded tail lands at frame 100";
    EXPECT_LE(*std::max_element(pcm.begin(), pcm.end()), static_cast<int>(synth::kPeakCeiling * 32767) + 1);

    // Silence stays silence (no division by a zero loudness).
    synth::SynthCanvas quiet(500, 2, 0);
    auto zeros = synth::master(quiet, {.kind = ClipKind::Music});
    EXPECT_EQ(std::count(zeros.begin(), zeros.end(), 0), 1000);
}

TEST(ClipLibrary, HeadlessPlaybackNeverSynthesizes) {
    // The recorder only needs names and lengths: cold start stays cheap.
    std::atomic<int> made{0};
    auto clip = std::make_shared<AudioClip>("probe", 0.5, 1, false, ClipKind::Effect, [&](const AudioClip& c) {
        ++made;
        return std::vector<std::int16_t>(c.frameCount(), 0);
    });
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
    AudioService audio(AudioOutput::Recorder);
    VoiceId v = audio.device().start({clip, "effect", 1.0f, false, true});
    EXPECT_NE(v, kNoVoice);
    audio.update();
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(clip->synthesized());
    clip->pcm();
    clip->pcm();
    EXPECT_EQ(made, 1) << "made once, on first use";
}

TEST(ClipLibrary, WarmingOnWorkersMakesEveryClip) {
    ClipLibrary lib;
    std::atomic<int> made{0};
    for (int i = 0; i < 5; ++i)
        lib.add(std::make_shared<AudioClip>("c" + std::to_string(i), 0.1 * (i + 1), 1, false, ClipKind::Effect,
                                            [&](const AudioClip& c) {
                                                ++made;
                                                return std::vector<std::int16_t>(c.frameCount(), 1);
                                            }));
    lib.startWarming();
    lib.find("c2")->pcm();  // asked for while the workers run: made once all the same
    lib.finishWarming();
    EXPECT_EQ(made, 5);
    for (const auto& c : lib.all()) EXPECT_TRUE(c->synthesized()) << c->name();
}
