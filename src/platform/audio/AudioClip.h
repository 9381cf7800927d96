#pragma once
// AudioClip: one named sound of the game: its length and its 16-bit PCM.
//
// Clips are synthesized in code, never loaded from files. A clip knows its
// name, length and format from the moment it exists; the samples are made on
// first use of `pcm()` (or ahead of time by a worker, see ClipLibrary), so the
// headless game, which never plays anything, never pays for them. Immutable
// once made and safe to share between threads: the mixer's audio thread reads
// the same samples the main thread handed it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sr {

/// What a clip is for; mastering normalizes each kind to its own loudness.
enum class ClipKind {
    Interface,  ///< clicks and ticks of the menus: short and modest
    Effect,     ///< weapons, impacts, rewards
    Creature,   ///< horse and animal voices
    Footsteps,  ///< hoof loops
    Music,      ///< the background loop
    Ambience,   ///< the savanna bed under everything
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;  ///< frames per second of every clip

    /// Makes the interleaved 16-bit samples: exactly frameCount() × channels().
    using Synthesizer = std::function<std::vector<std::int16_t>(const AudioClip&)>;

    /// A clip whose samples `synthesize` makes on first use.
    AudioClip(std::string name, double lengthSeconds, int channels, bool loopable, ClipKind kind,
              Synthesizer synthesize);
    /// A clip made of ready samples (tests, tools); the length follows from them.
    AudioClip(std::string name, int channels, bool loopable, ClipKind kind,
              std::vector<std::int16_t> pcm);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Seconds of audio; exact (frameCount / sample rate).
    double lengthSeconds() const { return static_cast<double>(frames_) / kSampleRate; }
    std::size_t frameCount() const { return frames_; }
    int channels() const { return channels_; }
    int sampleRate() const { return kSampleRate; }
    /// Authored to loop: its end joins its start without a seam.
    bool loopable() const { return loopable_; }
    ClipKind kind() const { return kind_; }

    /// The interleaved samples. Synthesizes them on first use (blocking; any
    /// thread); later calls return at once.
    const std::vector<std::int16_t>& pcm() const;
    /// The samples exist (a non-blocking check for the mixer).
    bool synthesized() const { return ready_.load(std::memory_order_acquire); }
    /// Some thread is making the samples right now.
    bool synthesizing() const {
        return claimed_.load(std::memory_order_acquire) && !synthesized();
    }

private:
    std::string name_;
    std::size_t frames_;
    int channels_;
    bool loopable_;
    ClipKind kind_;
    Synthesizer synthesize_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> claimed_{false};
    mutable std::atomic<bool> ready_{false};
    mutable std::vector<std::int16_t> pcm_;
};

/// Clips are shared, immutable assets: fields of components hold them this way.
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace sr
