/*
 * Captions the sounds the audio device has recorded since the last frame. Each frame onAfterUpdate
 * reads the new entries into lines_, ages the lines by real time, drops the expired ones and
 * redraws the box. What counts as new rests on two marks, seenCount_ and lastSeen_, which have to
 * move together whenever the record is read. A single instance is kept, and later ones destroy
 * their own object.
 */
#include "options/Captions.h"

#include "options/CaptionDirection.h"
#include "options/OptionsStore.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipNames.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ClearSpot.h"
#include "platform/ui/Widget.h"
#include "run/SpeciesTable.h"

namespace sr::game {

std::string_view Captions::captionFor(std::string_view clip) {
    using namespace clipnames;
    // The animals' calls are captioned as the species table words them.
    for (const SpeciesRow& species : kSpeciesTable) {
        // Without the empty test, a species with no call clip would match a sound with an empty
        // name.
        if (!species.callClip.empty() && clip == species.callClip) return species.callCaption;
        if (!species.hunterCallClip.empty() && clip == species.hunterCallClip) return species.hunterCallCaption;
    }
    static const std::pair<const char*, const char*> table[] = {
        {kGunshot, "[Gunshot]"},
        {kShootSlow, "[Gunshot, slow motion]"},
        {kGunEmpty, "[Empty click: no bullets]"},
        {kBowRelease, "[Arrow loosed]"},
        {kArrowThrow, "[Arrow flies]"},
        {kArrowImpact, "[Arrow strikes]"},
        {kHorseNeigh, "[Your horse neighs]"},
        {kHorseSnort, "[Your horse snorts]"},
        {kUnlock, "[Unlock chime]"},
    };
    for (auto& [name, caption] : table)
        if (clip == name) return caption;
    return {};
}

void Captions::onCreate() {
    if (instance && instance != this) {
        SceneObject::destroy(&object());
        return;
    }
    instance = this;
    // What was played before the captions existed is not news.
    if (AudioService* audio = AudioService::current()) {
        const auto& record = audio->device().started();
        seenCount_ = record.size();
        lastSeen_ = record.empty() ? nullptr : &record.back();
    }
}

void Captions::onDestroy() {
    // A duplicate destroyed by onCreate also ends up here, and must not clear the pointer to the
    // one that stays.
    if (instance == this) instance = nullptr;
}

std::vector<std::string> Captions::shown() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

void Captions::readNewSounds() {
    AudioService* audio = AudioService::current();
    if (!audio) return;
    const auto& record = audio->device().started();
    const std::size_t n = record.size();
    // Where the new entries begin. The record only grows, drops its oldest
    // entries at capacity (the rest stay where they are in memory), or is
    // emptied by the console.
    std::size_t first = 0;
    // Nothing was dropped if the last seen entry still sits at its old index. With 5 seen and 7
    // recorded, entry 4 has the same address and reading starts at 5.
    if (n >= seenCount_ && seenCount_ > 0 && &record[seenCount_ - 1] == lastSeen_) {
        first = seenCount_;
    } else if (n >= seenCount_ && lastSeen_) {
        // Old entries were dropped, so indices have shifted: look for the last seen entry by its
        // address, from the newest back. If it is gone too, first stays 0 and the whole record
        // counts as new.
        for (std::size_t i = n; i-- > 0;)
            if (&record[i] == lastSeen_) {
                first = i + 1;
                break;
            }
    }
    // With captions off the loop is skipped but the marks below still advance, so switching them
    // on does not caption sounds from before.
    const bool on = OptionsStore::values().captions;
    for (std::size_t i = first; i < n && on; ++i) {
        std::string_view caption = captionFor(record[i].clip);
        if (caption.empty()) continue;
        lines_.push_back({directedCaption(caption, record[i]), seconds});
        // Lines enter one at a time, so dropping the oldest one is enough to hold the limit.
        if (static_cast<int>(lines_.size()) > lines) lines_.erase(lines_.begin());
    }
    seenCount_ = n;
    lastSeen_ = n ? &record.back() : nullptr;
}

void Captions::show() {
    std::string text;
    for (const Line& l : lines_) {
        if (!text.empty()) text += '\n';
        text += l.text;
    }
    if (txt_captions) txt_captions->text = text;
    if (SceneObject* b = box.get(); b && b->activeSelf() != !lines_.empty()) b->setActive(!lines_.empty());
    // Placed again on each redraw, since buttons and panels may have come or gone while the
    // caption is up.
    if (!lines_.empty()) keepClear();
}

void Captions::keepClear() {
    // Along the bottom edge, the middle first; then the right edge's middle,
    // then the top. Never over a button, a panel's window or a hint,
    // whatever the screen's shape.
    SceneObject* b = box.get();
    auto* w = b ? b->getComponent<ui::Widget>() : nullptr;
    if (!w) return;
    constexpr float kMargin = 24.0f;
    const glm::vec2 spot = ui::clearAnchor(w->size, kMargin,
                                           {{0.5f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}}, b);
    // The anchor and the offset must come from the same spot, because the position is worked out
    // for that anchor.
    w->anchor = spot;
    b->transform().setLocalPosition({ui::edgePosition(spot, w->size, kMargin), 0.0f});
}

void Captions::onAfterUpdate() {
    // Taken before lines expire: in the frame the last one goes, show still has to run once to
    // empty the text and hide the box.
    const bool had = !lines_.empty();
    readNewSounds();
    // Unscaled time, so slow motion does not stretch how long a caption stays.
    const float dt = static_cast<float>(Engine::current().time().unscaledDeltaTime);
    for (Line& l : lines_) l.left -= dt;
    std::erase_if(lines_, [](const Line& l) { return l.left <= 0.0f; });
    if (!OptionsStore::values().captions) lines_.clear();
    if (had || !lines_.empty()) show();
}

}  // namespace sr::game
