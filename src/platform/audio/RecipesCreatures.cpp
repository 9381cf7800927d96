// The horse and the animals: hoof loops for walk and gallop, the snort and
// the neigh, a lion's roar, an elephant's trumpet and a zebra's bray, and the
// calls of the other voiced species (Hunter mode's savanna): a buffalo's
// bellow, a cheetah's chirps, a rhino's snort, a gazelle's alarm snort, a
// gorilla's hoots, a hyena's whoop, a crocodile's growl, a tiger's roar, a
// hippo's honks and a camel's groan.
//
// Voices are a source-filter model: a band-limited sawtooth at the call's
// pitch contour (plus breath noise) through three formant band-passes that
// move as the mouth opens and closes.
//
// Index:
//   [SECTION] Hooves.                   the hoof strike and the gaits' loops
//   [SECTION] Voices.                   the source-filter voice, the horse's, the first three calls
//   [SECTION] The other voiced species. Hunter mode's calls of the other species
#include <algorithm>
#include <cmath>

#include "platform/audio/ClipRecipes.h"

namespace sr::synth {

namespace {

// [SECTION] Hooves.

/// One hoof on dry, hard ground: a short falling thud, the crack of horn on
/// grit, and the scatter of dust after it.
void addHoof(float* x, std::size_t n, double atSeconds, Rng& rng, float strength) {
    const std::size_t s = SynthCanvas::at(atSeconds);
    const float r = rng.range(0.9f, 1.12f);
    addSweptSine(x, n, s, 155.0f * r, 85.0f * r, 0.03f, 0.8f * strength, 0.001f, 0.03f, 0.16f);
    addNoiseBurst(x, n, s, rng, 0.5f * strength, 0.0005f, 0.011f, 1800.0f * rng.range(0.8f, 1.25f), 1.0f, 0.06f);
    addNoiseBurst(x, n, s + SynthCanvas::at(0.004), rng, 0.22f * strength, 0.004f, 0.05f, 650.0f, 0.0f, 0.2f);
}

/// A breath pushed out in rhythm with the stride.
void addBreath(float* x, std::size_t n, double atSeconds, Rng& rng, float amp) {
    addNoiseBurst(x, n, SynthCanvas::at(atSeconds), rng, amp, 0.025f, 0.05f, 520.0f, 0.8f, 0.25f);
}

// [SECTION] Voices.

struct Formants {
    float f1, f2, f3;
};

/// The voice's state along its call, given by the recipe per time t (seconds).
struct VoiceFrame {
    float pitchHz;
    float amp;       ///< envelope of the voiced part
    float breath;    ///< envelope of the breath noise
    Formants formants;
};

/// tanh-like saturation (a Padé approximant, exact enough and no libm call).
float softClip(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

template <class Contour>
void addVoice(float* x, std::size_t n, double startSeconds, double seconds, Rng& rng,
              float drive, Contour contour) {
    const std::size_t start = SynthCanvas::at(startSeconds);
    if (start >= n) return;
    const std::size_t len = std::min(n - start, framesFor(seconds));
    SawOsc saw;
    Biquad b1 = Biquad::bandpass(500, 4), b2 = Biquad::bandpass(1500, 5), b3 = Biquad::bandpass(2500, 6);
    OnePole jitterFilter(18.0f);
    VoiceFrame v = contour(0.0f);
    const float driveNorm = drive > 0.0f ? 1.0f / softClip(drive) : 1.0f;
    for (std::size_t i = 0; i < len; ++i) {
        if (i % 128 == 0) {  // the mouth moves slowly: retune every 3 ms
            v = contour(static_cast<float>(i) / kSampleRate);
            b1.retuneBandpass(v.formants.f1, 4.0f);
            b2.retuneBandpass(v.formants.f2, 5.0f);
            b3.retuneBandpass(v.formants.f3, 6.0f);
        }
        // A living voice wavers: a slow random drift of about 1 % in pitch.
        float jitter = 1.0f + 0.04f * jitterFilter.lowpass(rng.bipolar());
        float src = saw.next(v.pitchHz * jitter) * v.amp;
        if (drive > 0.0f) src = softClip(src * drive) * driveNorm;  // brassy edge
        src += rng.bipolar() * v.breath;
        float out = b1.process(src) + 0.7f * b2.process(src) + 0.4f * b3.process(src) + 0.08f * src;
        x[start + i] += out;
    }
}

/// A raised-cosine bump: 0 at the edges of [a, b], 1 in the middle.
float bump(float t, float a, float b) {
    if (t <= a || t >= b) return 0.0f;
    float u = (t - a) / (b - a);
    return 0.5f - 0.5f * std::cos(kTwoPi * u);
}
/// Linear ramp from 0 at `a` to 1 at `b`, clamped.
float ramp(float t, float a, float b) { return std::clamp((t - a) / (b - a), 0.0f, 1.0f); }
float lerp(float a, float b, float u) { return a + (b - a) * u; }

}  // namespace

void renderHoovesWalk(SynthCanvas& c, Rng& rng) {
    // A four-beat walk, two strides of 1.1 s: hind, fore, hind, fore.
    float* x = c.left();
    const std::size_t n = c.capacity();
    static constexpr double kBeats[] = {0.0, 0.27, 0.55, 0.82};
    static constexpr float kStrength[] = {0.85f, 0.6f, 0.9f, 0.65f};
    for (int stride = 0; stride < 2; ++stride)
        for (int b = 0; b < 4; ++b) {
            // One draw a statement, the strength first: the same clip from every compiler.
            const float strength = kStrength[b] * rng.range(0.85f, 1.1f);
            addHoof(x, n, stride * 1.1 + kBeats[b] + rng.range(-0.012f, 0.012f), rng, strength);
        }
}

void renderHoovesGallop(SynthCanvas& c, Rng& rng) {
    // The three-beat gallop and its moment of flight, four strides of 0.42 s,
    // with the breath the horse pushes out on every stride.
    float* x = c.left();
    const std::size_t n = c.capacity();
    static constexpr double kBeats[] = {0.0, 0.075, 0.15};
    static constexpr float kStrength[] = {0.9f, 0.75f, 1.0f};
    for (int stride = 0; stride < 4; ++stride) {
        double t0 = stride * 0.42;
        for (int b = 0; b < 3; ++b)
        {
            // One draw a statement, the strength first: the same clip from every compiler.
            const float strength = kStrength[b] * rng.range(0.9f, 1.1f);
            addHoof(x, n, t0 + kBeats[b] + rng.range(-0.006f, 0.006f), rng, strength);
        }
        addBreath(x, n, t0 + 0.2, rng, 0.12f);
    }
}

void renderHorseSnort(SynthCanvas& c, Rng& rng) {
    // Air blown hard through the nostrils, fluttering them.
    float* x = c.left();
    const std::size_t n = c.frames();
    Biquad nose = Biquad::bandpass(650.0f, 1.5f), hiss = Biquad::bandpass(1900.0f, 2.5f);
    OnePole chest(300.0f);
    const float seconds = 0.72f;
    const std::size_t len = std::min(n, framesFor(seconds));
    float flutter = 0.0f;
    for (std::size_t i = 0; i < len; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float env = ramp(t, 0.0f, 0.03f) * std::exp(-t / 0.22f);
        flutter += (27.0f - 8.0f * t) / kSampleRate;
        float am = 0.5f + 0.5f * fastSin01(flutter);
        float noise = rng.bipolar();
        float s = nose.process(noise) + 0.5f * hiss.process(noise) + 0.5f * chest.lowpass(noise);
        x[i] += s * env * (0.35f + 0.65f * am);
    }
}

void renderHorseNeigh(SynthCanvas& c, Rng& rng) {
    // The whinny: a sharp rise, a long quavering descent ("hee-hee-hee") and
    // a low nicker to close.
    addVoice(c.left(), c.frames(), 0.0, 1.6, rng, 0.0f, [](float t) {
        float pitch, amp;
        if (t < 0.12f) {
            pitch = lerp(480.0f, 1000.0f, t / 0.12f);
            amp = ramp(t, 0.0f, 0.04f);
        } else if (t < 1.05f) {
            float u = (t - 0.12f) / 0.93f;
            float vibrato = 1.0f + 0.09f * std::sin(kTwoPi * 9.0f * t);
            pitch = lerp(1000.0f, 520.0f, u) * vibrato;
            float tremolo = 0.55f + 0.45f * std::sin(kTwoPi * 9.0f * t + 1.0f);
            amp = (1.0f - 0.35f * u) * tremolo;
        } else {
            float u = (t - 1.05f) / 0.5f;
            pitch = lerp(480.0f, 300.0f, u);
            float pulses = 0.5f + 0.5f * std::sin(kTwoPi * 12.0f * t);
            amp = 0.45f * pulses * (1.0f - ramp(t, 1.4f, 1.55f));
        }
        return VoiceFrame{pitch, amp, 0.05f * amp, {900.0f, 1750.0f, 3200.0f}};
    });
}

void renderLionRoar(SynthCanvas& c, Rng& rng) {
    // A swelling, rough roar with the mouth opening and closing, then the
    // two short grunts a lion ends on.
    float* x = c.left();
    const std::size_t n = c.frames();
    addVoice(x, n, 0.0, 2.0, rng, 1.5f, [](float t) {
        float pitch;
        if (t < 0.35f) pitch = lerp(90.0f, 190.0f, t / 0.35f);
        else if (t < 1.4f) pitch = lerp(190.0f, 150.0f, (t - 0.35f) / 1.05f);
        else pitch = lerp(150.0f, 80.0f, ramp(t, 1.4f, 1.9f));
        float amp = ramp(t, 0.0f, 0.3f) * (1.0f - ramp(t, 1.3f, 1.95f));
        // Rough: a growl flutter at about 30 Hz.
        amp *= 0.7f + 0.3f * std::sin(kTwoPi * 31.0f * t);
        float open = bump(t, 0.1f, 1.9f);
        return VoiceFrame{pitch, amp, 0.35f * amp, {lerp(320.0f, 680.0f, open), lerp(950.0f, 1350.0f, open), 2500.0f}};
    });
    for (double at : {2.05, 2.33}) {
        addVoice(x, n, at, 0.2, rng, 1.5f, [](float t) {
            float amp = bump(t, 0.0f, 0.2f) * 0.55f;
            return VoiceFrame{lerp(115.0f, 80.0f, t / 0.2f), amp, 0.4f * amp, {420.0f, 1000.0f, 2400.0f}};
        });
    }
    applyReverb(x, x, c.capacity(), {.roomScale = 1.6f, .decaySeconds = 1.4f, .dampingHz = 2500.0f, .wet = 0.12f, .halfRate = true});
}

void renderElephantTrumpet(SynthCanvas& c, Rng& rng) {
    // A brassy blast through the trunk: quick rise, a wavering hold, a fall.
    float* x = c.left();
    const std::size_t n = c.frames();
    addVoice(x, n, 0.0, 1.55, rng, 3.0f, [](float t) {
        float pitch;
        if (t < 0.1f) pitch = lerp(300.0f, 470.0f, t / 0.1f);
        else if (t < 1.1f) pitch = lerp(470.0f, 510.0f, (t - 0.1f) / 1.0f) * (1.0f + 0.04f * std::sin(kTwoPi * 5.5f * t));
        else pitch = lerp(510.0f, 370.0f, ramp(t, 1.1f, 1.45f));
        float amp = ramp(t, 0.0f, 0.05f) * (1.0f - ramp(t, 1.2f, 1.52f));
        amp *= 0.85f + 0.15f * std::sin(kTwoPi * 44.0f * t);
        float breath = 0.3f * amp * (1.0f - ramp(t, 0.0f, 0.15f)) + 0.06f * amp;
        return VoiceFrame{pitch, amp, breath, {800.0f, 1850.0f, 3000.0f}};
    });
    applyReverb(x, x, c.capacity(), {.roomScale = 1.5f, .decaySeconds = 1.2f, .dampingHz = 3000.0f, .wet = 0.12f, .halfRate = true});
}

void renderZebraBray(SynthCanvas& c, Rng& rng) {
    // A zebra's barking bray: noisy high in-breaths alternating with lower
    // voiced out-breaths, quickening and fading ("kwa-ha-kwa-ha").
    float* x = c.left();
    const std::size_t n = c.frames();
    double t = 0.0;
    float gain = 1.0f;
    for (int syllable = 0; syllable < 6; ++syllable) {
        const bool inhale = syllable % 2 == 0;
        const float len = inhale ? 0.13f : 0.19f - 0.01f * static_cast<float>(syllable);
        const float g = gain;
        addVoice(x, n, t, len, rng, 0.8f, [=](float u) {
            float amp = bump(u, 0.0f, len) * g;
            if (inhale)
                return VoiceFrame{lerp(880.0f, 820.0f, u / len), 0.5f * amp, 0.45f * amp, {850.0f, 1900.0f, 3100.0f}};
            return VoiceFrame{lerp(430.0f, 350.0f, u / len), amp, 0.1f * amp, {700.0f, 1450.0f, 2600.0f}};
        });
        t += len + 0.03;
        gain *= 0.9f;
    }
}

// [SECTION] The other voiced species.

void renderBuffaloBellow(SynthCanvas& c, Rng& rng) {
    // A long, low, rough moan that swells and sags, the mouth half open.
    float* x = c.left();
    addVoice(x, c.frames(), 0.0, 1.45, rng, 1.2f, [](float t) {
        const float pitch = lerp(88.0f, 104.0f, bump(t, 0.0f, 0.9f)) - 14.0f * ramp(t, 0.9f, 1.4f);
        float amp = ramp(t, 0.0f, 0.12f) * (1.0f - ramp(t, 1.05f, 1.42f));
        amp *= 0.8f + 0.2f * std::sin(kTwoPi * 17.0f * t);
        const float open = bump(t, 0.05f, 1.4f);
        return VoiceFrame{pitch, amp, 0.2f * amp, {lerp(300.0f, 480.0f, open), lerp(800.0f, 1000.0f, open), 2200.0f}};
    });
    applyReverb(x, x, c.capacity(), {.roomScale = 1.4f, .decaySeconds = 1.0f, .dampingHz = 2200.0f, .wet = 0.1f, .halfRate = true});
}

void renderCheetahChirp(SynthCanvas& c, Rng& rng) {
    // Three high, bird-like chirps, each a quick rise and fall.
    float* x = c.left();
    const std::size_t n = c.frames();
    double at = 0.0;
    for (int chirp = 0; chirp < 3; ++chirp) {
        const float g = 1.0f - 0.15f * static_cast<float>(chirp);
        addVoice(x, n, at, 0.14, rng, 0.0f, [g](float t) {
            const float pitch = t < 0.05f ? lerp(1300.0f, 1950.0f, t / 0.05f) : lerp(1950.0f, 1500.0f, ramp(t, 0.05f, 0.14f));
            const float amp = bump(t, 0.0f, 0.14f) * g;
            return VoiceFrame{pitch, amp, 0.1f * amp, {1900.0f, 3100.0f, 4300.0f}};
        });
        at += 0.14 + 0.17 + 0.03 * chirp;
    }
}

void renderRhinoSnort(SynthCanvas& c, Rng& rng) {
    // Two heavy puffs blown through the nose, with a grunt in the chest.
    float* x = c.left();
    const std::size_t n = c.frames();
    Biquad nose = Biquad::bandpass(380.0f, 1.4f), hiss = Biquad::bandpass(1200.0f, 2.0f);
    for (double at : {0.0, 0.42}) {
        const std::size_t start = SynthCanvas::at(at);
        const std::size_t len = std::min(n - std::min(n, start), framesFor(0.34));
        for (std::size_t i = 0; i < len; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float env = ramp(t, 0.0f, 0.02f) * std::exp(-t / 0.11f);
            const float noise = rng.bipolar();
            x[start + i] += (nose.process(noise) + 0.4f * hiss.process(noise)) * env * 1.4f;
        }
        addVoice(x, n, at + 0.01, 0.22, rng, 2.0f, [](float t) {
            const float amp = 0.35f * bump(t, 0.0f, 0.22f);
            return VoiceFrame{lerp(75.0f, 60.0f, t / 0.22f), amp, 0.3f * amp, {280.0f, 700.0f, 1900.0f}};
        });
    }
}

void renderGazelleSnort(SynthCanvas& c, Rng& rng) {
    // The alarm: two sharp nasal whistles ("fwit, fwit") to warn the herd.
    float* x = c.left();
    const std::size_t n = c.frames();
    for (double at : {0.0, 0.24}) {
        addNoiseBurst(x, n, SynthCanvas::at(at), rng, 0.5f, 0.004f, 0.05f, 2300.0f, 3.0f, 0.14f);
        addVoice(x, n, at + 0.01, 0.1, rng, 0.4f, [](float t) {
            const float amp = 0.5f * bump(t, 0.0f, 0.1f);
            return VoiceFrame{lerp(950.0f, 700.0f, t / 0.1f), amp, 0.25f * amp, {1100.0f, 2400.0f, 3400.0f}};
        });
    }
}

void renderGorillaHoot(SynthCanvas& c, Rng& rng) {
    // Hoots that quicken and rise ("hoo-hoo-hoo"), then the chest beaten.
    float* x = c.left();
    const std::size_t n = c.frames();
    double at = 0.0;
    for (int hoot = 0; hoot < 5; ++hoot) {
        const float f = static_cast<float>(hoot);
        const float len = 0.17f - 0.015f * f;
        const float pitch = 170.0f + 32.0f * f;
        addVoice(x, n, at, len, rng, 0.6f, [=](float t) {
            const float amp = bump(t, 0.0f, len) * (0.6f + 0.1f * f);
            return VoiceFrame{pitch * (1.0f + 0.08f * t / len), amp, 0.15f * amp, {340.0f, 760.0f, 2400.0f}};
        });
        at += len + 0.13 - 0.015 * hoot;
    }
    for (int beat = 0; beat < 6; ++beat) {
        const std::size_t s = SynthCanvas::at(at + 0.07 * beat + rng.range(-0.005f, 0.005f));
        addSweptSine(x, n, s, 140.0f, 70.0f, 0.04f, 0.45f, 0.002f, 0.05f, 0.12f);
        addNoiseBurst(x, n, s, rng, 0.18f, 0.001f, 0.02f, 500.0f, 1.0f, 0.06f);
    }
}

void renderHyenaWhoop(SynthCanvas& c, Rng& rng) {
    // Two whoops, each a long rise from a low "whoo" to a high "oop".
    float* x = c.left();
    const std::size_t n = c.frames();
    for (double at : {0.0, 0.95}) {
        addVoice(x, n, at, 0.8, rng, 0.3f, [](float t) {
            const float u = ramp(t, 0.0f, 0.7f);
            const float pitch = lerp(240.0f, 720.0f, u * u);
            const float amp = ramp(t, 0.0f, 0.08f) * (1.0f - ramp(t, 0.62f, 0.79f));
            return VoiceFrame{pitch, amp, 0.06f * amp, {lerp(420.0f, 760.0f, u), lerp(950.0f, 1500.0f, u), 2700.0f}};
        });
    }
    applyReverb(x, x, c.capacity(), {.roomScale = 1.5f, .decaySeconds = 1.2f, .dampingHz = 3000.0f, .wet = 0.12f, .halfRate = true});
}

void renderCrocodileGrowl(SynthCanvas& c, Rng& rng) {
    // A deep rumbling growl from the throat, with a hiss over it.
    float* x = c.left();
    const std::size_t n = c.frames();
    addVoice(x, n, 0.0, 1.35, rng, 2.5f, [](float t) {
        float amp = ramp(t, 0.0f, 0.15f) * (1.0f - ramp(t, 1.0f, 1.33f));
        amp *= 0.6f + 0.4f * std::sin(kTwoPi * 19.0f * t);   // a rattling throat
        return VoiceFrame{lerp(52.0f, 44.0f, t / 1.35f), amp, 0.2f * amp, {240.0f, 620.0f, 1800.0f}};
    });
    addNoiseBurst(x, n, SynthCanvas::at(0.05), rng, 0.09f, 0.2f, 0.5f, 3200.0f, 1.2f, 1.2f);
}

void renderTigerRoar(SynthCanvas& c, Rng& rng) {
    // One long moaning roar ("aaa-uum"): opens wide, then closes to a hum.
    float* x = c.left();
    addVoice(x, c.frames(), 0.0, 1.7, rng, 1.8f, [](float t) {
        float pitch;
        if (t < 0.25f) pitch = lerp(100.0f, 165.0f, t / 0.25f);
        else pitch = lerp(165.0f, 95.0f, ramp(t, 0.25f, 1.65f));
        float amp = ramp(t, 0.0f, 0.2f) * (1.0f - ramp(t, 1.35f, 1.68f));
        amp *= 0.75f + 0.25f * std::sin(kTwoPi * 26.0f * t);
        const float close = ramp(t, 0.7f, 1.5f);
        return VoiceFrame{pitch, amp, 0.3f * amp, {lerp(720.0f, 330.0f, close), lerp(1250.0f, 780.0f, close), 2500.0f}};
    });
    applyReverb(x, x, c.capacity(), {.roomScale = 1.6f, .decaySeconds = 1.3f, .dampingHz = 2500.0f, .wet = 0.12f, .halfRate = true});
}

void renderHippoHonk(SynthCanvas& c, Rng& rng) {
    // The wheeze-honk: a breathy wheeze, then honks that fall and fade.
    float* x = c.left();
    const std::size_t n = c.frames();
    addNoiseBurst(x, n, 0, rng, 0.35f, 0.08f, 0.12f, 900.0f, 1.5f, 0.28f);
    double at = 0.3;
    float gain = 1.0f;
    for (int honk = 0; honk < 4; ++honk) {
        const float pitch = 175.0f - 14.0f * static_cast<float>(honk);
        const float g = gain;
        addVoice(x, n, at, 0.2, rng, 2.5f, [=](float t) {
            const float amp = bump(t, 0.0f, 0.2f) * g;
            return VoiceFrame{pitch * (1.0f - 0.1f * t / 0.2f), amp, 0.12f * amp, {620.0f, 1300.0f, 2500.0f}};
        });
        at += 0.27;
        gain *= 0.8f;
    }
}

void renderCamelGroan(SynthCanvas& c, Rng& rng) {
    // A gurgling, grumbling groan: a low voice that bubbles as it goes.
    float* x = c.left();
    addVoice(x, c.frames(), 0.0, 1.55, rng, 1.5f, [](float t) {
        const float pitch = lerp(105.0f, 130.0f, bump(t, 0.0f, 1.1f)) - 20.0f * ramp(t, 1.1f, 1.5f);
        float amp = ramp(t, 0.0f, 0.1f) * (1.0f - ramp(t, 1.2f, 1.53f));
        amp *= 0.55f + 0.45f * std::sin(kTwoPi * 11.0f * t + 2.0f * std::sin(kTwoPi * 3.0f * t));   // the gurgle
        const float open = bump(t, 0.0f, 1.5f);
        return VoiceFrame{pitch, amp, 0.25f * amp, {lerp(450.0f, 650.0f, open), lerp(950.0f, 1250.0f, open), 2300.0f}};
    });
}

}  // namespace sr::synth
