#pragma once
// ClipMastering: turns a recipe's float canvas into the clip's 16-bit PCM.
//
// In order: a looping clip folds the tail that rang past its loop point back
// onto its head (a seamless loop); the DC offset is removed; a one-shot gets
// short raised-cosine fades at both ends (no clicks); the clip is brought to
// its kind's loudness, with the peak kept below −1 dBFS (no clipping); then
// the samples are rounded to 16 bits.
//
// Loudness here is a simple, repeatable measure: RMS after a 100 Hz high-pass
// (bass counts less, as it does for the ear), taken over the whole clip for
// music and ambience and over the loudest 50 ms window for everything else.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace sr::synth {

inline constexpr float kPeakCeiling = 0.891f;  ///< −1 dBFS: the highest peak a clip may have

struct MasteringSpec {
    ClipKind kind = ClipKind::Effect;
    bool loop = false;
    float trimDb = 0.0f;               ///< this clip sits this much above/below its kind
    float fadeInSeconds = 0.002f;      ///< one-shots only
    float fadeOutSeconds = 0.03f;      ///< one-shots only (at most a fifth of the clip)
};

/// The loudness each kind is normalized to (dBFS, measured as described above).
float targetLoudnessDb(ClipKind kind);

/// Masters the canvas (consumed) into interleaved 16-bit samples of
/// canvas.frames() × canvas.channels().
std::vector<std::int16_t> master(SynthCanvas& canvas, const MasteringSpec& spec);

/// Measurements of finished PCM, for tests and the docs' level table.
struct ClipLevels {
    float peak = 0.0f;         ///< highest |sample|, 1 = full scale
    float loudnessDb = -120.0f;///< as normalized: kind's window
    float dcOffset = 0.0f;     ///< largest |mean| of a channel, 1 = full scale
};
ClipLevels measureLevels(const std::vector<std::int16_t>& pcm, int channels, ClipKind kind);

}  // namespace sr::synth
