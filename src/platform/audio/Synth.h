#pragma once
// Synth: the small DSP kit the clip recipes are written with.
//
// Everything works on float sample buffers at 44.1 kHz (`kSampleRate`), in
// place and without allocation per sample. Recipes add partials, noise bursts
// and filtered sources into a `SynthCanvas`; mastering (ClipMastering.h) then
// turns the canvas into 16-bit PCM. The primitives favour cheap recursions
// (damped resonators, one-poles, biquads, a sine table) because the whole
// library is synthesized at start-up.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sr::synth {

inline constexpr int kSampleRate = 44100;  ///< frames per second of every clip
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

/// Frames in `seconds` of audio (rounded to the nearest frame).
inline std::size_t framesFor(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}
inline float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// [SECTION] Random numbers: a fixed-seed generator, independent of the game's
// seeded Random, so a clip sounds the same whatever `--seed` says.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}
    /// Seed derived from a clip name, so each clip has its own stable stream.
    static Rng forName(std::string_view name);

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1): white noise.
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    /// Integer in [0, n) (0 when n <= 0).
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(uniform() * static_cast<float>(n)); }
    bool chance(float p) { return uniform() < p; }

private:
    std::uint64_t state_;
};

// [SECTION] Filters.

/// One-pole low-pass (6 dB/octave); `highpass()` gives the complement.
class OnePole {
public:
    OnePole() = default;
    explicit OnePole(float cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(float cutoffHz) { a_ = 1.0f - std::exp(-kTwoPi * cutoffHz / kSampleRate); }
    float lowpass(float x) { z_ += a_ * (x - z_); return z_; }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

/// Second-order section (RBJ cookbook), transposed direct form II.
class Biquad {
public:
    static Biquad lowpass(float hz, float q = 0.7071f);
    static Biquad highpass(float hz, float q = 0.7071f);
    /// Band-pass with 0 dB gain at the centre.
    static Biquad bandpass(float hz, float q);
    static Biquad peaking(float hz, float q, float gainDb);

    /// Retunes a band-pass in place (keeps the state: sweeps stay smooth).
    void retuneBandpass(float hz, float q);
    void retuneLowpass(float hz, float q = 0.7071f);

    float process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// [SECTION] Oscillators.

/// sin(2π · phaseCycles), any phase, to about 1e-6: an odd polynomial after
/// folding into [−π/2, π/2]. Inline and branch-light: the recipes call it for
/// every sample of every swept tone.
inline float fastSin01(float phaseCycles) {
    // Nearest whole cycle by truncation (std::floor is a libm call on baseline x86-64).
    float shifted = phaseCycles + 0.5f;
    auto whole = static_cast<float>(static_cast<long long>(shifted) - (shifted < 0.0f ? 1 : 0));
    float t = phaseCycles - whole;                           // [-0.5, 0.5)
    float x = kTwoPi * t;                                    // [-π, π)
    if (x > 0.5f * kPi) x = kPi - x;
    else if (x < -0.5f * kPi) x = -kPi - x;
    float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}

/// Cheap white noise for bulk use (xorshift32), seeded from an Rng.
class FastNoise {
public:
    explicit FastNoise(Rng& rng) : state_(static_cast<std::uint32_t>(rng.next() | 1u)) {}
    /// Uniform in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t state_;
};

/// Band-limited sawtooth (PolyBLEP), for voiced sources (neigh, roar, bray).
class SawOsc {
public:
    /// Next sample at `hz`; output in about [-1, 1].
    float next(float hz);

private:
    float phase_ = 0.0f;
};

// [SECTION] Adding sounds into a buffer. Every writer clips its span to the
// buffer: a sound that would run past the end is cut there (the caller's
// mastering fades the clip's end).

/// Adds amp · e^(−t/tau) · sin(2π f t + phase) from frame `start`, until it
/// has decayed below −70 dB or `maxSeconds` passed. A damped two-pole
/// resonator: two multiplies a sample. `attackSeconds` > 0 ramps the onset in
/// (a soft mallet instead of a hard click).
void addDampedSine(float* out, std::size_t capacity, std::size_t start, float hz, float amp,
                   float tauSeconds, float attackSeconds = 0.0f, float phaseCycles = 0.0f,
                   float maxSeconds = 12.0f);

/// Adds a sine whose frequency glides exponentially from `hzFrom` to `hzTo`
/// over `glideSeconds`, with an attack and an exponential decay (tau).
void addSweptSine(float* out, std::size_t capacity, std::size_t start, float hzFrom, float hzTo,
                  float glideSeconds, float amp, float attackSeconds, float tauSeconds,
                  float lengthSeconds);

/// Adds white noise with an attack and exponential decay, shaped by a
/// band-pass at `hz` (q) or, with q <= 0, by a low-pass at `hz`.
void addNoiseBurst(float* out, std::size_t capacity, std::size_t start, Rng& rng, float amp,
                   float attackSeconds, float tauSeconds, float hz, float q,
                   float lengthSeconds);

// [SECTION] Space.

/// A small stereo reverb: four damped feedback combs and two all-passes per
/// channel (decorrelated lengths). Adds `wet` of the reverberated signal to
/// the buffers in place. Linear and time-invariant, so a looping clip can fold
/// its tail onto its head (see SynthCanvas).
struct ReverbSettings {
    float roomScale = 1.0f;     ///< 1 ≈ a 25–40 ms comb spread; larger = bigger space
    float decaySeconds = 1.5f;  ///< RT60 of the tail
    float dampingHz = 5000.0f;  ///< the tail darkens above this
    float wet = 0.25f;
    float preDelaySeconds = 0.01f;
    bool halfRate = false;      ///< compute the tail at 22.05 kHz: half the cost, for dark tails
};
void applyReverb(float* left, float* right, std::size_t frames, const ReverbSettings& settings);

// [SECTION] The canvas a recipe draws into.

/// Float buffers of one clip: `frames()` is the clip's own length; a looping
/// clip gets `tailFrames` more so that ringing notes and reverb may run past
/// the loop point; mastering folds that tail back onto the head, which makes
/// the loop seamless (exact for the linear parts of a recipe).
class SynthCanvas {
public:
    SynthCanvas(std::size_t frames, int channels, std::size_t tailFrames);

    std::size_t frames() const { return frames_; }
    std::size_t capacity() const { return capacity_; }
    int channels() const { return channels_; }
    float* channel(int index) { return index == 0 || channels_ == 1 ? left_.data() : right_.data(); }
    float* left() { return left_.data(); }
    /// The right channel; the left one for a mono canvas.
    float* right() { return channel(1); }

    /// Frame index at `seconds` (not clamped).
    static std::size_t at(double seconds) { return framesFor(seconds); }

private:
    std::size_t frames_;
    std::size_t capacity_;
    int channels_;
    std::vector<float> left_;
    std::vector<float> right_;
};

}  // namespace sr::synth
