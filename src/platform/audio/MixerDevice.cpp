/*
 * Plays clips on SDL_mixer's channels and maps each voice id to the channel that carries it. A
 * voice whose clip already has samples starts at once; otherwise it waits in a pending list while
 * the samples are made, and update() starts it later, so update() has to be called regularly.
 * Gain, pan, pause and stop act on the channel if there is one, else on the pending entry, so
 * callers need not know which state a voice is in. The audio thread enters through the output
 * probe, which shares its counters with the rest through atomics.
 */
#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace sr {

namespace {

// Set when open() succeeds and cleared at the end of the destructor, so a new device can be opened
// once the old one is gone.
bool g_open = false;  // SDL_mixer has one global device

int toMixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MixerDevice::kHeadroom * MIX_MAX_VOLUME));
}

/// Balance: the side away from the sound is turned down, the near one stays
/// full. 255/255 is no panning at all (SDL_mixer then drops the effect).
void applyPan(int channel, float pan) {
    // std::clamp would let a NaN through, so a pan that isn't finite becomes the centre. Example:
    // pan 0.5 gives left 255 × 0.5, rounded to 128, and right 255.
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<MixerDevice>();
    };
    if (g_open) return fail("the mixer is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("SDL_InitSubSystem(AUDIO) failed: ") + SDL_GetError());
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the cleanup call, which could replace SDL's stored error.
        std::string why = std::string("Mix_OpenAudio failed: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    std::unique_ptr<MixerDevice> device(new MixerDevice());
    // The device may open with another rate, format or channel count than requested. The real
    // values are read back because chunkFor() converts to them and probe() decodes by them.
    Uint16 format = 0;
    if (Mix_QuerySpec(&device->spec_.frequency, &format, &device->spec_.channels) == 0) {
        std::string why = std::string("Mix_QuerySpec failed: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    device->spec_.format = format;
    if (Mix_AllocateChannels(kChannels) != kChannels) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("Mix_AllocateChannels failed");
    }
    // Hooked after spec_ is filled, since the audio thread may call the probe from here on and
    // reads spec_ without a lock.
    Mix_SetPostMix(&MixerDevice::probe, device.get());
    g_open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::write("audio: mixer open (" + std::string(driver ? driver : "?") + ", " +
               std::to_string(device->spec_.frequency) + " Hz, " + std::to_string(device->spec_.channels) +
               " ch)");
    return device;
}

// Remembers each clip handed off, so several plays of an unfinished clip start one thread, not one
// each. The thread holds its own ClipRef, which keeps the clip alive until pcm() returns.
void MixerDevice::makeElsewhere(const ClipRef& clip) {
    for (const ClipRef& c : handedOff_)
        if (c == clip) return;
    handedOff_.push_back(clip);
    // Without threads the next update() makes it, after this frame is shown.
    if (kThreadsAvailable) makers_.emplace_back([clip] { clip->pcm(); });
}

MixerDevice::~MixerDevice() {
    // A std::thread destroyed while joinable ends the program. The join waits for clips still
    // being made, so closing can take as long as their synthesis.
    for (auto& t : makers_) t.join();
    // Reverse order of opening: silence, unhook, free chunks, close.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    // Frees the chunk headers but not the samples: quick-loaded chunks borrow them from the clip
    // or from the entry's converted buffer.
    for (auto& c : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// --- the output probe (audio thread) -------------------------------------------------

void MixerDevice::probe(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<MixerDevice*>(self);
    const Spec& spec = device->spec_;
    std::uint32_t peak = 0;
    int sampleBytes = 2;
    if (spec.format == AUDIO_F32SYS) {
        sampleBytes = 4;
        for (int i = 0; i + 4 <= bytes; i += 4) {
            float v;
            std::memcpy(&v, stream + i, 4);
            // Brings float samples to the 16-bit scale: 0.5 counts as 16384, and anything beyond
            // full scale as 32768.
            peak = std::max(peak, static_cast<std::uint32_t>(std::min(1.0f, std::fabs(v)) * 32768.0f));
        }
    } else {
        for (int i = 0; i + 2 <= bytes; i += 2) {
            std::int16_t v;
            std::memcpy(&v, stream + i, 2);
            // Widened to int first, because the magnitude of -32768 doesn't fit in 16 bits.
            peak = std::max(peak, static_cast<std::uint32_t>(std::abs(static_cast<int>(v))));
        }
    }
    // For 16-bit stereo, 4096 bytes / (2 × 2) = 1024 frames.
    device->probeFrames_.fetch_add(static_cast<std::uint64_t>(bytes / (sampleBytes * std::max(1, spec.channels))),
                                   std::memory_order_relaxed);
    std::uint32_t seen = device->probePeak_.load(std::memory_order_relaxed);
    // Raises the stored peak to the larger value. A failed exchange reloads `seen`, so the loop
    // ends once the peak is stored or a value at least as high is found there.
    while (peak > seen && !device->probePeak_.compare_exchange_weak(seen, peak, std::memory_order_relaxed)) {
    }
}

// The two loads are separate, so the frame count and peak may come from different callbacks.
MixerDevice::OutputStats MixerDevice::outputStats() const {
    return {probeFrames_.load(std::memory_order_relaxed),
            static_cast<float>(probePeak_.load(std::memory_order_relaxed)) / 32768.0f};
}

void MixerDevice::resetOutputStats() {
    probeFrames_.store(0, std::memory_order_relaxed);
    probePeak_.store(0, std::memory_order_relaxed);
}

// --- voices ------------------------------------------------------------------------------

bool MixerDevice::play(VoiceId id, const VoiceRequest& request) {
    const ClipRef& clip = request.clip;
    if (clip->frameCount() == 0) return false;
    if (!clip->synthesized()) {
        // Never made on this thread (the menu's music would hold the first
        // frame back): a warm-up worker or one of ours makes it, and the voice
        // starts on the update() after it is done.
        if (!clip->synthesizing()) makeElsewhere(clip);
        // Queued with the request's settings; true here means accepted, not yet audible.
        pending_.push_back({id, clip, request.gain, request.loop, false, request.pan});
        return true;
    }
    return startNow(id, clip, request.gain, request.loop, false, request.pan);
}

bool MixerDevice::startNow(VoiceId id, const ClipRef& clip, float gain, bool loop, bool paused, float pan) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return false;
    int channel = -1;
    // Mix_Playing also counts paused and fading channels, so neither is taken over by a new voice.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
    }
    if (channel < 0) {
        Log::write("audio: all " + std::to_string(kChannels) + " mixer channels busy, " + clip->name() +
                   " not played");
        return false;
    }
    // Volume and balance before play: the first sample already sounds right
    // (and a channel never keeps the balance of the voice it had before).
    Mix_Volume(channel, toMixVolume(gain));
    applyPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::write("audio: Mix_PlayChannel failed for " + clip->name() + ": " + Mix_GetError());
        return false;
    }
    // A voice paused while it was pending has to begin paused.
    if (paused) Mix_Pause(channel);
    channelVoice_[channel] = id;
    return true;
}

// Looks clips up by identity, not by name, so a replacement of the same name gets its own chunk.
// The entry's ClipRef keeps the samples alive for as long as the chunk points at them.
Mix_Chunk* MixerDevice::chunkFor(const ClipRef& clip) {
    for (auto& c : chunks_)
        if (c.clip == clip) return c.chunk;
    const std::vector<std::int16_t>& pcm = clip->pcm();  // blocks only if nobody made it yet
    ClipChunk entry;
    entry.clip = clip;
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                                   spec_.format, static_cast<Uint8>(spec_.channels), spec_.frequency);
    if (needed < 0) {
        Log::write("audio: cannot convert " + clip->name() + ": " + SDL_GetError());
        return nullptr;
    }
    const auto bytes = static_cast<int>(pcm.size() * sizeof(std::int16_t));
    if (needed == 0) {
        // Same format as the device: play the clip's own samples (SDL only reads them).
        entry.chunk = Mix_QuickLoad_RAW(
            const_cast<Uint8*>(reinterpret_cast<const Uint8*>(pcm.data())), static_cast<Uint32>(bytes));
    } else {
        // SDL converts in place and needs len × len_mult bytes: 1000 bytes with a multiplier of 2
        // take a 2000-byte buffer.
        entry.converted.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(entry.converted.data(), pcm.data(), static_cast<std::size_t>(bytes));
        cvt.len = bytes;
        cvt.buf = entry.converted.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::write("audio: conversion of " + clip->name() + " failed: " + SDL_GetError());
            return nullptr;
        }
        entry.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
        entry.converted.shrink_to_fit();  // the conversion's working room is not kept
        // Taken after the shrink, which may move the buffer and would leave an earlier pointer
        // dangling.
        entry.chunk = Mix_QuickLoad_RAW(entry.converted.data(), static_cast<Uint32>(entry.converted.size()));
    }
    if (!entry.chunk) {
        Log::write("audio: Mix_QuickLoad_RAW failed for " + clip->name() + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_.push_back(std::move(entry));
    return chunks_.back().chunk;
}

// channelVoice_ keeps the id of a voice that has ended by itself, so a matching entry counts only
// while its channel is playing.
int MixerDevice::channelOf(VoiceId voice) const {
    if (voice == kNoVoice) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[ch] == voice) return Mix_Playing(ch) ? ch : -1;
    return -1;
}

// The pointer holds until pending_ next changes.
MixerDevice::PendingVoice* MixerDevice::pendingOf(VoiceId voice) {
    for (auto& p : pending_)
        if (p.id == voice) return &p;
    return nullptr;
}

// For a pending voice the value is stored and applied when it starts; for an ended or unknown
// voice nothing happens.
void MixerDevice::setGain(VoiceId voice, float gain) {
    if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixVolume(gain));
    else if (PendingVoice* p = pendingOf(voice)) p->gain = gain;
}

void MixerDevice::setPan(VoiceId voice, float pan) {
    if (int ch = channelOf(voice); ch >= 0) applyPan(ch, pan);
    else if (PendingVoice* p = pendingOf(voice)) p->pan = pan;
}

void MixerDevice::stop(VoiceId voice) {
    if (int ch = channelOf(voice); ch >= 0) {
        // The id is cleared before the fade, so later calls can't reach the voice, though its
        // channel stays busy until the fade ends.
        channelVoice_[ch] = kNoVoice;
        // A paused channel would never finish its fade: halt it (it is silent anyway).
        if (Mix_Paused(ch)) Mix_HaltChannel(ch);
        else Mix_FadeOutChannel(ch, kFadeOutMs);
        return;
    }
    // A voice still waiting for its samples is dropped from the list, so update() won't start it.
    std::erase_if(pending_, [voice](const PendingVoice& p) { return p.id == voice; });
}

void MixerDevice::setPaused(VoiceId voice, bool paused) {
    if (int ch = channelOf(voice); ch >= 0) {
        if (paused) Mix_Pause(ch);
        else Mix_Resume(ch);
    } else if (PendingVoice* p = pendingOf(voice)) {
        p->paused = paused;
    }
}

void MixerDevice::update() {
    if (pending_.empty()) return;
    if (!kThreadsAvailable) {
        // One clip an update: a frame holds at most one clip's making.
        for (auto& p : pending_)
            if (!p.clip->synthesized()) {
                p.clip->pcm();
                break;
            }
    }
    // Working on a swapped-out list lets unfinished voices go back into pending_ in their old
    // order without changing the list being walked.
    std::vector<PendingVoice> waiting;
    waiting.swap(pending_);
    for (auto& p : waiting) {
        if (p.clip->synthesized()) startNow(p.id, p.clip, p.gain, p.loop, p.paused, p.pan);
        else pending_.push_back(std::move(p));
    }
}

// Channel -1 asks for the count over all channels; pending voices aren't included.
int MixerDevice::busyChannels() const { return Mix_Playing(-1); }

}  // namespace sr
