#pragma once
// Captions: short on-screen words for the sounds that matter to a player who
// cannot hear them: shots, animal calls, the unlock chime. One for the run,
// on the options overlay (kept across scenes); shown while the "Captions"
// option is on.
//
// It reads what the audio device records (every clip started, with its
// source), so any sound the game plays is captioned, whoever plays it; the
// animals' calls take their captions from the species table. A
// caption stays `seconds` of real time; up to `lines` show at once, newest
// at the bottom. The box sits on the screen's bottom edge where it covers no
// button, panel or hint (the middle, else a corner, else the right edge or
// the top: ClearSpot.h).
// Started sounds are read once a frame: a record emptied by
// the console's `sounds` between two frames loses the sounds started just
// before it (the windowed game never empties it).
//
// In Hunter mode a sound placed in the world also says where it came from
// ("[An elephant trumpets, far left]": options/CaptionDirection.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "run/RunState.h"

namespace sr::game {

class Captions : public ComponentOf<Captions> {
public:
    static inline Captions*& instance = RunState::current().slot<Captions*>();   // run state

    // --- editor values (content) -----------------------------------------------------
    Ref<SceneObject> box;        ///< the caption panel (shown while a caption is up)
    Ref<ui::Text> txt_captions;  ///< the lines
    float seconds = 3.0f;        ///< real seconds a caption stays
    int lines = 3;

    /// The caption of a clip, or "" for a sound not worth one.
    static std::string_view captionFor(std::string_view clip);
    /// The captions on screen now, oldest first.
    std::vector<std::string> shown() const;

    void onCreate() override;
    void onAfterUpdate() override;
    void onDestroy() override;

private:
    struct Line {
        std::string text;
        float left;
    };
    void readNewSounds();
    void show();
    /// Moves the box to a spot on the screen's edge that covers no control.
    void keepClear();

    std::vector<Line> lines_;
    std::size_t seenCount_ = 0;
    const StartedSound* lastSeen_ = nullptr;  ///< compared by address only, never read
};

}  // namespace sr::game
