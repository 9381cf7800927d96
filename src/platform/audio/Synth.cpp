#include "platform/audio/Synth.h"

#include <algorithm>

namespace sr::synth {

Rng Rng::forName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return Rng(h);
}

// --- filters ------------------------------------------------------------------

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

// --- oscillators ----------------------------------------------------------------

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

// --- writers ----------------------------------------------------------------------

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

// --- reverb -----------------------------------------------------------------------

namespace {

class Comb {
public:
    Comb(std::size_t length, float feedback, float dampingA)
        : buffer_(std::max<std::size_t>(1, length), 0.0f), feedback_(feedback), a_(dampingA) {}
    float process(float x) {
        float y = buffer_[pos_];
        z_ += a_ * (y - z_);
        buffer_[pos_] = x + z_ * feedback_;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return y;
    }

private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
    float feedback_, a_, z_ = 0.0f;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : buffer_(std::max<std::size_t>(1, length), 0.0f) {}
    float process(float x) {
        float b = buffer_[pos_];
        float y = b - x;
        buffer_[pos_] = x + b * 0.5f;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return y;
    }

private:
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

/// The reverb proper, at `rate` frames per second: four parallel damped
/// combs on the mono send (the costly part, shared by both sides), then a
/// pair of all-passes per side, of different lengths, which spreads it.
class ReverbCore {
public:
    ReverbCore(const ReverbSettings& s, int rate)
        : l1_(scaled(556, rate)), l2_(scaled(341, rate)), r1_(scaled(579, rate)), r2_(scaled(364, rate)),
          pre_(std::max<std::size_t>(1, static_cast<std::size_t>(s.preDelaySeconds * static_cast<float>(rate))), 0.0f) {
        static constexpr std::size_t kCombs[] = {1116, 1277, 1422, 1557};
        float a = 1.0f - std::exp(-kTwoPi * s.dampingHz / static_cast<float>(rate));
        for (std::size_t len : kCombs) {
            auto frames = static_cast<std::size_t>(static_cast<float>(scaled(len, rate)) * s.roomScale);
            // Feedback for a 60 dB fall over decaySeconds.
            float seconds = static_cast<float>(frames) / static_cast<float>(rate);
            float g = std::pow(10.0f, -3.0f * seconds / std::max(0.05f, s.decaySeconds));
            combs_.emplace_back(frames, g, a);
        }
    }
    /// One frame of the send in; the two sides' tails out.
    void process(float send, float& left, float& right) {
        float in = pre_[prePos_];
        pre_[prePos_] = send;
        if (++prePos_ == pre_.size()) prePos_ = 0;
        float tail = 0.25f * (combs_[0].process(in) + combs_[1].process(in) + combs_[2].process(in) +
                              combs_[3].process(in));
        left = l2_.process(l1_.process(tail));
        right = r2_.process(r1_.process(tail));
    }

private:
    /// Delay lengths are tuned at 44.1 kHz; keep their durations at `rate`.
    static std::size_t scaled(std::size_t frames, int rate) {
        return std::max<std::size_t>(1, frames * static_cast<std::size_t>(rate) / kSampleRate);
    }
    std::vector<Comb> combs_;
    Allpass l1_, l2_, r1_, r2_;
    std::vector<float> pre_;
    std::size_t prePos_ = 0;
};

}  // namespace

void applyReverb(float* left, float* right, std::size_t frames, const ReverbSettings& settings) {
    const bool stereo = left != right;
    // The combs' input is scaled down: their summed gain is about 1 / (1 − g).
    const float inputGain = 0.2f;
    auto send = [&](std::size_t i) { return (stereo ? 0.5f * (left[i] + right[i]) : left[i]) * inputGain; };
    const float wet = settings.wet;
    if (!settings.halfRate) {
        ReverbCore core(settings, kSampleRate);
        for (std::size_t i = 0; i < frames; ++i) {
            float tl, tr;
            core.process(send(i), tl, tr);
            left[i] += tl * wet;
            if (stereo) right[i] += tr * wet;
        }
        return;
    }
    // Half rate: the tail is dark anyway, so compute it on every other frame
    // (the send averaged over the pair) and interpolate back up.
    ReverbCore core(settings, kSampleRate / 2);
    float prevL = 0.0f, prevR = 0.0f;
    for (std::size_t i = 0; i + 1 < frames; i += 2) {
        float tl, tr;
        core.process(0.5f * (send(i) + send(i + 1)), tl, tr);
        left[i] += 0.5f * (prevL + tl) * wet;
        left[i + 1] += tl * wet;
        if (stereo) {
            right[i] += 0.5f * (prevR + tr) * wet;
            right[i + 1] += tr * wet;
        }
        prevL = tl;
        prevR = tr;
    }
}

// --- canvas -----------------------------------------------------------------------

SynthCanvas::SynthCanvas(std::size_t frames, int channels, std::size_t tailFrames)
    : frames_(frames), capacity_(frames + tailFrames), channels_(channels == 2 ? 2 : 1),
      left_(capacity_, 0.0f) {
    if (channels_ == 2) right_.assign(capacity_, 0.0f);
}

}  // namespace sr::synth
