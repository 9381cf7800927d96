// Synth's workings: the DSP kit the clip recipes use, in the order Synth.h
// declares it.
//
// Index:
//   [SECTION] random numbers  a clip's own generator, seeded from its name
//   [SECTION] filters         the biquads: low-pass, high-pass, band-pass, peaking
//   [SECTION] oscillators     the band-limited sawtooth
//   [SECTION] writers         damped and swept sines and noise bursts added into a buffer
//   [SECTION] reverb          the delay lines, the combs and all-passes, the stereo reverb
//   [SECTION] canvas          a clip's buffers
#include "platform/audio/Synth.h"

#include <algorithm>

namespace sr::synth {

// [SECTION] random numbers ------------------------------------------------------------

Rng Rng::forName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return Rng(h);
}

// [SECTION] filters -------------------------------------------------------------------

void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

namespace {
struct Rbj {
    float cosw, alpha;
    Rbj(float hz, float q) {
        // Keep the centre below Nyquist: sweeps may overshoot on high notes.
        float w = kTwoPi * std::clamp(hz, 10.0f, 0.45f * kSampleRate) / kSampleRate;
        cosw = std::cos(w);
        alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    }
};
}  // namespace

Biquad Biquad::lowpass(float hz, float q) {
    Biquad f;
    f.retuneLowpass(hz, q);
    return f;
}

void Biquad::retuneLowpass(float hz, float q) {
    Rbj r(hz, q);
    set((1 - r.cosw) / 2, 1 - r.cosw, (1 - r.cosw) / 2, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

Biquad Biquad::highpass(float hz, float q) {
    Rbj r(hz, q);
    Biquad f;
    f.set((1 + r.cosw) / 2, -(1 + r.cosw), (1 + r.cosw) / 2, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
    return f;
}

Biquad Biquad::bandpass(float hz, float q) {
    Biquad f;
    f.retuneBandpass(hz, q);
    return f;
}

void Biquad::retuneBandpass(float hz, float q) {
    Rbj r(hz, q);
    set(r.alpha, 0, -r.alpha, 1 + r.alpha, -2 * r.cosw, 1 - r.alpha);
}

Biquad Biquad::peaking(float hz, float q, float gainDb) {
    Rbj r(hz, q);
    float a = std::pow(10.0f, gainDb / 40.0f);
    Biquad f;
    f.set(1 + r.alpha * a, -2 * r.cosw, 1 - r.alpha * a, 1 + r.alpha / a, -2 * r.cosw, 1 - r.alpha / a);
    return f;
}

// [SECTION] oscillators ---------------------------------------------------------------

float SawOsc::next(float hz) {
    float dt = std::clamp(hz * (1.0f / kSampleRate), 1e-6f, 0.45f);
    float t = phase_;
    float v = 2.0f * t - 1.0f;
    if (t < dt) {
        float x = t / dt;
        v -= x + x - x * x - 1.0f;
    } else if (t > 1.0f - dt) {
        float x = (t - 1.0f) / dt;
        v -= x * x + x + x + 1.0f;
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return v;
}

// [SECTION] writers -------------------------------------------------------------------

namespace {
/// Frames from `start` that a sound of `seconds` may write into the buffer.
std::size_t span(std::size_t capacity, std::size_t start, float seconds) {
    if (start >= capacity) return 0;
    return std::min(capacity - start, framesFor(seconds));
}
/// 1, falling linearly to 0 over the last quarter of a sound of n frames:
/// a sound cut at its length ends softly, not on a click.
float endFade(std::size_t i, std::size_t n) {
    const std::size_t from = n - n / 4;
    return i < from ? 1.0f : static_cast<float>(n - i) / static_cast<float>(n - from);
}
}  // namespace

void addDampedSine(float* out, std::size_t capacity, std::size_t start, float hz, float amp,
                   float tauSeconds, float attackSeconds, float phaseCycles, float maxSeconds) {
    if (hz <= 0.0f || hz >= 0.49f * kSampleRate || tauSeconds <= 0.0f) return;
    // −70 dB is reached after tau · ln(10^3.5) ≈ 8.06 tau.
    const std::size_t n = span(capacity, start, std::min(maxSeconds, tauSeconds * 8.06f));
    if (n == 0) return;
    // y[i] = amp · r^i · sin(w i + ph). Every fourth sample of it follows the
    // same kind of recursion with w and r taken four steps at a time, so four
    // interleaved lanes run independently: the compiler vectorizes them and
    // the CPU is not held up by one long dependency chain.
    constexpr int kLanes = 4;
    const double w = kTwoPi * static_cast<double>(hz) / kSampleRate;
    const double r = std::exp(-1.0 / (static_cast<double>(tauSeconds) * kSampleRate));
    const double ph = kTwoPi * static_cast<double>(phaseCycles);
    const double r4 = std::pow(r, kLanes);
    const double c1 = 2.0 * r4 * std::cos(kLanes * w);
    const double c2 = -r4 * r4;
    double y1[kLanes], y2[kLanes];  // lane k: samples k + 4j; y1 = current, y2 = four before
    for (int k = 0; k < kLanes; ++k) {
        y1[k] = amp * std::pow(r, k) * std::sin(w * k + ph);
        y2[k] = amp * std::pow(r, k - kLanes) * std::sin(w * (k - kLanes) + ph);
    }
    // The envelope: a raised-cosine onset (a soft mallet rather than a click),
    // and, when maxSeconds cuts the sound short, a fade over its last quarter
    // instead of stopping on a still audible sample.
    const std::size_t attack = std::min(n, framesFor(attackSeconds));
    const bool truncated = framesFor(maxSeconds) < framesFor(tauSeconds * 8.06f);
    const std::size_t fadeFrom = truncated ? std::max(attack, n - n / 4) : n;
    auto gain = [&](std::size_t i) {
        if (i < attack) return 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(attack));
        if (i >= fadeFrom) return static_cast<float>(n - i) / static_cast<float>(n - fadeFrom);
        return 1.0f;
    };
    float* o = out + start;
    std::size_t i = 0;
    auto step = [&](bool shaped) {
        for (int k = 0; k < kLanes; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            if (at < n) o[at] += static_cast<float>(y1[k]) * (shaped ? gain(at) : 1.0f);
            double y = c1 * y1[k] + c2 * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
        }
        i += kLanes;
    };
    while (i < attack) step(true);
    while (i + kLanes <= fadeFrom) {  // the plain middle: no envelope, no bounds checks
        for (int k = 0; k < kLanes; ++k) {
            o[i + static_cast<std::size_t>(k)] += static_cast<float>(y1[k]);
            double y = c1 * y1[k] + c2 * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
        }
        i += kLanes;
    }
    while (i < n) step(true);
}

void addSweptSine(float* out, std::size_t capacity, std::size_t start, float hzFrom, float hzTo,
                  float glideSeconds, float amp, float attackSeconds, float tauSeconds,
                  float lengthSeconds) {
    const std::size_t n = span(capacity, start, lengthSeconds);
    if (n == 0 || hzFrom <= 0.0f || hzTo <= 0.0f) return;
    // A phasor turned by a small rotation each sample; the rotation (the
    // frequency) is re-aimed every block of 32 samples, where the glide has
    // barely moved. Amplitude decay is folded into the rotation.
    constexpr std::size_t kBlock = 32;
    const std::size_t glide = std::max<std::size_t>(1, framesFor(glideSeconds));
    const double ratio = std::pow(static_cast<double>(hzTo) / hzFrom, 1.0 / static_cast<double>(glide));
    const std::size_t attack = framesFor(attackSeconds);
    const double decay = tauSeconds > 0 ? std::exp(-1.0 / (static_cast<double>(tauSeconds) * kSampleRate)) : 1.0;
    double re = amp, im = 0.0;  // the phasor: im is the output
    float* o = out + start;
    for (std::size_t b = 0; b < n; b += kBlock) {
        // Frequency at the middle of the block.
        const double mid = static_cast<double>(std::min(b + kBlock / 2, glide));
        const double hz = hzFrom * std::pow(ratio, mid);
        const double w = kTwoPi * hz / kSampleRate;
        const double cw = std::cos(w), sw = std::sin(w);
        const std::size_t end = std::min(n, b + kBlock);
        for (std::size_t i = b; i < end; ++i) {
            float g = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : endFade(i, n);
            o[i] += static_cast<float>(im) * g;
            const double k = i >= attack ? decay : 1.0;
            const double nr = (re * cw - im * sw) * k;
            im = (im * cw + re * sw) * k;
            re = nr;
        }
    }
}

void addNoiseBurst(float* out, std::size_t capacity, std::size_t start, Rng& rng, float amp,
                   float attackSeconds, float tauSeconds, float hz, float q, float lengthSeconds) {
    std::size_t n = span(capacity, start, lengthSeconds);
    if (n == 0) return;
    Biquad filter = q > 0.0f ? Biquad::bandpass(hz, q) : Biquad::lowpass(hz);
    FastNoise noise(rng);
    const std::size_t attack = framesFor(attackSeconds);
    const float decay = tauSeconds > 0 ? std::exp(-1.0f / (tauSeconds * kSampleRate)) : 1.0f;
    float env = amp;
    float* o = out + start;
    for (std::size_t i = 0; i < n; ++i) {
        float g = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : endFade(i, n);
        o[i] += filter.process(noise.next()) * env * g;
        if (i >= attack) env *= decay;
    }
}

// [SECTION] reverb --------------------------------------------------------------------

namespace {

/// A delay line worked on in spans that never cross its wrap point, so every
/// inner loop is over plain arrays (and the all-passes vectorize).
class DelayLine {
public:
    explicit DelayLine(std::size_t length) : buffer_(std::max<std::size_t>(1, length), 0.0f) {}
    /// Frames from the current position to the wrap.
    std::size_t room() const { return buffer_.size() - pos_; }
    float* here() { return buffer_.data() + pos_; }
    void advance(std::size_t frames) {
        pos_ += frames;
        if (pos_ == buffer_.size()) pos_ = 0;
    }

private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

/// The reverb proper, at `rate` frames per second: a pre-delay, four
/// parallel damped combs on the mono send (the costly part, shared by both
/// sides), then a pair of all-passes per side, of different lengths, which
/// spreads it. Works on blocks of up to kBlock frames.
class ReverbCore {
public:
    static constexpr std::size_t kBlock = 256;

    ReverbCore(const ReverbSettings& s, int rate)
        : pre_(std::max<std::size_t>(1, static_cast<std::size_t>(s.preDelaySeconds * static_cast<float>(rate)))),
          left_{DelayLine(scaled(556, rate)), DelayLine(scaled(341, rate))},
          right_{DelayLine(scaled(579, rate)), DelayLine(scaled(364, rate))},
          damping_(1.0f - std::exp(-kTwoPi * s.dampingHz / static_cast<float>(rate))) {
        static constexpr std::size_t kCombs[kCombCount] = {1116, 1277, 1422, 1557};
        for (std::size_t k = 0; k < kCombCount; ++k) {
            auto frames = static_cast<std::size_t>(static_cast<float>(scaled(kCombs[k], rate)) * s.roomScale);
            combs_.emplace_back(frames);
            // Feedback for a 60 dB fall over decaySeconds.
            float seconds = static_cast<float>(frames) / static_cast<float>(rate);
            feedback_[k] = std::pow(10.0f, -3.0f * seconds / std::max(0.05f, s.decaySeconds));
        }
    }

    /// `n` (≤ kBlock) frames of send in; both sides' tails out.
    void process(const float* send, float* left, float* right, std::size_t n) {
        float delayed[kBlock], tail[kBlock];
        delay(pre_, send, delayed, n);
        combs(delayed, tail, n);
        std::copy(tail, tail + n, left);
        std::copy(tail, tail + n, right);
        for (DelayLine& line : left_) allpass(line, left, n);
        for (DelayLine& line : right_) allpass(line, right, n);
    }

private:
    static constexpr std::size_t kCombCount = 4;

    /// Delay lengths are tuned at 44.1 kHz; keep their durations at `rate`.
    static std::size_t scaled(std::size_t frames, int rate) {
        return std::max<std::size_t>(1, frames * static_cast<std::size_t>(rate) / kSampleRate);
    }

    static void delay(DelayLine& line, const float* in, float* out, std::size_t n) {
        for (std::size_t done = 0; done < n;) {
            const std::size_t span = std::min(n - done, line.room());
            float* d = line.here();
            for (std::size_t j = 0; j < span; ++j) {
                out[done + j] = d[j];
                d[j] = in[done + j];
            }
            line.advance(span);
            done += span;
        }
    }

    /// The four combs side by side: their damping filters are four
    /// independent chains, which the CPU overlaps.
    void combs(const float* in, float* tail, std::size_t n) {
        for (std::size_t done = 0; done < n;) {
            std::size_t span = n - done;
            for (const DelayLine& c : combs_) span = std::min(span, c.room());
            float* d0 = combs_[0].here();
            float* d1 = combs_[1].here();
            float* d2 = combs_[2].here();
            float* d3 = combs_[3].here();
            float z0 = z_[0], z1 = z_[1], z2 = z_[2], z3 = z_[3];
            const float a = damping_;
            const float g0 = feedback_[0], g1 = feedback_[1], g2 = feedback_[2], g3 = feedback_[3];
            for (std::size_t j = 0; j < span; ++j) {
                const float x = in[done + j];
                const float y0 = d0[j], y1 = d1[j], y2 = d2[j], y3 = d3[j];
                z0 += a * (y0 - z0);
                z1 += a * (y1 - z1);
                z2 += a * (y2 - z2);
                z3 += a * (y3 - z3);
                d0[j] = x + g0 * z0;
                d1[j] = x + g1 * z1;
                d2[j] = x + g2 * z2;
                d3[j] = x + g3 * z3;
                tail[done + j] = 0.25f * (y0 + y1 + y2 + y3);
            }
            z_[0] = z0;
            z_[1] = z1;
            z_[2] = z2;
            z_[3] = z3;
            for (DelayLine& c : combs_) c.advance(span);
            done += span;
        }
    }

    static void allpass(DelayLine& line, float* io, std::size_t n) {
        for (std::size_t done = 0; done < n;) {
            const std::size_t span = std::min(n - done, line.room());
            float* d = line.here();
            float* x = io + done;
            for (std::size_t j = 0; j < span; ++j) {
                const float b = d[j];
                d[j] = x[j] + b * 0.5f;
                x[j] = b - x[j];
            }
            line.advance(span);
            done += span;
        }
    }

    DelayLine pre_;
    std::vector<DelayLine> combs_;
    DelayLine left_[2];
    DelayLine right_[2];
    float feedback_[kCombCount] = {};
    float z_[kCombCount] = {};
    float damping_;
};

}  // namespace

void applyReverb(float* left, float* right, std::size_t frames, const ReverbSettings& settings) {
    const bool stereo = left != right;
    // The combs' input is scaled down: their summed gain is about 1 / (1 − g).
    const float inputGain = 0.2f;
    const float wet = settings.wet;
    const std::size_t step = settings.halfRate ? 2 : 1;
    ReverbCore core(settings, kSampleRate / static_cast<int>(step));
    constexpr std::size_t kBlock = ReverbCore::kBlock;
    float send[kBlock], tailL[kBlock], tailR[kBlock];
    float prevL = 0.0f, prevR = 0.0f;
    // Half rate: the tail is dark anyway, so it is computed on every other
    // frame (the send averaged over the pair) and interpolated back up.
    for (std::size_t start = 0; start + step <= frames; start += kBlock * step) {
        const std::size_t n = std::min(kBlock, (frames - start) / step);
        for (std::size_t j = 0; j < n; ++j) {
            float sum = 0.0f;
            for (std::size_t k = 0; k < step; ++k) {
                const std::size_t i = start + j * step + k;
                sum += stereo ? 0.5f * (left[i] + right[i]) : left[i];
            }
            send[j] = sum * inputGain / static_cast<float>(step);
        }
        core.process(send, tailL, tailR, n);
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t i = start + j * step;
            if (step == 1) {
                left[i] += tailL[j] * wet;
                if (stereo) right[i] += tailR[j] * wet;
                continue;
            }
            left[i] += 0.5f * (prevL + tailL[j]) * wet;
            left[i + 1] += tailL[j] * wet;
            if (stereo) {
                right[i] += 0.5f * (prevR + tailR[j]) * wet;
                right[i + 1] += tailR[j] * wet;
            }
            prevL = tailL[j];
            prevR = tailR[j];
        }
    }
}

// [SECTION] canvas --------------------------------------------------------------------

SynthCanvas::SynthCanvas(std::size_t frames, int channels, std::size_t tailFrames)
    : frames_(frames), capacity_(frames + tailFrames), channels_(channels == 2 ? 2 : 1),
      left_(capacity_, 0.0f) {
    if (channels_ == 2) right_.assign(capacity_, 0.0f);
}

}  // namespace sr::synth
