/*
 * Holds a sound whose length is fixed at construction and whose samples may be made later, once,
 * by whichever thread first asks. The ready flag is the gate: pcm() returns the buffer directly
 * when it is set and otherwise goes through call_once, where competing callers wait.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace sr {

AudioClip::AudioClip(std::string name, double lengthSeconds, int channels, bool loopable,
                     ClipKind kind, Synthesizer synthesize)
    : name_(std::move(name)),
      frames_(lengthSeconds > 0 ? static_cast<std::size_t>(std::llround(lengthSeconds * kSampleRate)) : 0),
      channels_(channels == 2 ? 2 : 1),
      loopable_(loopable),
      kind_(kind),
      synthesize_(std::move(synthesize)) {}

AudioClip::AudioClip(std::string name, int channels, bool loopable, ClipKind kind,
                     std::vector<std::int16_t> pcm)
    : name_(std::move(name)),
      frames_(pcm.size() / static_cast<std::size_t>(channels == 2 ? 2 : 1)),
      channels_(channels == 2 ? 2 : 1),
      loopable_(loopable),
      kind_(kind) {
    pcm_ = std::move(pcm);
    // Drops an incomplete last frame: 5 stereo samples make 2 frames, so 4 samples stay.
    pcm_.resize(frames_ * static_cast<std::size_t>(channels_));
    claimed_.store(true, std::memory_order_relaxed);
    ready_.store(true, std::memory_order_release);
}

const std::vector<std::int16_t>& AudioClip::pcm() const {
    if (synthesized()) return pcm_;
    std::call_once(once_, [this] {
        claimed_.store(true, std::memory_order_release);
        std::vector<std::int16_t> samples;
        // The recipe receives this clip to read its length and format; calling pcm() on it from
        // there would re-enter the same call_once.
        if (synthesize_) samples = synthesize_(*this);
        const std::size_t expected = frames_ * static_cast<std::size_t>(channels_);
        if (samples.size() != expected) {
            // A recipe bug must not change the clip's promised length: pad or cut.
            Log::write("audio: clip " + name_ + " synthesized " + std::to_string(samples.size()) +
                       " samples, expected " + std::to_string(expected));
            samples.resize(expected, 0);
        }
        pcm_ = std::move(samples);
        // Set only after the samples are in place: the release store pairs with the acquire in
        // synthesized(), so a thread that sees true also sees the finished buffer.
        ready_.store(true, std::memory_order_release);
    });
    return pcm_;
}

}  // namespace sr
