#pragma once
// SoundSource: a component that plays clips, like a speaker on its object.
//
// A source has a name ("effect", "music"; the object's name when unset), a
// volume 0..1, a main clip with a loop flag, and play-on-enable. `play()`
// restarts the main clip; `playOneShot(clip, scale)` fires a clip over
// whatever is playing (one-shots overlap and never cut each other);
// `playOneShotAt(clip, position)` places it in the world: its level falls
// with the distance from the AudioListener and it is panned to the side it
// lies on, followed every frame while it sounds (the listener rides on).
//
// Enabled means the component is active and enabled: a disabled source
// plays nothing (its play calls are recorded as inaudible and do nothing
// else), and disabling a source stops everything it plays. A source with
// play-on-enable and a clip starts its main clip by itself whenever it
// becomes enabled.
//
// Playback is tracked on the engine's unscaled time (so the slow-motion shot,
// played at time scale 0, still runs), the same way in headless and windowed
// runs: a clip that does not loop stops playing once its length has passed.
// The app's pause (phone background, full-screen ad) pauses the voices with
// the clock. Voices go to the installed AudioService's device.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SpatialSound.h"
#include "platform/core/Component.h"

namespace sr {

class SoundSource : public ComponentOf<SoundSource> {
public:
    SoundSource() = default;
    /// A copy has the settings, not the voices: it starts silent.
    SoundSource(const SoundSource& other);

    // --- settings (editor values) ------------------------------------------------
    /// The name `sounds` reports; the object's name when empty.
    const std::string& sourceName() const;
    void setSourceName(std::string name) { sourceName_ = std::move(name); }
    const ClipRef& clip() const { return clip_; }
    /// Changing the clip stops the main clip if it was playing.
    void setClip(ClipRef clip);
    float volume() const { return volume_; }
    /// Clamped to 0..1; playing voices follow at once.
    void setVolume(float volume);
    bool loop() const { return loop_; }
    /// Takes effect at the next play().
    void setLoop(bool loop) { loop_ = loop; }
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool playOnEnable) { playOnEnable_ = playOnEnable; }
    /// How placed one-shots fade with distance.
    const Falloff& falloff() const { return falloff_; }
    void setFalloff(Falloff falloff) { falloff_ = falloff; }

    // --- playback ------------------------------------------------------------------
    /// Plays the main clip from its start (restarting it if playing).
    void play();
    /// Plays `clip` once at volume × volumeScale, over anything playing.
    void playOneShot(const ClipRef& clip, float volumeScale = 1.0f);
    /// The same, sounding from `position` (world metres) for the listener.
    void playOneShotAt(const ClipRef& clip, const glm::vec3& position, float volumeScale = 1.0f);
    /// Stops the main clip and every one-shot.
    void stop();

    /// The main clip or a one-shot is sounding.
    bool isPlaying() const;
    /// Position in the main clip, seconds (0 when it is not playing).
    double time() const;
    /// One-shots still sounding.
    int playingOneShots() const;
    /// Enabled and volume above 0: what it plays can be heard.
    bool audible() const { return isActiveAndEnabled() && volume_ > 0.0f; }

    /// The player's mix (master × music or effects volume), by source name,
    /// 0..1, multiplied into every voice's gain on top of the source's own
    /// volume (which the game's switches and fades keep driving).
    static void setBusGain(std::function<float(std::string_view sourceName)> gain);
    /// Re-sends the gains of every voice playing (after the mix changed).
    static void refreshBusGains();

    // --- lifecycle -------------------------------------------------------------------
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onPause(bool paused) override;

private:
    struct Voice {
        VoiceId id = kNoVoice;
        ClipRef clip;
        double startedAt = 0.0;  ///< engine unscaled seconds
        float scale = 1.0f;
        bool loop = false;
        std::optional<glm::vec3> at{};  ///< where a placed one-shot sounds from
    };

    VoiceId startVoice(const ClipRef& clip, float scale, bool loop, const std::optional<glm::vec3>& at = {});
    float gainFor(float scale) const;
    /// gainFor(scale) and, for a placed voice, its distance and pan now.
    Placement placementOf(float scale, const std::optional<glm::vec3>& at) const;
    void followListener();
    void resendGains();
    bool finished(const Voice& v, double now) const;
    void releaseFinished();
    void stopVoice(Voice& v);

    std::string sourceName_;
    ClipRef clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnEnable_ = false;
    Falloff falloff_;

    bool mainPlaying_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace sr
