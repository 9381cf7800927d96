#pragma once
// RecorderDevice: the headless stand-in for the sound card. It plays nothing,
// never touches a clip's samples, and keeps the record of what would have
// been heard (AudioDevice::takeStarted). It also tracks its voices' gain, pan
// and pause state so tests can ask what a voice would sound like now.

#include <unordered_map>

#include "platform/audio/AudioDevice.h"

namespace sr {

class RecorderDevice final : public AudioDevice {
public:
    struct VoiceState {
        std::string clip;
        float gain = 1.0f;
        bool loop = false;
        bool paused = false;
        float pan = 0.0f;
    };

    void setGain(VoiceId voice, float gain) override;
    void setPan(VoiceId voice, float pan) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void release(VoiceId voice) override { stop(voice); }
    std::string_view kind() const override { return "recorder"; }

    /// A voice started and neither stopped nor released, or null. (The
    /// recorder has no clock: its sources tell it when a one-shot is over.)
    const VoiceState* voice(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }
    const std::unordered_map<VoiceId, VoiceState>& voices() const { return voices_; }

protected:
    bool play(VoiceId id, const VoiceRequest& request) override;

private:
    std::unordered_map<VoiceId, VoiceState> voices_;
};

}  // namespace sr
