#pragma once
// MixerDevice: the sound card, through SDL2_mixer.
//
// Opens SDL's audio subsystem and the mixer (Mix_OpenAudio: 44.1 kHz, 16-bit,
// stereo, 1024-frame buffers; the driver may change rate or channels, and
// clips are converted to what it gives). Each voice is one mixer channel;
// its volume is the voice's gain and its stereo balance the voice's pan
// (Mix_SetPanning: the far side is turned down, the near side stays full,
// so a sound straight ahead is exactly as loud as an unplaced one). A clip still being synthesized by the
// warm-up thread starts as soon as it is ready (checked in update()), so the
// main thread never waits for the music. SDL_AUDIODRIVER=dummy works: the
// mixer then runs at real-time pace and its output goes nowhere.
//
// An output probe (SDL_mixer's post-mix hook) measures what is actually
// sent to the driver: frames mixed and the peak sample, so tests can prove a
// muted source is silent in the mixer's real output. One MixerDevice at a
// time (SDL_mixer is a single global device).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace sr {

class MixerDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 32;            ///< voices that can sound at once
    static constexpr int kFadeOutMs = 12;           ///< a stopped voice fades this long (no click)
    /// Every voice's gain is scaled by this (−2.5 dB): clips peak at −1 dBFS
    /// each, and a shot over the music must not clip the mixed output.
    static constexpr float kHeadroom = 0.75f;

    struct Spec {
        int frequency = 0;  ///< Hz the driver runs at
        int channels = 0;   ///< 1 mono, 2 stereo
        std::uint16_t format = 0;  ///< SDL audio format
    };
    struct OutputStats {
        std::uint64_t frames = 0;  ///< frames the mixer produced since the last reset
        float peak = 0.0f;         ///< highest |sample| among them, 1 = full scale
    };

    /// Opens the audio device; null (and `error` says why) if it cannot.
    static std::unique_ptr<MixerDevice> open(std::string* error);
    ~MixerDevice() override;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    void setGain(VoiceId voice, float gain) override;
    void setPan(VoiceId voice, float pan) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void update() override;
    std::string_view kind() const override { return "mixer"; }

    const Spec& spec() const { return spec_; }
    /// Channels playing (or fading out) right now.
    int busyChannels() const;
    /// Voices waiting for their clip's samples.
    std::size_t pendingVoices() const { return pending_.size(); }

    /// What left the mixer since the last reset (any thread).
    OutputStats outputStats() const;
    void resetOutputStats();

protected:
    bool play(VoiceId id, const VoiceRequest& request) override;

private:
    struct ClipChunk {
        ClipRef clip;
        std::vector<std::uint8_t> converted;  ///< empty when the clip's samples fit the device as they are
        Mix_Chunk* chunk = nullptr;
    };
    struct PendingVoice {
        VoiceId id;
        ClipRef clip;
        float gain;
        bool loop;
        bool paused;
        float pan;
    };

    MixerDevice() = default;
    bool startNow(VoiceId id, const ClipRef& clip, float gain, bool loop, bool paused, float pan);
    Mix_Chunk* chunkFor(const ClipRef& clip);
    /// Starts making the clip's samples on a thread of its own (once per clip).
    void makeElsewhere(const ClipRef& clip);
    int channelOf(VoiceId voice) const;
    PendingVoice* pendingOf(VoiceId voice);
    static void probe(void* self, std::uint8_t* stream, int bytes);

    Spec spec_;
    std::vector<ClipChunk> chunks_;
    VoiceId channelVoice_[kChannels] = {};
    std::vector<PendingVoice> pending_;
    std::vector<ClipRef> handedOff_;    ///< clips makeElsewhere was asked for
    std::vector<std::thread> makers_;   ///< joined when the device closes
    std::atomic<std::uint64_t> probeFrames_{0};
    std::atomic<std::uint32_t> probePeak_{0};  ///< in 1/32768ths of full scale
};

}  // namespace sr
