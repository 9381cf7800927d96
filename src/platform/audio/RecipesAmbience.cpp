// The savanna ambience loop: wind in dry grass, distant birds and doves, a
// far cicada and a cricket, in stereo, 20 s and seamless.
//
// Everything that changes over time (the gusts, the wind's colour) is
// periodic in the loop's length and every event starts inside the loop, so
// folding the tail makes the join inaudible.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/ClipRecipes.h"

namespace sr::synth {

namespace {

/// Wind: brownish noise, gusting and changing colour with the loop. Wind
/// has little above 3 kHz, so it is made at a quarter of the sample rate,
/// low-passed below that rate's limit, and interpolated up: a quarter of the
/// cost, and what the interpolation leaves above reads as grass hiss.
void addWind(SynthCanvas& c, Rng& rng) {
    constexpr int kDown = 4;
    const std::size_t n = c.frames();
    const float period = static_cast<float>(n) / kSampleRate;
    // Filters designed at kSampleRate: frequencies scaled by kDown land right.
    OnePole bodyL1(380.0f * kDown), bodyL2(380.0f * kDown), bodyR1(380.0f * kDown), bodyR2(380.0f * kDown);
    Biquad rustleL = Biquad::bandpass(600.0f * kDown, 1.0f), rustleR = Biquad::bandpass(650.0f * kDown, 1.0f);
    Biquad topL = Biquad::lowpass(2600.0f * kDown), topR = Biquad::lowpass(2600.0f * kDown);
    FastNoise noise(rng);
    float* l = c.left();
    float* r = c.right();
    float prevL = 0.0f, prevR = 0.0f;
    float gust = 0.0f;
    for (std::size_t i = 0; i < c.capacity(); i += kDown) {
        const float cycle = static_cast<float>(i) / kSampleRate / period;  // whole cycles per loop: periodic
        if (i % (16 * kDown) == 0) {
            float colour = 0.5f + 0.5f * fastSin01(2.0f * cycle + 0.1f);
            rustleL.retuneBandpass((380.0f + 520.0f * colour) * kDown, 1.0f);
            rustleR.retuneBandpass((420.0f + 480.0f * colour) * kDown, 1.0f);
            gust = 0.55f + 0.3f * fastSin01(cycle + 0.2f) + 0.15f * fastSin01(3.0f * cycle + 0.65f);
        }
        // Only the loop itself is excited; the tail is the filters ringing out.
        float inL = 0.0f, inR = 0.0f;
        if (i < n) {
            float common = noise.next();
            inL = 0.6f * common + 0.8f * noise.next();
            inR = 0.6f * common + 0.8f * noise.next();
        }
        float outL = topL.process(bodyL2.lowpass(bodyL1.lowpass(inL)) * 2.4f + rustleL.process(inL) * 0.12f) * gust;
        float outR = topR.process(bodyR2.lowpass(bodyR1.lowpass(inR)) * 2.4f + rustleR.process(inR) * 0.12f) * gust;
        for (std::size_t k = 0; k < static_cast<std::size_t>(kDown) && i + k < c.capacity(); ++k) {
            float u = static_cast<float>(k + 1) / kDown;
            l[i + k] += prevL + (outL - prevL) * u;
            r[i + k] += prevR + (outR - prevR) * u;
        }
        prevL = outL;
        prevR = outR;
    }
}

/// A tone with a frequency glide, a raised-cosine envelope and a pan.
void addPannedGlide(SynthCanvas& c, double atSeconds, float hzFrom, float hzTo, float seconds,
                    float amp, float pan, float vibratoHz = 0.0f, float vibratoDepth = 0.0f) {
    const std::size_t s = SynthCanvas::at(atSeconds);
    if (s >= c.capacity()) return;
    const std::size_t len = std::min(c.capacity() - s, framesFor(seconds));
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    float gl = std::cos(angle) * amp, gr = std::sin(angle) * amp;
    float phase = 0.0f;
    const float glide = std::pow(hzTo / hzFrom, 1.0f / static_cast<float>(std::max<std::size_t>(1, len)));
    float glidingHz = hzFrom;
    float* l = c.left();
    float* r = c.right();
    for (std::size_t i = 0; i < len; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(len);
        float hz = glidingHz;
        glidingHz *= glide;
        if (vibratoDepth > 0.0f) hz *= 1.0f + vibratoDepth * fastSin01(vibratoHz * static_cast<float>(i) / kSampleRate);
        float env = 0.5f - 0.5f * fastSin01(u + 0.25f);  // raised cosine
        float v = fastSin01(phase) * env;
        phase += hz / kSampleRate;
        if (phase >= 1.0f) phase -= 1.0f;
        l[s + i] += v * gl;
        r[s + i] += v * gr;
    }
}

/// A small songbird far off: two to five quick whistled notes.
void addBirdCall(SynthCanvas& c, Rng& rng, double atSeconds) {
    const int notes = 2 + rng.below(4);
    const float pan = rng.range(-0.8f, 0.8f);
    const float amp = rng.range(0.12f, 0.2f);
    const float base = rng.range(2400.0f, 4000.0f);
    double t = atSeconds;
    for (int k = 0; k < notes; ++k) {
        float len = rng.range(0.04f, 0.09f);
        float from = base * rng.range(0.9f, 1.2f);
        float to = from * rng.range(0.7f, 1.35f);
        addPannedGlide(c, t, from, to, len, amp * rng.range(0.7f, 1.0f), pan);
        t += len + rng.range(0.03f, 0.08f);
    }
}

/// A ring-necked dove's soft three-note coo ("work har-der").
void addDoveCoo(SynthCanvas& c, double atSeconds, float pan) {
    addPannedGlide(c, atSeconds, 480.0f, 510.0f, 0.2f, 0.14f, pan, 6.0f, 0.01f);
    addPannedGlide(c, atSeconds + 0.3, 560.0f, 540.0f, 0.3f, 0.16f, pan, 6.0f, 0.01f);
    addPannedGlide(c, atSeconds + 0.68, 500.0f, 470.0f, 0.22f, 0.12f, pan, 6.0f, 0.01f);
}

/// A cicada far away: a pulsed buzz that swells and fades. Carrier and
/// pulse come from quadrature oscillators (a rotation a sample), which is
/// far cheaper than evaluating sines over seconds of audio.
void addCicada(SynthCanvas& c, double atSeconds, float seconds, float pan) {
    const std::size_t s = SynthCanvas::at(atSeconds);
    if (s >= c.capacity()) return;
    const std::size_t len = std::min(c.capacity() - s, framesFor(seconds));
    float angle = (pan + 1.0f) * 0.25f * kPi;
    float gl = std::cos(angle) * 0.05f, gr = std::sin(angle) * 0.05f;
    const float wc = kTwoPi * 5200.0f / kSampleRate, wp = kTwoPi * 48.0f / kSampleRate;
    const float cc = std::cos(wc), sc = std::sin(wc), cp = std::cos(wp), sp = std::sin(wp);
    float carrierC = 1.0f, carrierS = 0.0f, pulseC = 1.0f, pulseS = 0.0f;
    float* l = c.left();
    float* r = c.right();
    for (std::size_t i = 0; i < len; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(len);
        float pulse = 0.5f + 0.5f * pulseS;
        pulse *= pulse * pulse;
        float env = 4.0f * u * (1.0f - u);
        float v = (carrierS + 0.6f * carrierS * carrierC) * pulse * env * env;  // sin θ + 0.3 sin 2θ
        l[s + i] += v * gl;
        r[s + i] += v * gr;
        float nc = carrierC * cc - carrierS * sc;
        carrierS = carrierS * cc + carrierC * sc;
        carrierC = nc;
        float np = pulseC * cp - pulseS * sp;
        pulseS = pulseS * cp + pulseC * sp;
        pulseC = np;
        if ((i & 1023) == 1023) {
            // Keep the rotations on the unit circle.
            float gc = 1.0f / std::sqrt(carrierC * carrierC + carrierS * carrierS);
            carrierC *= gc;
            carrierS *= gc;
            float gp = 1.0f / std::sqrt(pulseC * pulseC + pulseS * pulseS);
            pulseC *= gp;
            pulseS *= gp;
        }
    }
}

}  // namespace

void renderSavannaAmbience(SynthCanvas& c, Rng& rng) {
    addWind(c, rng);
    const double loop = static_cast<double>(c.frames()) / kSampleRate;

    // A cricket chirping steadily: 36 chirps fit the loop exactly.
    const double chirpEvery = loop / 36.0;
    for (int k = 0; k < 36; ++k)
        for (int p = 0; p < 3; ++p)
            addPannedGlide(c, k * chirpEvery + p * 0.026, 4300.0f, 4250.0f, 0.014f, 0.012f, 0.6f);

    addCicada(c, 2.5, 4.5f, -0.5f);
    addCicada(c, 11.5, 5.0f, 0.3f);
    addDoveCoo(c, 5.8, -0.3f);
    addDoveCoo(c, 15.2, 0.45f);

    for (int k = 0; k < 9; ++k) {
        double when = 0.4 + (loop - 1.6) * (k + rng.range(0.0f, 0.8f)) / 9.0;
        addBirdCall(c, rng, when);
    }
}

}  // namespace sr::synth
