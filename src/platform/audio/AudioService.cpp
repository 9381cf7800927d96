/*
 * Chooses the sound output, installs the service as the current one, and turns started sounds into
 * JSON. Services form a chain: each remembers the one it replaced, and its destructor puts that
 * one back.
 */
#include "platform/audio/AudioService.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/audio/MixerDevice.h"
#include "platform/audio/RecorderDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sr {

namespace {
AudioService* g_current = nullptr;
}  // namespace

AudioService::AudioService(AudioOutput output, ClipLibrary& clips)
    : clips_(clips), alive_(std::make_shared<AudioService*>(this)) {
    if (output == AudioOutput::Mixer) {
        std::string error;
        // A failed open leaves device_ empty, so the recorder below takes over and device_ is set
        // whichever way this goes.
        if (auto mixer = MixerDevice::open(&error)) {
            // Take the raw pointer first: the move on the next line empties mixer.
            mixer_ = mixer.get();
            device_ = std::move(mixer);
            clips_.startWarming();
        } else {
            Log::write("audio: no sound device (" + error + "), the game plays silently");
        }
    }
    if (!device_) {
        auto recorder = std::make_unique<RecorderDevice>();
        recorder_ = recorder.get();
        device_ = std::move(recorder);
    }
    previous_ = g_current;
    g_current = this;
}

AudioService::~AudioService() {
    if (g_current == this) g_current = previous_;
    *alive_ = nullptr;
    device_.reset();
}

AudioService* AudioService::current() { return g_current; }

ClipRef AudioService::clip(std::string_view name) {
    // Names resolve even before a service is installed, through the standard library.
    return g_current ? g_current->clips_.find(name) : ClipLibrary::standard().find(name);
}

void AudioService::attachTo(Engine& engine) {
    // The hook holds a weak reference, so it neither extends the service's life nor calls update()
    // on a destroyed one: lock() then fails.
    std::weak_ptr<AudioService*> alive = alive_;
    engine.addHook(FramePhase::Render, [alive] {
        if (auto self = alive.lock(); self && *self) (*self)->update();
    });
}

namespace {
/// Short, steady numbers in replies: centimetres and thousandths. (Dividing
/// the rounded count gives the double nearest the decimal, which prints short.)
double rounded(float v, double perUnit) { return std::round(double(v) * perUnit) / perUnit; }
}  // namespace

nlohmann::ordered_json startedSoundsJson(const std::vector<StartedSound>& sounds) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const StartedSound& s : sounds) {
        nlohmann::ordered_json entry{{"clip", s.clip}, {"source", s.source}, {"audible", s.audible}};
        if (s.placed) {
            const auto& p = s.placed->position;
            // For example, 1.234 m becomes 123.4, rounds to 123 and is written as 1.23.
            entry["position"] = {rounded(p[0], 100), rounded(p[1], 100), rounded(p[2], 100)};
            entry["pan"] = rounded(s.placed->pan, 1000);
            entry["gain"] = rounded(s.placed->gain, 1000);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace sr
