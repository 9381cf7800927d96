/*
 * Keeps a bounded log of sound starts and hands out voice ids, leaving actual playback to the
 * derived device's play.
 */
#include "platform/audio/AudioDevice.h"

#include <atomic>

namespace sr {

namespace {
// Unique over the run, so an id kept from an earlier device never matches.
std::atomic<VoiceId> g_nextVoice{1};
}  // namespace

VoiceId AudioDevice::start(const VoiceRequest& request) {
    if (!request.clip) return kNoVoice;
    const bool audible = request.sourceEnabled && request.gain > 0.0f;
    StartedSound record{request.clip->name(), std::string(request.source), audible};
    if (request.position) record.placed = SoundPlacement{*request.position, request.pan, request.gain};
    // Recorded before the enabled check and before play, so silent, disabled and failed starts are
    // listed too.
    started_.push_back(std::move(record));
    if (started_.size() > kRecordCapacity) started_.pop_front();
    if (!request.sourceEnabled) return kNoVoice;
    // Counting starts at 1, which keeps 0 free for kNoVoice; a failed play still uses up its id.
    VoiceId id = g_nextVoice.fetch_add(1, std::memory_order_relaxed);
    return play(id, request) ? id : kNoVoice;
}

std::vector<StartedSound> AudioDevice::takeStarted() {
    std::vector<StartedSound> out(started_.begin(), started_.end());
    started_.clear();
    return out;
}

}  // namespace sr
