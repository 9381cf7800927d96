// Weapons and impacts: the gunshot and its slow-motion twin, the empty click,
// the bow's draw creak and release twang, the arrow's flight and impacts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/ClipRecipes.h"

namespace sr::synth {

namespace {

/// Adds a delayed, darker copy of what the buffer holds now: an echo off a
/// distant slope.
void addEcho(float* x, std::size_t n, double delaySeconds, float gain, float lowpassHz) {
    const std::size_t d = SynthCanvas::at(delaySeconds);
    if (d >= n) return;
    std::vector<float> dry(x, x + (n - d));
    Biquad dark = Biquad::lowpass(lowpassHz);
    for (std::size_t i = 0; i < dry.size(); ++i) x[i + d] += dark.process(dry[i]) * gain;
}

/// Noise through a low-pass whose cutoff glides from `hzFrom` to `hzTo`:
/// the falling brightness of a blast.
void addSweptLowpassNoise(float* x, std::size_t n, std::size_t start, Rng& rng, float amp,
                          float attackSeconds, float tauSeconds, float hzFrom, float hzTo,
                          float seconds) {
    if (start >= n) return;
    const std::size_t len = std::min(n - start, framesFor(seconds));
    const std::size_t attack = std::max<std::size_t>(1, framesFor(attackSeconds));
    const float decay = std::exp(-1.0f / (tauSeconds * kSampleRate));
    Biquad f = Biquad::lowpass(hzFrom);
    float env = amp;
    for (std::size_t i = 0; i < len; ++i) {
        if (i % 32 == 0) {
            float t = static_cast<float>(i) / static_cast<float>(len);
            f.retuneLowpass(hzFrom * std::pow(hzTo / hzFrom, t));
        }
        float g = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        x[start + i] += f.process(rng.bipolar()) * env * g;
        if (i >= attack) env *= decay;
    }
}

}  // namespace

void renderGunshot(SynthCanvas& c, Rng& rng) {
    // Crack (supersonic snap), blast (muzzle gas), boom (the chest thump),
    // then the open savanna answers with two far echoes and a short tail.
    float* x = c.left();
    const std::size_t n = c.capacity();
    addNoiseBurst(x, n, 0, rng, 1.0f, 0.0001f, 0.004f, 2600.0f, 0.6f, 0.03f);
    addNoiseBurst(x, n, 0, rng, 0.8f, 0.0002f, 0.012f, 6500.0f, 0.0f, 0.09f);
    addSweptLowpassNoise(x, n, 0, rng, 0.75f, 0.001f, 0.07f, 2200.0f, 500.0f, 0.5f);
    addSweptSine(x, n, 0, 150.0f, 48.0f, 0.15f, 0.9f, 0.0015f, 0.11f, 0.8f);
    addEcho(x, n, 0.21, 0.22f, 1400.0f);
    addEcho(x, n, 0.47, 0.1f, 900.0f);
    applyReverb(x, x, n, {.roomScale = 1.3f, .decaySeconds = 1.1f, .dampingHz = 3000.0f, .wet = 0.16f, .halfRate = true});
}

void renderShootSlow(SynthCanvas& c, Rng& rng) {
    // The same shot heard at a quarter speed: everything lower and longer,
    // a slow bloom of blast, a sub boom that rolls, and a wide hall tail for
    // the bullet's flight.
    float* x = c.left();
    const std::size_t n = c.capacity();
    addSweptLowpassNoise(x, n, 0, rng, 0.9f, 0.008f, 0.22f, 2600.0f, 220.0f, 1.4f);
    addSweptLowpassNoise(x, n, 0, rng, 0.6f, 0.025f, 0.5f, 500.0f, 120.0f, 2.2f);
    addSweptSine(x, n, 0, 72.0f, 27.0f, 1.3f, 1.0f, 0.015f, 0.75f, 3.2f);
    addSweptSine(x, n, 0, 144.0f, 55.0f, 1.0f, 0.3f, 0.012f, 0.4f, 2.0f);
    // The bullet leaving: a low, swelling rush under the boom.
    Biquad rush = Biquad::bandpass(320.0f, 1.4f);
    const std::size_t from = SynthCanvas::at(0.15), to = std::min(n, SynthCanvas::at(2.4));
    for (std::size_t i = from; i < to; ++i) {
        float t = static_cast<float>(i - from) / static_cast<float>(to - from);
        if (i % 64 == 0) rush.retuneBandpass(320.0f - 160.0f * t, 1.4f);
        float env = std::sin(kPi * t);
        x[i] += rush.process(rng.bipolar()) * 0.22f * env * env;
    }
    applyReverb(x, x, n, {.roomScale = 2.4f, .decaySeconds = 3.2f, .dampingHz = 1600.0f, .wet = 0.5f,
                          .preDelaySeconds = 0.045f, .halfRate = true});
}

void renderBloodHit(SynthCanvas& c, Rng& rng) {
    // A dull, heavy thud into flesh: a falling low sine, a muffled body of
    // noise and a short wet smack.
    float* x = c.left();
    const std::size_t n = c.capacity();
    addSweptSine(x, n, 0, 115.0f, 46.0f, 0.09f, 0.95f, 0.002f, 0.075f, 0.4f);
    addDampedSine(x, n, 0, 62.0f, 0.4f, 0.09f, 0.003f);
    addNoiseBurst(x, n, 0, rng, 0.7f, 0.001f, 0.03f, 650.0f, 0.0f, 0.25f);
    addNoiseBurst(x, n, SynthCanvas::at(0.012), rng, 0.3f, 0.004f, 0.045f, 1150.0f, 1.6f, 0.2f);
}

void renderArrowThrow(SynthCanvas& c, Rng& rng) {
    // A whoosh passing by: band-limited air whose centre falls as the arrow
    // goes away (a little Doppler), swelling and fading.
    float* x = c.left();
    const std::size_t n = c.frames();
    Biquad air = Biquad::bandpass(2600.0f, 1.8f);
    Biquad body = Biquad::lowpass(700.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        if (i % 32 == 0) air.retuneBandpass(2600.0f * std::pow(0.33f, t), 1.8f);
        float env = std::sin(kPi * std::pow(t, 0.6f));
        env *= env;
        float noise = rng.bipolar();
        x[i] += (air.process(noise) * 0.9f + body.process(noise) * 0.25f) * env;
    }
}

void renderGunEmpty(SynthCanvas& c, Rng& rng) {
    // The hammer falls on nothing: a dry, small metal click and its echo of
    // a click as the trigger resets.
    float* x = c.left();
    const std::size_t n = c.capacity();
    addNoiseBurst(x, n, 0, rng, 0.8f, 0.0001f, 0.0008f, 5000.0f, 1.0f, 0.01f);
    addDampedSine(x, n, 0, 2300.0f, 0.45f, 0.004f, 0.0001f);
    addDampedSine(x, n, 0, 4100.0f, 0.25f, 0.0025f, 0.0001f, 0.3f);
    addDampedSine(x, n, 0, 1200.0f, 0.2f, 0.006f, 0.0002f);
    const std::size_t reset = SynthCanvas::at(0.028);
    addNoiseBurst(x, n, reset, rng, 0.35f, 0.0001f, 0.0008f, 4200.0f, 1.0f, 0.01f);
    addDampedSine(x, n, reset, 1700.0f, 0.2f, 0.004f, 0.0001f);
}

void renderBowDraw(SynthCanvas& c, Rng& rng) {
    // Wood under growing tension creaks by stick-slip: a train of small
    // snaps, faster as the bow bends, each ringing the limb's resonances.
    float* x = c.left();
    const std::size_t n = c.frames();
    std::vector<float> snaps(n, 0.0f);
    const double drawSeconds = 0.85;
    for (double t = 0.0; t < drawSeconds;) {
        double p = t / drawSeconds;
        float env = static_cast<float>(std::min(1.0, t / 0.08) * std::min(1.0, (drawSeconds - t) / 0.12));
        std::size_t i = SynthCanvas::at(t);
        if (i < n) snaps[i] += env * rng.range(0.4f, 1.0f) * (rng.chance(0.5f) ? 1.0f : -1.0f);
        double rate = 35.0 + 70.0 * p;
        t += (1.0 / rate) * rng.range(0.7f, 1.3f);
    }
    Biquad low = Biquad::bandpass(520.0f, 6.0f), mid = Biquad::bandpass(1150.0f, 8.0f),
           high = Biquad::bandpass(2400.0f, 10.0f);
    OnePole stretchFilter(3000.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float s = snaps[i];
        float creak = low.process(s) * 1.0f + mid.process(s) * 0.6f + high.process(s) * 0.3f;
        // The string's stretch: a faint hiss under the creak.
        float t = static_cast<float>(i) / static_cast<float>(n);
        float hiss = stretchFilter.highpass(rng.bipolar()) * 0.015f * std::sin(kPi * t);
        x[i] += creak * 3.0f + hiss;
    }
}

void renderBowRelease(SynthCanvas& c, Rng& rng) {
    // The string snaps forward: a plucked low string (Karplus–Strong), the
    // thump of the limbs and the slap of the string on the guard.
    float* x = c.left();
    const std::size_t n = c.capacity();
    const float f0 = 112.0f;
    const auto period = static_cast<std::size_t>(std::lround(kSampleRate / f0));
    std::vector<float> delay(period);
    OnePole soft(2500.0f);
    for (auto& d : delay) d = soft.lowpass(rng.bipolar());
    const float loss = std::exp(-1.0f / (0.28f * f0));  // per period, for a 0.28 s tau
    const std::size_t len = std::min(n, SynthCanvas::at(0.7));
    float prev = 0.0f;
    for (std::size_t i = 0; i < len; ++i) {
        std::size_t k = i % period;
        float cur = delay[k];
        delay[k] = 0.5f * (cur + prev) * loss;
        prev = cur;
        x[i] += cur * 0.7f;
    }
    addSweptSine(x, n, 0, 95.0f, 55.0f, 0.06f, 0.6f, 0.001f, 0.05f, 0.3f);
    addNoiseBurst(x, n, 0, rng, 0.7f, 0.0001f, 0.004f, 2500.0f, 0.0f, 0.03f);
}

void renderArrowImpact(SynthCanvas& c, Rng& rng) {
    // A thunk as the head bites in, then the shaft quivering.
    float* x = c.left();
    const std::size_t n = c.capacity();
    addNoiseBurst(x, n, 0, rng, 0.8f, 0.0001f, 0.007f, 1800.0f, 0.0f, 0.05f);
    addDampedSine(x, n, 0, 190.0f, 0.7f, 0.045f, 0.0008f);
    addDampedSine(x, n, 0, 335.0f, 0.4f, 0.02f, 0.0005f);
    const std::size_t len = std::min(n, SynthCanvas::at(0.4));
    float env = 0.18f, phase = 0.0f;
    const float decay = std::exp(-1.0f / (0.13f * kSampleRate));
    for (std::size_t i = 0; i < len; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float wobble = 0.5f + 0.5f * fastSin01(22.0f * t);
        x[i] += fastSin01(phase) * env * wobble;
        phase += 245.0f / kSampleRate;
        if (phase >= 1.0f) phase -= 1.0f;
        env *= decay;
    }
}

}  // namespace sr::synth
