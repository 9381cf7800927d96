/*
 * Keeps a table of voices by id: starting one writes its entry, the setters edit it and stopping
 * erases it.
 */
#include "platform/audio/RecorderDevice.h"

namespace sr {

bool RecorderDevice::play(VoiceId id, const VoiceRequest& request) {
    // Reusing an id overwrites its old entry; the clip must not be null.
    voices_[id] = {request.clip->name(), request.gain, request.loop, false, request.pan};
    return true;
}

void RecorderDevice::setGain(VoiceId voice, float gain) {
    // Using find rather than operator[] keeps a late call from reviving a stopped voice.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void RecorderDevice::setPan(VoiceId voice, float pan) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pan = pan;
}

void RecorderDevice::stop(VoiceId voice) { voices_.erase(voice); }

void RecorderDevice::setPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

const RecorderDevice::VoiceState* RecorderDevice::voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    // Points into the map: valid until that voice is erased, even as others are added.
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace sr
