/*
 * Keeps two copies of the playback state: clock_, which onUpdate advances, and shown_, the state
 * the last rendered frame displayed. catchUp moves the first into the second when the engine's
 * frame count has changed, so code that alters clock_ calls it beforehand. The pose methods then
 * blend shown_ into scratch arrays and write it to the parts that bind found by name.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace sr {
namespace {

// Holds unowned pointers; onEnable adds an animation and onDisable removes it. Being a
// function-local static, the list exists from its first use.
std::vector<Animation*>& enabledAnimations() {
    static std::vector<Animation*> list;
    return list;
}

// currentClip returns a reference, so its answer for no clip needs an object that outlives the
// call.
const std::string kNone;

// Searches depth first, without testing `from` itself: a match deep under the first child wins
// over a direct child that comes later.
SceneObject* findPart(SceneObject& from, std::string_view name) {
    for (auto& child : from.children()) {
        if (child->name() == name) return child.get();
        if (SceneObject* deeper = findPart(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

// Bindings, the pending pose and the enabled state keep their defaults, so the copy finds parts
// under its own object.
Animation::Animation(const Animation& other)
    : ComponentOf<Animation>(other),
      clips(other.clips),
      playOnStart(other.playOnStart),
      speed(other.speed),
      clock_(other.clock_) {}

// [SECTION] playing ------------------------------------------------------------------------

bool Animation::Play(std::string_view clip) {
    int index = clips ? clips->indexOf(clip) : -1;
    if (index < 0) return false;
    if (index == clock_.current && clock_.fadeLength == 0.0f) return true;   // goes on where it is
    catchUp();
    // Playing the clip that is being faded in keeps its time and just ends the fade: 0.1 s into a
    // 0.3 s fade it goes on from there at full weight.
    if (index != clock_.current) clock_.time = 0.0f;
    clock_.current = index;
    clock_.previous = -1;
    clock_.fadeLength = 0.0f;
    moved_ = true;
    return true;
}

bool Animation::CrossFade(std::string_view clip, float fadeSeconds) {
    // Written as a negation so that NaN also falls back to Play.
    if (!(fadeSeconds > 0.0f) || clock_.current < 0) return Play(clip);
    int index = clips ? clips->indexOf(clip) : -1;
    if (index < 0) return false;
    if (index == clock_.current) return true;
    catchUp();
    // Only two clips are ever blended: a fade begun during another drops the clip that was fading
    // out.
    clock_.previous = clock_.current;
    clock_.previousTime = clock_.time;
    clock_.current = index;
    clock_.time = 0.0f;
    clock_.fadeLength = fadeSeconds;
    clock_.fadeTime = 0.0f;
    moved_ = true;
    return true;
}

void Animation::Stop() {
    // The parts keep the last pose shown: catching up keeps it for the next reader.
    catchUp();
    // With no current clip, catchUp leaves shown_ alone, so a pose still pending can be written
    // after the stop.
    clock_ = Clock{};
}

bool Animation::isPlaying(std::string_view clip) const {
    return clock_.current >= 0 && clips && clips->clips[std::size_t(clock_.current)].name == clip;
}

const std::string& Animation::currentClip() const {
    return clock_.current >= 0 && clips ? clips->clips[std::size_t(clock_.current)].name : kNone;
}

bool Animation::finished() const {
    if (clock_.current < 0 || !clips) return false;
    const anim::Clip& c = clips->clips[std::size_t(clock_.current)];
    // advance stops the time exactly at the length, so this becomes true at the end. The clip
    // stays current, and isPlaying() stays true with it.
    return !c.loop && clock_.time >= c.length;
}

float Animation::clipLength(std::string_view clip) const {
    const anim::Clip* c = clips ? clips->find(clip) : nullptr;
    return c ? c->length : 0.0f;
}

// With a length of 1.2, going from 1.1 by 0.3 gives 0.2 for a looping clip and 1.2 for one that
// does not loop.
float Animation::advance(const anim::Clip& clip, float time, float seconds) {
    time += seconds;
    if (clip.loop) {
        if (time >= clip.length) time = std::fmod(time, clip.length);
        return time;
    }
    return std::min(time, clip.length);
}

// [SECTION] lifecycle ---------------------------------------------------------------------------

void Animation::onCreate() { bind(); }

void Animation::onEnable() {
    // Must run before posing_ is set, or a frame shown while disabled would be taken as one this
    // animation posed. onDisable mirrors this, catching up while posing_ is still true.
    catchUp();
    posing_ = true;
    enabledAnimations().push_back(this);
}

void Animation::onDisable() {
    catchUp();
    posing_ = false;
    std::erase(enabledAnimations(), this);
}

void Animation::onStart() {
    // A clip already playing, whether started earlier or copied, takes precedence over
    // playOnStart.
    if (clock_.current < 0 && !playOnStart.empty()) Play(playOnStart);
}

void Animation::onUpdate() {
    if (clock_.current < 0 || !clips) return;
    float dt = Engine::current().time().deltaTime * speed;
    if (dt <= 0.0f) return;
    catchUp();
    const anim::Clip& clip = clips->clips[std::size_t(clock_.current)];
    float before = clock_.time;
    clock_.time = advance(clip, clock_.time, dt);
    // Both clips advance during a fade. The weights change as well, so the pose counts as moved
    // even if both times stand at their ends; outside a fade, a clip resting at its end causes no
    // more writes.
    if (clock_.fadeLength > 0.0f) {
        clock_.previousTime = advance(clips->clips[std::size_t(clock_.previous)], clock_.previousTime, dt);
        clock_.fadeTime += dt;
        if (clock_.fadeTime >= clock_.fadeLength) {
            clock_.fadeLength = 0.0f;
            clock_.previous = -1;
        }
        moved_ = true;
    } else if (clock_.time != before) {
        moved_ = true;
    }
}

// [SECTION] poses ------------------------------------------------------------------------------------

void Animation::catchUp() {
    const Engine* engine = Engine::currentOrNull();
    const std::uint64_t shown = engine ? engine->time().framesShown : 0;
    // Only the first call after a render phase gets past here, before this frame's changes touch
    // the clock. Before the first phase both counts are 0 and there is nothing to pose.
    if (shown == caughtUpAt_) return;
    caughtUpAt_ = shown;
    // Nothing changed since that render phase: the clock now is the one it showed.
    if (!posing_) return;
    if (boundTo_ != clips.get()) bind();
    if (!moved_ || clock_.current < 0) return;
    shown_ = clock_;
    shownPending_ = true;
    pathWritten_ = false;
    moved_ = false;
}

// Takes each part's current local transform as its rest pose. Tracks naming the same part share
// one entry, so its rest is read once; a track whose part is missing maps to -1 and is skipped
// later.
void Animation::bind() {
    pathTo_ = nullptr;
    pathWritten_ = false;
    parts_.clear();
    trackParts_.clear();
    boundTo_ = clips.get();
    moved_ = true;
    if (!clips) return;
    for (const anim::Clip& clip : clips->clips) {
        std::vector<int> map;
        map.reserve(clip.tracks.size());
        for (const anim::Track& track : clip.tracks) {
            int found = -1;
            for (std::size_t i = 0; i < parts_.size(); ++i)
                if (parts_[i].object && parts_[i].object->name() == track.part) found = int(i);
            if (found < 0) {
                if (SceneObject* part = findPart(object(), track.part)) {
                    parts_.push_back({Ref<SceneObject>(part), part->transform().localPosition(),
                                      part->transform().localRotation()});
                    found = int(parts_.size() - 1);
                }
            }
            map.push_back(found);
        }
        trackParts_.push_back(std::move(map));
    }
    poseRotation_.assign(parts_.size(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    poseOffset_.assign(parts_.size(), glm::vec3(0.0f));
    poseWeight_.assign(parts_.size(), 0.0f);
}

// Adds one clip's weighted difference from rest. A part at weight 0.25 in one clip and 0.75 in the
// other ends as 0.25 r1 + 0.75 r2; if only the first moves it, the remaining 0.75 stays identity.
void Animation::accumulate(int clip, float time, float weight, const std::vector<char>* only) {
    const anim::Clip& c = clips->clips[std::size_t(clip)];
    const std::vector<int>& map = trackParts_[std::size_t(clip)];
    for (std::size_t t = 0; t < c.tracks.size(); ++t) {
        int p = map[t];
        if (p < 0 || (only && !(*only)[std::size_t(p)])) continue;
        glm::quat r;
        glm::vec3 o;
        c.tracks[t].sample(time, &r, &o);
        glm::quat& acc = poseRotation_[std::size_t(p)];
        // q and -q are the same rotation; flipping to the nearer sign keeps the sum from
        // cancelling out.
        if (glm::dot(acc, r) < 0.0f) r = -r;
        // Parts a clip does not move sit at rest (identity), so weights blend toward rest.
        acc = acc + (r - glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) * weight;
        poseOffset_[std::size_t(p)] += o * weight;
    }
}

void Animation::writePose(const Clock& clock, const std::vector<char>* only) {
    std::fill(poseRotation_.begin(), poseRotation_.end(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::fill(poseOffset_.begin(), poseOffset_.end(), glm::vec3(0.0f));
    float w = 1.0f;
    if (clock.fadeLength > 0.0f && clock.previous >= 0) {
        w = std::clamp(clock.fadeTime / clock.fadeLength, 0.0f, 1.0f);
        accumulate(clock.previous, clock.previousTime, 1.0f - w, only);
    }
    accumulate(clock.current, clock.time, w, only);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (only && !(*only)[i]) continue;
        SceneObject* part = parts_[i].object.get();
        if (!part) continue;
        Transform& t = part->transform();
        // Computed from the stored rest, not from the current transform, so writing the same pose
        // twice changes nothing. The weighted sum is not of unit length, hence the normalize.
        t.setLocalRotation(parts_[i].restRotation * glm::normalize(poseRotation_[i]));
        t.setLocalPosition(parts_[i].restPosition + poseOffset_[i]);
    }
}

bool Animation::pose() {
    catchUp();
    // If clips was replaced since the last catch-up, the track maps still belong to the old set,
    // so nothing is written until catchUp rebinds.
    if (!shownPending_ || boundTo_ != clips.get() || parts_.empty()) return false;
    shownPending_ = false;
    writePose(shown_);
    return true;
}

const std::vector<char>& Animation::partsOnPathTo(const SceneObject& part) {
    if (pathTo_ == &part) return onPath_;
    onPath_.assign(parts_.size(), 0);
    for (const SceneObject* o = &part; o; o = o->parent())
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (parts_[i].object.get() == o) onPath_[i] = 1;
    pathTo_ = &part;
    pathWritten_ = false;
    return onPath_;
}

bool Animation::posePathTo(const SceneObject& part) {
    catchUp();
    if (!shownPending_ || boundTo_ != clips.get() || parts_.empty()) return false;
    // Has to come before the pathWritten_ test, because asking for a different part resets that
    // flag.
    const std::vector<char>& onPath = partsOnPathTo(part);
    if (pathWritten_) return false;
    writePose(shown_, &onPath);
    pathWritten_ = true;
    return true;
}

int Animation::poseAll() {
    int posed = 0;
    for (Animation* a : enabledAnimations())
        if (a->pose()) ++posed;
    return posed;
}

// Starts with the object itself and also reaches disabled animations that still have a pose
// pending, which poseAll does not visit.
void Animation::poseAbove(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Animation* a = o->getComponent<Animation>()) a->pose();
}

}  // namespace sr
