#include "platform/audio/ClipMastering.h"

#include <algorithm>
#include <cmath>

namespace sr::synth {

float targetLoudnessDb(ClipKind kind) {
    switch (kind) {
        case ClipKind::Interface: return -23.0f;
        case ClipKind::Effect: return -17.0f;
        case ClipKind::Creature: return -18.0f;
        case ClipKind::Footsteps: return -22.0f;
        case ClipKind::Music: return -23.0f;
        case ClipKind::Ambience: return -31.0f;
    }
    return -20.0f;
}

namespace {

bool measuresWholeClip(ClipKind kind) { return kind == ClipKind::Music || kind == ClipKind::Ambience; }

constexpr std::size_t kLanes = 4;

/// Runs the weighting filter over one channel in kLanes lanes side by side,
/// each lane k > 0 first settled over the end of lane k − 1, and hands every
/// filtered sample to `take(lane, frame, y)` (the tail after the last full
/// lane belongs to the last lane). Needs frames / kLanes > settle.
template <class Take>
void filterInLanes(const float* ch, std::size_t frames, std::size_t settle, Take take) {
    const std::size_t lane = frames / kLanes;
    Biquad w[kLanes];
    for (std::size_t k = 0; k < kLanes; ++k) w[k] = Biquad::highpass(100.0f, 0.5f);
    for (std::size_t j = 0; j < settle; ++j)
        for (std::size_t k = 1; k < kLanes; ++k) w[k].process(ch[k * lane - settle + j]);
    for (std::size_t j = 0; j < lane; ++j)
        for (std::size_t k = 0; k < kLanes; ++k) take(k, k * lane + j, w[k].process(ch[k * lane + j]));
    for (std::size_t i = kLanes * lane; i < frames; ++i) take(kLanes - 1, i, w[kLanes - 1].process(ch[i]));
}

/// Weighted power of every frame (both channels averaged). The weighting
/// filter is a chain of dependent operations per sample, so the clip is cut
/// into four lanes run side by side (independent chains the CPU overlaps);
/// each lane starts 50 ms early so its filter has settled when its own part
/// begins.
std::vector<float> weightedPower(const std::vector<const float*>& channels, std::size_t frames) {
    std::vector<float> power(frames, 0.0f);
    const float perChannel = 1.0f / static_cast<float>(channels.size());
    const std::size_t settle = framesFor(0.05);
    const std::size_t lane = frames / kLanes;
    for (const float* ch : channels) {
        if (lane <= settle) {
            Biquad w = Biquad::highpass(100.0f, 0.5f);
            for (std::size_t i = 0; i < frames; ++i) {
                float y = w.process(ch[i]);
                power[i] += y * y * perChannel;
            }
            continue;
        }
        filterInLanes(ch, frames, settle, [&](std::size_t, std::size_t i, float y) { power[i] += y * y * perChannel; });
    }
    return power;
}

/// The mean of weightedPower() without storing it (long clips: no extra
/// pass over memory). Same lanes, summed as they go.
double meanWeightedPower(const std::vector<const float*>& channels, std::size_t frames) {
    const std::size_t settle = framesFor(0.05);
    const std::size_t lane = frames / kLanes;
    if (lane <= settle) {
        const std::vector<float> power = weightedPower(channels, frames);
        double sum = 0.0;
        for (float p : power) sum += p;
        return sum / static_cast<double>(frames);
    }
    double total = 0.0;
    for (const float* ch : channels) {
        double sums[kLanes] = {};
        filterInLanes(ch, frames, settle, [&](std::size_t k, std::size_t, float y) { sums[k] += y * y; });
        for (double v : sums) total += v;
    }
    return total / static_cast<double>(frames * channels.size());
}

/// Loudness of planar channels (see the header), in dBFS.
float loudnessDb(const std::vector<const float*>& channels, std::size_t frames, ClipKind kind) {
    if (frames == 0 || channels.empty()) return -120.0f;
    double best = 0.0;
    if (measuresWholeClip(kind)) {
        best = meanWeightedPower(channels, frames);
    } else {
        const std::vector<float> power = weightedPower(channels, frames);
        // The loudest 50 ms: a sliding sum.
        const std::size_t window = std::min(frames, framesFor(0.05));
        double sum = 0.0;
        for (std::size_t i = 0; i < window; ++i) sum += power[i];
        best = sum;
        for (std::size_t i = window; i < frames; ++i) {
            sum += power[i] - power[i - window];
            best = std::max(best, sum);
        }
        best /= static_cast<double>(window);
    }
    return best > 1e-12 ? static_cast<float>(10.0 * std::log10(best)) : -120.0f;
}

/// Round to the nearest 16-bit value (no libm call per sample).
std::int16_t toPcm(float v) {
    v = std::min(std::max(v, -32767.0f), 32767.0f);
    return static_cast<std::int16_t>(static_cast<int>(v + std::copysign(0.5f, v)));
}

void foldTail(SynthCanvas& canvas) {
    const std::size_t n = canvas.frames();
    if (n == 0) return;
    for (int c = 0; c < canvas.channels(); ++c) {
        float* x = canvas.channel(c);
        // Wrap the tail onto the head, one loop length at a time.
        for (std::size_t from = n; from < canvas.capacity(); from += n) {
            const std::size_t len = std::min(n, canvas.capacity() - from);
            for (std::size_t i = 0; i < len; ++i) x[i] += x[from + i];
        }
    }
}

void removeDc(float* x, std::size_t n) {
    if (n == 0) return;
    // Four partial sums: independent chains the CPU can overlap.
    double sums[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) sums[k] += x[i + static_cast<std::size_t>(k)];
    for (; i < n; ++i) sums[0] += x[i];
    const float mean = static_cast<float>((sums[0] + sums[1] + sums[2] + sums[3]) / static_cast<double>(n));
    for (std::size_t j = 0; j < n; ++j) x[j] -= mean;
}

float peakOf(const float* x, std::size_t n) {
    float peaks[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) peaks[k] = std::max(peaks[k], std::fabs(x[i + static_cast<std::size_t>(k)]));
    for (; i < n; ++i) peaks[0] = std::max(peaks[0], std::fabs(x[i]));
    return std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3]));
}

void fadeEnds(float* x, std::size_t n, const MasteringSpec& spec) {
    const std::size_t fadeIn = std::min(n / 5, framesFor(spec.fadeInSeconds));
    const std::size_t fadeOut = std::min(n / 5, framesFor(spec.fadeOutSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i)
        x[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fadeIn));
    for (std::size_t i = 0; i < fadeOut; ++i)
        x[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fadeOut));
}

}  // namespace

std::vector<std::int16_t> master(SynthCanvas& canvas, const MasteringSpec& spec) {
    const std::size_t n = canvas.frames();
    const int channels = canvas.channels();
    if (spec.loop) foldTail(canvas);
    std::vector<const float*> planes;
    for (int c = 0; c < channels; ++c) {
        removeDc(canvas.channel(c), n);
        if (!spec.loop) fadeEnds(canvas.channel(c), n, spec);
        planes.push_back(canvas.channel(c));
    }

    float peak = 0.0f;
    for (const float* p : planes) peak = std::max(peak, peakOf(p, n));
    float gain = 0.0f;
    if (peak > 1e-9f) {
        float loud = loudnessDb(planes, n, spec.kind);
        gain = dbToGain(targetLoudnessDb(spec.kind) + spec.trimDb - loud);
        gain = std::min(gain, kPeakCeiling / peak);
    }

    std::vector<std::int16_t> pcm(n * static_cast<std::size_t>(channels));
    const float scale = gain * 32767.0f;
    if (channels == 2) {
        const float* l = planes[0];
        const float* r = planes[1];
        for (std::size_t i = 0; i < n; ++i) {
            pcm[2 * i] = toPcm(l[i] * scale);
            pcm[2 * i + 1] = toPcm(r[i] * scale);
        }
    } else {
        const float* m = planes[0];
        for (std::size_t i = 0; i < n; ++i) pcm[i] = toPcm(m[i] * scale);
    }
    return pcm;
}

ClipLevels measureLevels(const std::vector<std::int16_t>& pcm, int channels, ClipKind kind) {
    ClipLevels levels;
    const auto stride = static_cast<std::size_t>(channels == 2 ? 2 : 1);
    const std::size_t frames = pcm.size() / stride;
    if (frames == 0) return levels;
    std::vector<std::vector<float>> planes(stride, std::vector<float>(frames));
    for (std::size_t c = 0; c < stride; ++c) {
        double sum = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            float v = static_cast<float>(pcm[i * stride + c]) / 32767.0f;
            planes[c][i] = v;
            sum += v;
            levels.peak = std::max(levels.peak, std::fabs(v));
        }
        levels.dcOffset = std::max(levels.dcOffset, static_cast<float>(std::fabs(sum / static_cast<double>(frames))));
    }
    std::vector<const float*> ptrs;
    for (auto& p : planes) ptrs.push_back(p.data());
    levels.loudnessDb = loudnessDb(ptrs, frames, kind);
    return levels;
}

}  // namespace sr::synth
