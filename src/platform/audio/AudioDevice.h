#pragma once
// AudioDevice: where sound sources send their voices.
//
// Two devices exist: MixerDevice plays through SDL2_mixer (the windowed
// game), RecorderDevice plays nothing and only keeps the record (headless
// runs and tests). Both keep the same record of started clips: for every
// start, the clip, the source's name and whether it was audible (the source
// enabled and its volume above 0), and for a sound placed in the world where
// it was and how it reached the listener (pan and gain). The console's
// `sounds` command reads and clears that record.
//
// A voice is one playing clip, addressed by a VoiceId that is unique for the
// whole run; an id the device no longer knows (finished, stopped, or from an
// earlier device) is ignored by every call. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sr {

using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

/// Where a positioned sound started and how the listener heard it then.
struct SoundPlacement {
    std::array<float, 3> position{};  ///< world metres of the emitter
    float pan = 0.0f;                 ///< −1 left .. +1 right
    float gain = 0.0f;                ///< the voice's level, distance included
    bool operator==(const SoundPlacement&) const = default;
};

/// One clip started on a source, as `sounds` lists it.
struct StartedSound {
    std::string clip;
    std::string source;
    bool audible = false;
    std::optional<SoundPlacement> placed{};  ///< set for sounds placed in the world
    bool operator==(const StartedSound&) const = default;
};

struct VoiceRequest {
    ClipRef clip;
    std::string_view source;     ///< the source's name, e.g. "effect", "music"
    float gain = 1.0f;           ///< 0..1: the source's volume × the one-shot's scale
    bool loop = false;
    bool sourceEnabled = true;   ///< a disabled source is recorded, never heard
    /// Set for a sound placed in the world (its position; `gain` then
    /// already carries the distance).
    std::optional<std::array<float, 3>> position{};
    float pan = 0.0f;            ///< −1 left .. +1 right
};

class AudioDevice {
public:
    static constexpr std::size_t kRecordCapacity = 1024;  ///< starts kept; older ones drop out

    virtual ~AudioDevice() = default;

    /// Records the start and, if the source is enabled, plays the clip
    /// (even at gain 0: a fade may raise it later). Returns the voice, or
    /// kNoVoice when nothing plays.
    VoiceId start(const VoiceRequest& request);
    virtual void setGain(VoiceId voice, float gain) = 0;
    /// Moves a voice in the stereo field, −1 left .. +1 right.
    virtual void setPan(VoiceId voice, float pan) = 0;
    /// Stops a voice (with a few milliseconds of fade, so it does not click).
    virtual void stop(VoiceId voice) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    /// The source is done with this voice (its length has passed): let it end
    /// by itself, forget it. Nothing is cut.
    virtual void release(VoiceId /*voice*/) {}
    /// Once a frame: starts voices whose clip has become ready.
    virtual void update() {}
    /// "mixer" or "recorder".
    virtual std::string_view kind() const = 0;

    /// The clips started since the last call, oldest first; clears the record.
    std::vector<StartedSound> takeStarted();
    /// The record without clearing it.
    const std::deque<StartedSound>& started() const { return started_; }

protected:
    /// Plays the request as voice `id`; false when it could not.
    virtual bool play(VoiceId id, const VoiceRequest& request) = 0;

private:
    std::deque<StartedSound> started_;
};

}  // namespace sr
