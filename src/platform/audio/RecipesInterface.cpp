// Interface sounds: the button click, the two typewriter ticks of the
// objective text, the unlock chime and the coin jingle.
#include <algorithm>

#include "platform/audio/ClipRecipes.h"

namespace sr::synth {

namespace {

/// A struck metal bar (glockenspiel-like): inharmonic partials, the upper
/// ones dying first, which is what makes it read as "bell" and not "beep".
void addBell(SynthCanvas& c, double atSeconds, float hz, float amp, float tau) {
    float* x = c.left();
    const std::size_t n = c.capacity();
    const std::size_t s = SynthCanvas::at(atSeconds);
    addDampedSine(x, n, s, hz, amp, tau, 0.0008f);
    addDampedSine(x, n, s, hz * 2.71f, amp * 0.32f, tau * 0.32f, 0.0005f, 0.25f);
    addDampedSine(x, n, s, hz * 5.15f, amp * 0.16f, tau * 0.14f, 0.0003f, 0.5f);
    addDampedSine(x, n, s, hz * 8.43f, amp * 0.07f, tau * 0.07f, 0.0002f, 0.75f);
}

/// A coin: a thin disc rings at ratios near 1, 2.3, 4.2, 6.8 of its lowest mode.
void addCoin(SynthCanvas& c, Rng& rng, double atSeconds, float hz, float amp, float tau) {
    float* x = c.left();
    const std::size_t n = c.capacity();
    const std::size_t s = SynthCanvas::at(atSeconds);
    addNoiseBurst(x, n, s, rng, amp * 0.5f, 0.0002f, 0.0012f, 7000.0f, 1.2f, 0.01f);
    addDampedSine(x, n, s, hz, amp, tau, 0.0004f);
    addDampedSine(x, n, s, hz * 2.32f, amp * 0.45f, tau * 0.5f, 0.0003f, 0.3f);
    addDampedSine(x, n, s, hz * 4.25f, amp * 0.25f, tau * 0.25f, 0.0002f, 0.6f);
    addDampedSine(x, n, s, hz * 6.81f, amp * 0.12f, tau * 0.12f, 0.0002f, 0.1f);
}

/// One typewriter key: the type bar's strike, its metallic ring, the thud
/// of the carriage and a second, softer click as the key springs back.
struct TickVoice {
    float ringHz, ring2Hz, bodyHz;
    double returnSeconds;
    float brightness;
};

void addTypewriterTick(SynthCanvas& c, Rng& rng, const TickVoice& v) {
    float* x = c.left();
    const std::size_t n = c.capacity();
    addNoiseBurst(x, n, 0, rng, 0.9f * v.brightness, 0.0002f, 0.0018f, 3800.0f, 0.8f, 0.012f);
    addDampedSine(x, n, 0, v.ringHz, 0.28f * v.brightness, 0.014f, 0.0002f);
    addDampedSine(x, n, 0, v.ring2Hz, 0.16f * v.brightness, 0.007f, 0.0002f, 0.4f);
    addDampedSine(x, n, 0, v.bodyHz, 0.55f, 0.018f, 0.0008f);
    addNoiseBurst(x, n, 0, rng, 0.35f, 0.0005f, 0.008f, 900.0f, 0.0f, 0.04f);
    const std::size_t back = SynthCanvas::at(v.returnSeconds);
    addNoiseBurst(x, n, back, rng, 0.3f, 0.0002f, 0.0012f, 4500.0f, 1.0f, 0.01f);
    addDampedSine(x, n, back, v.ringHz * 1.19f, 0.08f, 0.006f, 0.0002f);
}

}  // namespace

void renderBtnClick(SynthCanvas& c, Rng& rng) {
    // A soft plastic click: a tick of contact noise over a short, bright body.
    float* x = c.left();
    const std::size_t n = c.capacity();
    addNoiseBurst(x, n, 0, rng, 0.7f, 0.0002f, 0.0012f, 4200.0f, 0.9f, 0.01f);
    addDampedSine(x, n, 0, 1850.0f, 0.45f, 0.006f, 0.0003f);
    addDampedSine(x, n, 0, 3320.0f, 0.2f, 0.003f, 0.0002f, 0.3f);
    addDampedSine(x, n, 0, 640.0f, 0.3f, 0.011f, 0.0006f);
}

void renderType1(SynthCanvas& c, Rng& rng) {
    addTypewriterTick(c, rng, {2950.0f, 4870.0f, 185.0f, 0.019, 1.0f});
}

void renderType2(SynthCanvas& c, Rng& rng) {
    // The other hand: a touch higher and brighter, a quicker return.
    addTypewriterTick(c, rng, {3280.0f, 5420.0f, 212.0f, 0.015, 1.15f});
}

void renderUnlock(SynthCanvas& c, Rng& rng) {
    // A rising major arpeggio of bells over a short upward sparkle of noise.
    float* x = c.left();
    const std::size_t n = c.capacity();
    Biquad sweep = Biquad::bandpass(1200.0f, 2.5f);
    const std::size_t swell = SynthCanvas::at(0.32);
    for (std::size_t i = 0; i < std::min(n, swell); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(swell);
        if (i % 32 == 0) sweep.retuneBandpass(1200.0f + 6000.0f * t * t, 2.5f);
        float env = t * (1.0f - t) * 4.0f;
        x[i] += sweep.process(rng.bipolar()) * 0.12f * env;
    }
    static constexpr float kNotes[] = {76, 80, 83, 88};  // E5 G#5 B5 E6: bright E major
    for (int i = 0; i < 4; ++i) {
        float amp = 0.5f + 0.1f * static_cast<float>(i);
        float tau = i == 3 ? 0.55f : 0.3f;
        addBell(c, 0.075 * i, midiToHz(kNotes[i]), amp, tau);
    }
    addBell(c, 0.3, midiToHz(95), 0.18f, 0.35f);  // a high B6 on top: the "shine"
    applyReverb(x, x, n, {.roomScale = 0.8f, .decaySeconds = 1.1f, .dampingHz = 7000.0f, .wet = 0.22f, .halfRate = true});
}

void renderCoinsCollect(SynthCanvas& c, Rng& rng) {
    // The classic two-coin "ka-ching": B5 then E6, with a little jingle of
    // smaller coins in between.
    addCoin(c, rng, 0.0, midiToHz(83), 0.5f, 0.2f);
    addCoin(c, rng, 0.075, midiToHz(88), 0.6f, 0.33f);
    for (int i = 0; i < 6; ++i) {
        double when = 0.02 + 0.045 * i + rng.range(0.0f, 0.02f);
        // One draw a statement, last argument first: the same jingle from every compiler.
        const float decay = rng.range(0.03f, 0.06f);
        const float gain = rng.range(0.06f, 0.12f);
        const float hz = rng.range(2600.0f, 4200.0f);
        addCoin(c, rng, when, hz, gain, decay);
    }
    float* x = c.left();
    applyReverb(x, x, c.capacity(), {.roomScale = 0.6f, .decaySeconds = 0.7f, .dampingHz = 8000.0f, .wet = 0.12f, .halfRate = true});
}

}  // namespace sr::synth
