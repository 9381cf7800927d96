// BgMusic_1: the menu and hunt music, composed procedurally from a fixed
// seed: a kalimba melody in D major pentatonic over a marimba ostinato, a warm
// pad, a soft bass and light hand percussion. 96 BPM, 12 bars of 4/4 = 30 s.
//
// The form is six two-bar phrases, A A' B A C A'', over I V vi IV | I V IV V |
// vi IV I V; the last bar's dominant leads back into the first bar's tonic,
// and every ringing note and the reverb tail fold back over the loop point,
// so the loop has no seam.
//
// Index:
//   [SECTION] The score    tempo, the chords, the melody's scale, phrases and their variations
//   [SECTION] Instruments  the note cache; kalimba, marimba, bass, pad and percussion; panning
//   [SECTION] The parts    melody, ostinato, pad, bass, shaker, drums
//   [SECTION] The mix      the parts in order, the reverb between the wet ones and the dry
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "platform/audio/ClipRecipes.h"

namespace sr::synth {

namespace {

// [SECTION] The score.

constexpr double kBeatSeconds = 60.0 / 96.0;
constexpr double kBarSeconds = 4 * kBeatSeconds;
constexpr int kBars = 12;
constexpr int kSlotsPerBar = 8;  // eighth notes
constexpr double kSlotSeconds = kBeatSeconds / 2;

struct Chord {
    std::array<int, 3> pad;     ///< MIDI notes of the pad voicing
    int bass;                   ///< MIDI root of the bass
    std::array<int, 3> tones;   ///< pitch classes (0 = C) of the chord
};

// D major: I = D, V = A, vi = Bm, IV = G.
constexpr Chord kI{{57, 62, 66}, 50, {2, 6, 9}};
constexpr Chord kV{{57, 61, 64}, 45, {9, 1, 4}};
constexpr Chord kVi{{59, 62, 66}, 47, {11, 2, 6}};
constexpr Chord kIV{{55, 59, 62}, 43, {7, 11, 2}};
constexpr std::array<Chord, kBars> kProgression{kI, kV, kVi, kIV, kI, kV, kIV, kV, kVi, kIV, kI, kV};

// The melody's ladder: D major pentatonic from A4 to D6.
constexpr std::array<int, 9> kScale{69, 71, 74, 76, 78, 81, 83, 86, 88};

bool inChord(int midi, const Chord& chord) {
    int pc = midi % 12;
    return std::find(chord.tones.begin(), chord.tones.end(), pc) != chord.tones.end();
}

/// The scale step nearest `step` whose note belongs to the chord.
int nearestChordStep(int step, const Chord& chord) {
    for (int d = 0; d < static_cast<int>(kScale.size()); ++d)
        for (int s : {step - d, step + d})
            if (s >= 0 && s < static_cast<int>(kScale.size()) && inChord(kScale[static_cast<std::size_t>(s)], chord))
                return s;
    return step;
}

struct Note {
    int slot;     ///< eighth-note slot within the phrase (0..15)
    int step;     ///< index into kScale
    int length;   ///< in slots
    float velocity;
};
using Phrase = std::vector<Note>;

/// A two-bar motif: onsets favour the beats, pitches walk the scale in small
/// steps, notes on a bar's downbeat land on the chord.
Phrase composePhrase(Rng& rng, int lowStep, int highStep) {
    static constexpr float kOnset[16] = {0.95f, 0.25f, 0.6f, 0.55f, 0.8f, 0.3f, 0.55f, 0.35f,
                                         0.9f, 0.3f, 0.55f, 0.5f, 0.75f, 0.25f, 0.3f, 0.2f};
    Phrase phrase;
    int step = rng.chance(0.5f) ? lowStep + 1 : lowStep + 2;
    for (int slot = 0; slot < 16; ++slot) {
        if (!rng.chance(kOnset[slot])) continue;
        static constexpr int kMoves[] = {-2, -1, -1, 0, 1, 1, 2};
        step = std::clamp(step + kMoves[rng.below(7)], lowStep, highStep);
        phrase.push_back({slot, step, 1, rng.range(0.75f, 1.0f)});
    }
    // Lengths run to the next onset (the kalimba rings on anyway).
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        int next = i + 1 < phrase.size() ? phrase[i + 1].slot : 16;
        phrase[i].length = next - phrase[i].slot;
    }
    return phrase;
}

/// The same motif with its second bar re-invented.
Phrase vary(const Phrase& base, Rng& rng, int lowStep, int highStep) {
    Phrase out;
    for (const Note& n : base)
        if (n.slot < 8) out.push_back(n);
    Phrase fresh = composePhrase(rng, lowStep, highStep);
    for (const Note& n : fresh)
        if (n.slot >= 8) out.push_back(n);
    return out;
}

// [SECTION] Instruments. A melodic instrument renders each pitch once into a
// note cache (a tiny sampler); every later note of that pitch is a scaled
// copy, which keeps the 30 s loop cheap to make.

using NoteBuffer = std::vector<float>;

class NoteCache {
public:
    template <class Render>
    const NoteBuffer& get(int key, double seconds, Render render) {
        for (auto& [k, buffer] : notes_)
            if (k == key) return buffer;
        NoteBuffer buffer(framesFor(seconds), 0.0f);
        render(buffer.data(), buffer.size());
        notes_.emplace_back(key, std::move(buffer));
        return notes_.back().second;
    }

private:
    std::deque<std::pair<int, NoteBuffer>> notes_;  // a deque: references stay valid as it grows
};

/// Adds a cached note at `at` seconds, scaled by `gain`.
void addNote(float* bus, std::size_t n, double at, const NoteBuffer& note, float gain) {
    const std::size_t s = SynthCanvas::at(at);
    if (s >= n) return;
    const std::size_t len = std::min(n - s, note.size());
    float* __restrict o = bus + s;
    const float* __restrict in = note.data();
    for (std::size_t i = 0; i < len; ++i) o[i] += in[i] * gain;
}

/// Kalimba: a metal tine over a box: a long fundamental, a fast-dying
/// overtone near 5.9x (the tine's second bending mode), a touch of the box's
/// octave and the tick of the thumb.
void renderKalimba(float* out, std::size_t n, int midi) {
    const float hz = midiToHz(static_cast<float>(midi));
    const float tau = 0.75f * std::pow(660.0f / hz, 0.4f);
    Rng rng(static_cast<std::uint64_t>(midi));
    addDampedSine(out, n, 0, hz, 0.5f, tau, 0.002f, 0.0f, 2.2f);
    addDampedSine(out, n, 0, hz * 2.0f, 0.06f, tau * 0.35f, 0.002f, 0.25f);
    addDampedSine(out, n, 0, hz * 5.93f, 0.09f, 0.05f, 0.001f, 0.5f);
    addNoiseBurst(out, n, 0, rng, 0.03f, 0.0003f, 0.003f, 1600.0f, 1.0f, 0.02f);
}

/// Marimba: a wooden bar with its tuned fourth-harmonic mode, soft mallet.
void renderMarimba(float* out, std::size_t n, int midi) {
    const float hz = midiToHz(static_cast<float>(midi));
    addDampedSine(out, n, 0, hz, 0.4f, 0.38f, 0.004f, 0.0f, 1.6f);
    addDampedSine(out, n, 0, hz * 3.93f, 0.07f, 0.05f, 0.002f, 0.3f);
}

/// Soft bass: a round fundamental with a little second harmonic.
void renderBass(float* out, std::size_t n, int midi) {
    const float hz = midiToHz(static_cast<float>(midi));
    addDampedSine(out, n, 0, hz, 0.55f, 0.5f, 0.008f, 0.0f, 2.0f);
    addDampedSine(out, n, 0, hz * 2.0f, 0.16f, 0.22f, 0.006f, 0.0f, 1.5f);
}

constexpr double kPadAttack = 0.6, kPadRelease = 0.9, kPadHold = kBarSeconds - 0.6;

/// A sustained pad note: four harmonics from undamped float resonators
/// (computed side by side, so the compiler runs them as one vector) under an
/// attack / hold / release envelope with smoothstep edges. Its highest
/// harmonic is below 2 kHz, so it is computed at half the sample rate and
/// interpolated up.
void renderPad(float* out, std::size_t n, float hz) {
    static constexpr float kHarmonics[4] = {1.0f, 0.32f, 0.14f, 0.05f};
    constexpr float kRate = kSampleRate / 2.0f;
    float c[4], y1[4], y2[4];
    for (int k = 0; k < 4; ++k) {
        float w = kTwoPi * hz * static_cast<float>(k + 1) / kRate;
        c[k] = 2.0f * std::cos(w);
        y1[k] = 0.0f;
        y2[k] = -std::sin(w) * kHarmonics[k];  // y[-1] of sin(k w t)
    }
    const auto a = static_cast<float>(framesFor(kPadAttack));
    const auto h = static_cast<float>(framesFor(kPadAttack + kPadHold));
    const auto end = static_cast<float>(n);
    float prev = 0.0f;
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) {
            v += y1[k];
            float y = c[k] * y1[k] - y2[k];
            y2[k] = y1[k];
            y1[k] = y;
        }
        const auto fi = static_cast<float>(i);
        float u = fi < a ? fi / a : (fi < h ? 1.0f : (end - fi) / (end - h));
        v *= u * u * (3.0f - 2.0f * u);
        out[i] = 0.5f * (prev + v);
        out[i + 1] = v;
        prev = v;
    }
}

// Percussion hits: a few variants of each are rendered once and reused.

void renderShaker(float* out, std::size_t n, Rng& rng) {
    addNoiseBurst(out, n, 0, rng, 0.3f, 0.004f, 0.022f, 7500.0f, 0.9f, 0.09f);
}

void renderDrumLow(float* out, std::size_t n, Rng& rng) {
    addSweptSine(out, n, 0, 125.0f, 72.0f, 0.06f, 0.55f, 0.002f, 0.16f, 0.7f);
    addNoiseBurst(out, n, 0, rng, 0.12f, 0.001f, 0.02f, 450.0f, 0.0f, 0.1f);
}

void renderDrumSlap(float* out, std::size_t n, Rng& rng) {
    addDampedSine(out, n, 0, 410.0f, 0.18f, 0.05f, 0.001f);
    addNoiseBurst(out, n, 0, rng, 0.3f, 0.0005f, 0.014f, 1900.0f, 1.2f, 0.08f);
}

void renderWoodblock(float* out, std::size_t n, Rng&) {
    addDampedSine(out, n, 0, 1250.0f, 0.14f, 0.028f, 0.0004f);
    addDampedSine(out, n, 0, 2130.0f, 0.06f, 0.012f, 0.0003f, 0.3f);
}

double humanize(Rng& rng, double seconds) { return std::max(0.0, seconds + rng.range(-0.006f, 0.006f)); }

/// Where a part sits in the stereo picture.
struct Stereo {
    float* left;
    float* right;
    std::size_t frames;
};

/// Adds a cached note with a constant-power pan (−1 left … +1 right).
void addNote(const Stereo& out, double at, const NoteBuffer& note, float gain, float pan) {
    float angle = (pan + 1.0f) * 0.25f * kPi;
    addNote(out.left, out.frames, at, note, gain * std::cos(angle) * 1.41421356f);
    addNote(out.right, out.frames, at, note, gain * std::sin(angle) * 1.41421356f);
}

// [SECTION] The parts.

void writeMelody(const Stereo& out, Rng& rng) {
    NoteCache notes;
    const int low = 1, high = 6;
    Phrase a = composePhrase(rng, low, high);
    Phrase a2 = vary(a, rng, low, high);
    Phrase b = composePhrase(rng, low + 2, high + 2);
    Phrase c = composePhrase(rng, low + 1, high + 1);
    Phrase a3 = a;
    // The last phrase settles on the fifth (A), leaning into the loop's return.
    a3.erase(std::remove_if(a3.begin(), a3.end(), [](const Note& x) { return x.slot >= 12; }), a3.end());
    a3.push_back({12, 5, 4, 0.85f});
    const std::array<const Phrase*, 6> form{&a, &a2, &b, &a, &c, &a3};

    for (int p = 0; p < 6; ++p) {
        for (const Note& note : *form[static_cast<std::size_t>(p)]) {
            const int bar = p * 2 + note.slot / kSlotsPerBar;
            const Chord& chord = kProgression[static_cast<std::size_t>(bar)];
            int step = note.step;
            // On the beats the melody agrees with the harmony.
            if (note.slot % 2 == 0 && !inChord(kScale[static_cast<std::size_t>(step)], chord))
                step = nearestChordStep(step, chord);
            double at = bar * kBarSeconds + (note.slot % kSlotsPerBar) * kSlotSeconds;
            const int midi = kScale[static_cast<std::size_t>(step)];
            const NoteBuffer& sound =
                notes.get(midi, 2.2, [midi](float* o, std::size_t len) { renderKalimba(o, len, midi); });
            addNote(out, humanize(rng, at), sound, 1.0f * note.velocity, -0.25f);
        }
    }
}

void writeOstinato(const Stereo& out, Rng& rng) {
    // Off-beat marimba arpeggio of the chord, a lilting, never-busy figure.
    static constexpr int kSlots[] = {1, 3, 4, 6};
    static constexpr int kTone[] = {0, 1, 2, 1};
    NoteCache notes;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kProgression[static_cast<std::size_t>(bar)];
        for (int k = 0; k < 4; ++k) {
            double at = bar * kBarSeconds + kSlots[k] * kSlotSeconds;
            int midi = chord.pad[static_cast<std::size_t>(kTone[k])];
            const NoteBuffer& sound =
                notes.get(midi, 1.6, [midi](float* o, std::size_t len) { renderMarimba(o, len, midi); });
            addNote(out, humanize(rng, at), sound, k == 2 ? 0.44f : 0.33f, 0.3f);
        }
    }
}

void writePad(const Stereo& out) {
    // Two slightly detuned copies of each chord, one per side: a wide, gentle
    // bed. Cached per chord and side (a chord returns up to four times).
    NoteCache chords;
    const double seconds = kPadAttack + kPadHold + kPadRelease;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kProgression[static_cast<std::size_t>(bar)];
        double at = bar * kBarSeconds - 0.3;
        if (at < 0) at += kBars * kBarSeconds;  // the first chord's swell comes from the loop's end
        for (int side = 0; side < 2; ++side) {
            const float detune = side == 0 ? 0.9977f : 1.0023f;
            const NoteBuffer& sound = chords.get(chord.bass * 2 + side, seconds, [&](float* o, std::size_t len) {
                NoteBuffer note(len);
                for (int midi : chord.pad) {
                    renderPad(note.data(), len, midiToHz(static_cast<float>(midi)) * detune);
                    for (std::size_t i = 0; i < len; ++i) o[i] += note[i];
                }
            });
            addNote(side == 0 ? out.left : out.right, out.frames, at, sound, 0.05f);
        }
    }
}

void writeBass(const Stereo& out, Rng& rng) {
    NoteCache notes;
    auto note = [&](int midi) -> const NoteBuffer& {
        return notes.get(midi, 2.0, [midi](float* o, std::size_t len) { renderBass(o, len, midi); });
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kProgression[static_cast<std::size_t>(bar)];
        double t = bar * kBarSeconds;
        addNote(out, humanize(rng, t), note(chord.bass), 0.6f, 0.0f);
        addNote(out, humanize(rng, t + 2.5 * kBeatSeconds), note(chord.bass), 0.36f, 0.0f);
        addNote(out, humanize(rng, t + 3.5 * kBeatSeconds), note(chord.bass + 7), 0.3f, 0.0f);
    }
}

/// A percussion hit: one of `variants` renderings, picked at random.
template <class Render>
const NoteBuffer& hit(NoteCache& cache, int instrument, int variants, double seconds, Rng& rng, Render render) {
    const int key = instrument * 16 + rng.below(variants);
    return cache.get(key, seconds, [&](float* o, std::size_t len) {
        Rng own(static_cast<std::uint64_t>(key) * 7919u);
        render(o, len, own);
    });
}

void writeShaker(const Stereo& out, Rng& rng) {
    static constexpr float kAccent[4] = {0.55f, 0.25f, 0.85f, 0.3f};
    NoteCache hits;
    for (int bar = 0; bar < kBars; ++bar) {
        for (int s = 0; s < 16; ++s) {
            double at = humanize(rng, bar * kBarSeconds + s * kBeatSeconds / 4);
            float velocity = kAccent[s % 4] * rng.range(0.8f, 1.1f);
            addNote(out, at, hit(hits, 0, 6, 0.09, rng, renderShaker), 0.35f * velocity, 0.4f);
        }
    }
}

void writeDrums(const Stereo& out, Rng& rng) {
    NoteCache hits;
    const float pan = -0.1f, level = 0.6f;
    for (int bar = 0; bar < kBars; ++bar) {
        double t = bar * kBarSeconds;
        addNote(out, humanize(rng, t), hit(hits, 1, 2, 0.7, rng, renderDrumLow), 0.8f * level, pan);
        addNote(out, humanize(rng, t + 1.5 * kBeatSeconds), hit(hits, 2, 3, 0.3, rng, renderDrumSlap), 0.8f * level, pan);
        addNote(out, humanize(rng, t + 2.5 * kBeatSeconds), hit(hits, 1, 2, 0.7, rng, renderDrumLow), 0.5f * level, pan);
        addNote(out, humanize(rng, t + 3.0 * kBeatSeconds), hit(hits, 2, 3, 0.3, rng, renderDrumSlap), 0.9f * level, pan);
        if (bar >= 4) {  // the woodblock joins for the second half
            const NoteBuffer& block = hit(hits, 3, 1, 0.25, rng, renderWoodblock);
            addNote(out, humanize(rng, t + 1.0 * kBeatSeconds), block, 0.8f * level, pan);
            addNote(out, humanize(rng, t + 3.0 * kBeatSeconds), block, 0.7f * level, pan);
        }
    }
}

}  // namespace

// [SECTION] The mix.

void renderBgMusic1(SynthCanvas& c, Rng& rng) {
    const Stereo out{c.left(), c.right(), c.capacity()};
    // What sits in the room: pad, melody, marimba and shaker get the reverb;
    // bass and drums are added after it, dry and close.
    writePad(out);
    writeMelody(out, rng);
    writeOstinato(out, rng);
    writeShaker(out, rng);
    applyReverb(c.left(), c.right(), c.capacity(),
                {.roomScale = 1.4f, .decaySeconds = 2.2f, .dampingHz = 4500.0f, .wet = 0.3f, .preDelaySeconds = 0.02f, .halfRate = true});
    writeBass(out, rng);
    writeDrums(out, rng);
}

}  // namespace sr::synth
