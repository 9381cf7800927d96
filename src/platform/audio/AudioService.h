#pragma once
// The audio layer (platform/audio): every sound of Savanna Rider, made in code.
//
// [SECTION] What is here
//   AudioClip      a named clip: length, format, 16-bit PCM made on first use
//   ClipLibrary    the synthesized clips by name (ClipNames.h lists them)
//   SoundSource    the component that plays clips: volume, loop, one-shots,
//                  play-on-enable; silent when disabled
//   AudioDevice    where voices go: MixerDevice (SDL2_mixer) or RecorderDevice
//                  (headless: plays nothing, records what would be heard)
//   AudioService   this file: the one installed device and library; the app
//                  creates it at start-up and keeps it for the run
//
// [SECTION] Modes
// `AudioOutput::Mixer` (the window): opens SDL2_mixer and warms the clip
// library on a worker thread, so the first frame never waits for the music.
// If no sound device can be opened the game carries on with the recorder,
// and a log line says why. `AudioOutput::Recorder` (headless, tests): no
// device, no samples synthesized, only names and lengths, so a cold start
// costs nothing.
//
// [SECTION] Contract with the frame loop
// Call `update()` once a frame (or `attachTo(engine)` once, which does it
// from the engine's render phase). The console's `sounds` command answers
// `startedSoundsJson(takeStartedSounds())`. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // declarations only: the .cpp files that build JSON include the library

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"

namespace sr {

class Engine;
class MixerDevice;
class RecorderDevice;

enum class AudioOutput {
    Recorder,  ///< headless: record what would be heard
    Mixer,     ///< the sound card through SDL2_mixer
};

class AudioService {
public:
    /// Opens the output and installs this service as the current one (until
    /// it is destroyed; then the one it replaced is current again).
    explicit AudioService(AudioOutput output, ClipLibrary& clips = ClipLibrary::standard());
    ~AudioService();  ///< stops every voice and closes the device
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    /// The installed service, or null (sources then play silently, unrecorded).
    static AudioService* current();

    AudioDevice& device() { return *device_; }
    /// The SDL mixer, or null when recording (asked for, or as a fallback).
    MixerDevice* mixer() { return mixer_; }
    /// The recorder, or null when playing through the mixer.
    RecorderDevice* recorder() { return recorder_; }
    ClipLibrary& clips() { return clips_; }

    /// A clip of the current service's library (or of the standard library
    /// when none is installed), by exact name; null if unknown.
    static ClipRef clip(std::string_view name);

    /// The clips started since the last call (the console's `sounds`).
    std::vector<StartedSound> takeStartedSounds() { return device_->takeStarted(); }

    /// Once a frame: lets the device start voices whose clip became ready.
    void update() { device_->update(); }
    /// Calls update() from the engine's render phase for as long as both live.
    void attachTo(Engine& engine);

private:
    ClipLibrary& clips_;
    std::unique_ptr<AudioDevice> device_;
    MixerDevice* mixer_ = nullptr;
    RecorderDevice* recorder_ = nullptr;
    AudioService* previous_ = nullptr;
    std::shared_ptr<AudioService*> alive_;  // the engine hook's way to know we are gone
};

/// `[{"clip":"BtnClick","source":"effect","audible":true},…]`, keys in that
/// order (an ordered_json: dump() keeps it). A sound placed in the world adds
/// `"position":[x,y,z],"pan":p,"gain":g` (metres to the centimetre, pan and
/// gain to the thousandth) after those three.
nlohmann::ordered_json startedSoundsJson(const std::vector<StartedSound>& sounds);

}  // namespace sr
