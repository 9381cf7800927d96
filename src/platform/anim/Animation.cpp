#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace sr {
namespace {

std::vector<Animation*>& enabledAnimations() {
    static std::vector<Animation*> list;
    return list;
}

const std::string kNone;

SceneObject* findPart(SceneObject& from, std::string_view name) {
    for (auto& child : from.children()) {
        if (child->name() == name) return child.get();
        if (SceneObject* deeper = findPart(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

Animation::Animation(const Animation& other)
    : ComponentOf<Animation>(other),
      clips(other.clips),
      playOnStart(other.playOnStart),
      speed(other.speed),
      current_(other.current_),
      time_(other.time_),
      previous_(other.previous_),
      previousTime_(other.previousTime_),
      fadeLength_(other.fadeLength_),
      fadeTime_(other.fadeTime_) {}

// [SECTION] playing ------------------------------------------------------------------------

bool Animation::Play(std::string_view clip) {
    int index = clips ? clips->indexOf(clip) : -1;
    if (index < 0) return false;
    if (index == current_ && fadeLength_ == 0.0f) return true;   // goes on where it is
    if (index != current_) time_ = 0.0f;
    current_ = index;
    previous_ = -1;
    fadeLength_ = 0.0f;
    dirty_ = true;
    return true;
}

bool Animation::CrossFade(std::string_view clip, float fadeSeconds) {
    if (!(fadeSeconds > 0.0f) || current_ < 0) return Play(clip);
    int index = clips ? clips->indexOf(clip) : -1;
    if (index < 0) return false;
    if (index == current_) return true;
    previous_ = current_;
    previousTime_ = time_;
    current_ = index;
    time_ = 0.0f;
    fadeLength_ = fadeSeconds;
    fadeTime_ = 0.0f;
    dirty_ = true;
    return true;
}

void Animation::Stop() {
    current_ = -1;
    previous_ = -1;
    fadeLength_ = 0.0f;
    time_ = 0.0f;
}

bool Animation::isPlaying(std::string_view clip) const {
    return current_ >= 0 && clips && clips->clips[std::size_t(current_)].name == clip;
}

const std::string& Animation::currentClip() const {
    return current_ >= 0 && clips ? clips->clips[std::size_t(current_)].name : kNone;
}

bool Animation::finished() const {
    if (current_ < 0 || !clips) return false;
    const anim::Clip& c = clips->clips[std::size_t(current_)];
    return !c.loop && time_ >= c.length;
}

float Animation::clipLength(std::string_view clip) const {
    const anim::Clip* c = clips ? clips->find(clip) : nullptr;
    return c ? c->length : 0.0f;
}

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

void Animation::onEnable() { enabledAnimations().push_back(this); }

void Animation::onDisable() { std::erase(enabledAnimations(), this); }

void Animation::onStart() {
    if (current_ < 0 && !playOnStart.empty()) Play(playOnStart);
}

void Animation::onUpdate() {
    if (current_ < 0 || !clips) return;
    float dt = Engine::current().time().deltaTime * speed;
    if (dt <= 0.0f) return;
    const anim::Clip& clip = clips->clips[std::size_t(current_)];
    float before = time_;
    time_ = advance(clip, time_, dt);
    if (fadeLength_ > 0.0f) {
        previousTime_ = advance(clips->clips[std::size_t(previous_)], previousTime_, dt);
        fadeTime_ += dt;
        if (fadeTime_ >= fadeLength_) {
            fadeLength_ = 0.0f;
            previous_ = -1;
        }
        dirty_ = true;
    } else if (time_ != before) {
        dirty_ = true;
    }
}

// [SECTION] poses ------------------------------------------------------------------------------------

void Animation::bind() {
    parts_.clear();
    trackParts_.clear();
    boundTo_ = clips.get();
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
    dirty_ = true;
}

void Animation::accumulate(int clip, float time, float weight) {
    const anim::Clip& c = clips->clips[std::size_t(clip)];
    const std::vector<int>& map = trackParts_[std::size_t(clip)];
    for (std::size_t t = 0; t < c.tracks.size(); ++t) {
        int p = map[t];
        if (p < 0) continue;
        glm::quat r;
        glm::vec3 o;
        c.tracks[t].sample(time, &r, &o);
        glm::quat& acc = poseRotation_[std::size_t(p)];
        if (glm::dot(acc, r) < 0.0f) r = -r;
        // Parts a clip does not move sit at rest (identity), so weights blend toward rest.
        acc = acc + (r - glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) * weight;
        poseOffset_[std::size_t(p)] += o * weight;
    }
}

bool Animation::pose() {
    if (boundTo_ != clips.get()) bind();
    if (!dirty_ || current_ < 0 || parts_.empty()) return false;
    dirty_ = false;
    std::fill(poseRotation_.begin(), poseRotation_.end(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::fill(poseOffset_.begin(), poseOffset_.end(), glm::vec3(0.0f));
    float w = 1.0f;
    if (fadeLength_ > 0.0f && previous_ >= 0) {
        w = std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f);
        accumulate(previous_, previousTime_, 1.0f - w);
    }
    accumulate(current_, time_, w);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        SceneObject* part = parts_[i].object.get();
        if (!part) continue;
        Transform& t = part->transform();
        t.setLocalRotation(parts_[i].restRotation * glm::normalize(poseRotation_[i]));
        t.setLocalPosition(parts_[i].restPosition + poseOffset_[i]);
    }
    return true;
}

int Animation::poseAll() {
    int posed = 0;
    for (Animation* a : enabledAnimations())
        if (a->pose()) ++posed;
    return posed;
}

}  // namespace sr
