/*
 * Starts, places and stops sounds on the audio device, and keeps its own record of each one, so
 * whether something is playing is worked out from the engine clock and the clip's length rather
 * than asked of the device. play() and the one-shot calls go through startVoice(), which sends a
 * request with the gain and pan from placementOf(), and they store the returned id with the start
 * time. Each update drops voices whose time is up, then re-places positioned ones against the
 * listener. One bus gain function is shared by all sources; refreshBusGains() pushes a change of
 * it to voices already sounding.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"

namespace sr {

namespace {

/// Engine unscaled seconds: the clock playback runs on.
double now() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->time().unscaledTime : 0.0;
}

AudioDevice* device() {
    AudioService* service = AudioService::current();
    return service ? &service->device() : nullptr;
}

float gainOf(float volume, float scale) { return std::clamp(volume * scale, 0.0f, 1.0f); }

std::function<float(std::string_view)> g_busGain;

}  // namespace

// main_ and oneShots_ are left at their defaults because their ids belong to the other source;
// sharing them would let two components stop the same voice.
SoundSource::SoundSource(const SoundSource& other)
    : ComponentOf<SoundSource>(other),
      sourceName_(other.sourceName_),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnEnable_(other.playOnEnable_),
      falloff_(other.falloff_) {}

const std::string& SoundSource::sourceName() const {
    if (sourceName_.empty()) return objectName();  // components always live on an object
    return sourceName_;
}

void SoundSource::setClip(ClipRef clip) {
    if (clip == clip_) return;
    // One-shots play on, since each Voice holds its own clip.
    if (mainPlaying_) {
        stopVoice(main_);
        mainPlaying_ = false;
    }
    clip_ = std::move(clip);
}

void SoundSource::setVolume(float volume) {
    // The finite check must come first: clamp passes NaN through, and NaN never equals volume_, so
    // the early return below would not work.
    volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (volume == volume_) return;
    volume_ = volume;
    resendGains();
}

float SoundSource::gainFor(float scale) const {
    float bus = g_busGain ? g_busGain(sourceName()) : 1.0f;
    bus = std::isfinite(bus) ? std::clamp(bus, 0.0f, 1.0f) : 1.0f;
    // Only the final product is capped, so a scale above 1 can lift a quiet source: volume 0.5,
    // bus 0.5 and scale 2 give 0.5.
    return gainOf(volume_ * bus, scale);
}

Placement SoundSource::placementOf(float scale, const std::optional<glm::vec3>& at) const {
    if (!at) return {gainFor(scale), 0.0f};
    // With the default falloff, a sound 12 m away has distance gain 6 / 12 = 0.5; at volume 0.8
    // and scale 1 it ends at 0.4.
    Placement p = placementFor(*at, falloff_, AudioListener::current());
    p.gain *= gainFor(scale);
    return p;
}

void SoundSource::resendGains() {
    AudioDevice* d = device();
    if (!d) return;
    if (mainPlaying_) d->setGain(main_.id, gainFor(main_.scale));
    for (const Voice& v : oneShots_) d->setGain(v.id, placementOf(v.scale, v.at).gain);
}

void SoundSource::followListener() {
    AudioDevice* d = device();
    if (!d) return;
    for (const Voice& v : oneShots_) {
        if (!v.at || v.id == kNoVoice) continue;
        const Placement p = placementOf(v.scale, v.at);
        d->setGain(v.id, p.gain);
        d->setPan(v.id, p.pan);
    }
}

void SoundSource::setBusGain(std::function<float(std::string_view)> gain) { g_busGain = std::move(gain); }

void SoundSource::refreshBusGains() {
    if (Engine* e = Engine::currentOrNull())
        for (SoundSource* s : e->findAll<SoundSource>(true)) s->resendGains();
}

// --- playback ------------------------------------------------------------------------

VoiceId SoundSource::startVoice(const ClipRef& clip, float scale, bool loop, const std::optional<glm::vec3>& at) {
    AudioDevice* d = device();
    if (!d) return kNoVoice;
    const Placement p = placementOf(scale, at);
    VoiceRequest request{clip, sourceName(), p.gain, loop, isActiveAndEnabled()};
    if (at) {
        request.position = std::array<float, 3>{at->x, at->y, at->z};
        request.pan = p.pan;
    }
    return d->start(request);
}

void SoundSource::play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        startVoice(clip_, 1.0f, loop_);  // recorded as inaudible; nothing plays
        return;
    }
    if (mainPlaying_) stopVoice(main_);
    // Without a device the id is kNoVoice, but the entry is still kept and timed, so isPlaying()
    // and time() work the same.
    main_ = {startVoice(clip_, 1.0f, loop_), clip_, now(), 1.0f, loop_};
    mainPlaying_ = true;
}

void SoundSource::playOneShot(const ClipRef& clip, float volumeScale) {
    if (!clip) return;
    const float scale = std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 0.0f);
    if (!isActiveAndEnabled()) {
        startVoice(clip, scale, false);
        return;
    }
    releaseFinished();
    oneShots_.push_back({startVoice(clip, scale, false), clip, now(), scale, false});
}

void SoundSource::playOneShotAt(const ClipRef& clip, const glm::vec3& position, float volumeScale) {
    if (!clip) return;
    const float scale = std::max(0.0f, std::isfinite(volumeScale) ? volumeScale : 0.0f);
    if (!isActiveAndEnabled()) {
        startVoice(clip, scale, false, position);
        return;
    }
    releaseFinished();
    oneShots_.push_back({startVoice(clip, scale, false, position), clip, now(), scale, false, position});
}

void SoundSource::stop() {
    if (mainPlaying_) stopVoice(main_);
    mainPlaying_ = false;
    for (Voice& v : oneShots_) stopVoice(v);
    oneShots_.clear();
}

void SoundSource::stopVoice(Voice& v) {
    if (v.id == kNoVoice) return;
    if (AudioDevice* d = device()) d->stop(v.id);
    // Clearing the id makes a second stop of the same voice do nothing.
    v.id = kNoVoice;
}

bool SoundSource::finished(const Voice& v, double at) const {
    // The tolerance absorbs rounding: a 0.2 s clip started at 0.1 and checked at 0.3 gives a
    // difference just under 0.2. Looping voices never finish.
    return !v.loop && at - v.startedAt >= v.clip->lengthSeconds() - 1e-9;
}

void SoundSource::releaseFinished() {
    const double at = now();
    AudioDevice* d = device();
    auto release = [&](const Voice& v) {
        if (d && v.id != kNoVoice) d->release(v.id);
    };
    if (mainPlaying_ && finished(main_, at)) {
        release(main_);
        mainPlaying_ = false;
    }
    // The predicate also releases the device voice, which is sound because erase_if calls it
    // exactly once per element.
    std::erase_if(oneShots_, [&](const Voice& v) {
        if (!finished(v, at)) return false;
        release(v);
        return true;
    });
}

bool SoundSource::isPlaying() const {
    const double at = now();
    if (mainPlaying_ && !finished(main_, at)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return !finished(v, at); });
}

double SoundSource::time() const {
    const double at = now();
    if (!mainPlaying_ || finished(main_, at)) return 0.0;
    double elapsed = at - main_.startedAt;
    double length = main_.clip->lengthSeconds();
    // A 2 s loop at 5 s elapsed reports 1 s. The length check keeps fmod from dividing by zero,
    // which would give NaN.
    return main_.loop && length > 0.0 ? std::fmod(elapsed, length) : elapsed;
}

int SoundSource::playingOneShots() const {
    const double at = now();
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                          [&](const Voice& v) { return !finished(v, at); }));
}

// --- lifecycle ---------------------------------------------------------------------------

void SoundSource::onEnable() {
    if (playOnEnable_ && clip_) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::onUpdate() {
    // Finished voices go first so that followListener() sends nothing for them.
    releaseFinished();
    followListener();
}

void SoundSource::onPause(bool paused) {
    AudioDevice* d = device();
    if (!d) return;
    // startedAt is not shifted here, so timing across a pause relies on the engine clock standing
    // still as well.
    if (mainPlaying_) d->setPaused(main_.id, paused);
    for (const Voice& v : oneShots_) d->setPaused(v.id, paused);
}

}  // namespace sr
