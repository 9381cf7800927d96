/*
 * Computes idle, gait and death motion from an animal's measurements and bakes it into keyframes.
 * Each clip builder sets the clip's length first, then passes one function of time per part to
 * addIf, which skips parts the model lacks and bakes the others over that length. The two set
 * builders at the end choose gaits and speeds and return the clips as one shared set. Looping
 * motions finish where they started, so the wrap shows no jump.
 */
#include "platform/anim/ProceduralClips.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Transform.h"

namespace sr::anim {
namespace {

constexpr float kTau = 6.28318530718f;

struct PartPose {
    glm::vec3 eulerDegrees{0.0f};
    glm::vec3 offset{0.0f};
};
using Motion = std::function<PartPose(float seconds)>;

bool has(const std::vector<std::string>& parts, const char* name) {
    return std::find(parts.begin(), parts.end(), name) != parts.end();
}

float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

/// 0 before a, 1 after b, smooth between.
float ramp(float t, float a, float b) { return smooth((t - a) / (b - a)); }

Track bake(const char* part, float length, int keys, const Motion& motion) {
    Track track;
    track.part = part;
    track.keys.reserve(std::size_t(keys) + 1);
    for (int i = 0; i <= keys; ++i) {
        float t = length * float(i) / float(keys);
        PartPose p = motion(t);
        track.keys.push_back({t, Transform::eulerToQuat(p.eulerDegrees), p.offset});
    }
    return track;
}

void addIf(Clip& clip, const std::vector<std::string>& parts, const char* name, int keys, const Motion& motion) {
    if (has(parts, name)) clip.tracks.push_back(bake(name, clip.length, keys, motion));
}

// Returns a fraction of a cycle that is added to t / len, so legs 0.5 apart swing in opposition. A
// name not tested for takes its gait's last value.
float legPhase(Gait gait, const char* leg) {
    const std::string l(leg);
    switch (gait) {
        case Gait::Walk:   // lateral four-beat: hind, fore, other hind, other fore
            return l == "leg_bl" ? 0.0f : l == "leg_fl" ? 0.25f : l == "leg_br" ? 0.5f : 0.75f;
        case Gait::Trot:   // diagonal pairs together
            return (l == "leg_fl" || l == "leg_br") ? 0.0f : 0.5f;
        case Gait::Gallop:   // hind pair, then fore pair, each slightly split
            return l == "leg_bl" ? 0.0f : l == "leg_br" ? 0.1f : l == "leg_fl" ? 0.5f : 0.6f;
    }
    return 0.0f;
}

float swingDegrees(Gait gait) {
    switch (gait) {
        case Gait::Walk: return 20.0f;
        case Gait::Trot: return 27.0f;
        case Gait::Gallop: return 40.0f;
    }
    return 20.0f;
}

Clip gaitClip(const char* name, Gait gait, float speed, const QuadrupedMotion& m, const std::vector<std::string>& parts) {
    Clip clip;
    clip.name = name;
    clip.loop = true;
    clip.length = strideSeconds(m.shoulderHeightMetres, gait, speed);
    const float len = clip.length;
    const int keys = 16;
    const float swing = swingDegrees(gait) * m.legSwingScale;
    const float h = m.shoulderHeightMetres;
    for (const char* leg : {"leg_fl", "leg_fr", "leg_bl", "leg_br"}) {
        float phase = legPhase(gait, leg);
        addIf(clip, parts, leg, keys, [=](float t) {
            return PartPose{{swing * std::sin(kTau * (t / len + phase)), 0.0f, 0.0f}, {}};
        });
    }
    const bool gallop = gait == Gait::Gallop;
    addIf(clip, parts, "body", keys, [=](float t) {
        float u = t / len;
        if (gallop)   // rocking horse: nose down as the fore legs land
            return PartPose{{4.0f * std::sin(kTau * u), 0.0f, 0.0f}, {0.0f, -0.04f * h * (0.5f - 0.5f * std::cos(kTau * u)), 0.0f}};
        float bob = gait == Gait::Trot ? 0.035f : 0.015f;
        // Doubling the frequency gives two dips per stride where the gallop has one. The offset
        // runs from 0 down to -bob × h, so a trot at h = 1.2 sinks 4.2 cm and does not rise above
        // rest.
        return PartPose{{0.0f, 0.0f, 1.5f * std::sin(kTau * u)}, {0.0f, -bob * h * (0.5f - 0.5f * std::cos(2.0f * kTau * u)), 0.0f}};
    });
    const float nod = gallop ? 7.0f : 5.0f;
    addIf(clip, parts, "neck", keys, [=](float t) {
        float u = t / len;
        float beat = gallop ? std::sin(kTau * u + 0.6f) : std::sin(2.0f * kTau * u);
        return PartPose{{(gallop ? 6.0f : 0.0f) + 0.6f * nod * beat, 0.0f, 0.0f}, {}};
    });
    addIf(clip, parts, "head", keys, [=](float t) {
        float u = t / len;
        float beat = gallop ? std::sin(kTau * u + 1.0f) : std::sin(2.0f * kTau * u + 0.5f);
        return PartPose{{nod * beat, 0.0f, 0.0f}, {}};
    });
    addIf(clip, parts, "tail", keys, [=](float t) {
        float u = t / len;
        return PartPose{{gallop ? -18.0f : 0.0f, 9.0f * std::sin(kTau * u), 0.0f}, {}};
    });
    addIf(clip, parts, "trunk", keys, [=](float t) {
        return PartPose{{8.0f * std::sin(kTau * t / len), 4.0f * std::sin(kTau * t / len + 1.0f), 0.0f}, {}};
    });
    for (const char* ear : {"ear_l", "ear_r"}) {
        float side = std::string(ear) == "ear_l" ? 1.0f : -1.0f;
        addIf(clip, parts, ear, keys, [=](float t) {
            return PartPose{{0.0f, side * 6.0f * std::sin(kTau * t / len), 0.0f}, {}};
        });
    }
    return clip;
}

// The sine periods used here (0.5, 1.5, 2 and 3 s) all divide the 6 s length, and the ramps have
// cancelled out by 5.8 s, so the loop closes. A new period has to divide 6 as well.
Clip idleClip(const QuadrupedMotion& m, const std::vector<std::string>& parts, bool ridden) {
    Clip clip;
    clip.name = "Idle";
    clip.loop = true;
    clip.length = 6.0f;
    const int keys = 48;
    const bool neck = has(parts, "neck");
    const bool grazes = m.grazes && !ridden;
    // Head down between 1.0 and 2.0 s, up again from 4.0 to 5.0 s.
    auto down = [](float t) { return ramp(t, 1.0f, 2.0f) * (1.0f - ramp(t, 4.0f, 5.0f)); };
    // Looking about: left, then right, then ahead again.
    auto look = [](float t) { return 28.0f * (ramp(t, 0.8f, 1.6f) - 1.8f * ramp(t, 3.0f, 3.9f) + 0.8f * ramp(t, 5.0f, 5.8f)); };
    addIf(clip, parts, "neck", keys, [=](float t) {
        if (grazes) return PartPose{{38.0f * down(t), 0.0f, 0.0f}, {}};
        return PartPose{{0.0f, 0.5f * look(t), 0.0f}, {}};
    });
    addIf(clip, parts, "head", keys, [=](float t) {
        if (grazes) {
            // At 8 keys a second each half-second chew gets four keys, at 0, +1, 0 and -1; with
            // half as many, every key would land on a zero and the chewing would vanish.
            float chew = 2.5f * std::sin(kTau * t * 2.0f) * down(t);
            return PartPose{{(neck ? 14.0f : 26.0f) * down(t) + chew, 0.0f, 0.0f}, {}};
        }
        // Neck and head share the turn, 14° each at the peak, and without a neck the head takes
        // all 28°. The weights 1 - 1.8 + 0.8 sum to zero: the total yaw reaches 28°, crosses to
        // -22.4° and returns to 0.
        float yaw = neck ? 0.5f * look(t) : look(t);
        return PartPose{{ridden ? 4.0f * std::sin(kTau * t / 3.0f) : 0.0f, yaw, 0.0f}, {}};
    });
    addIf(clip, parts, "tail", keys, [=](float t) {
        return PartPose{{0.0f, 14.0f * std::sin(kTau * t / 1.5f), 0.0f}, {}};
    });
    addIf(clip, parts, "body", keys, [=](float t) {
        return PartPose{{}, {0.0f, 0.006f * m.shoulderHeightMetres * std::sin(kTau * t / 3.0f), 0.0f}};
    });
    addIf(clip, parts, "trunk", keys, [=](float t) {
        // The dip from down applies here whether or not the animal grazes.
        return PartPose{{10.0f * std::sin(kTau * t / 3.0f) + 12.0f * down(t), 6.0f * std::sin(kTau * t / 2.0f), 0.0f}, {}};
    });
    for (const char* ear : {"ear_l", "ear_r"}) {
        float side = std::string(ear) == "ear_l" ? 1.0f : -1.0f;
        float at = side > 0.0f ? 2.5f : 4.6f;   // a flick each, at different moments
        addIf(clip, parts, ear, keys, [=](float t) {
            // A narrow bell around at: the ear turns 22° at its centre, about 13.6° an eighth of a
            // second away, and practically the resting 4° at both ends of the loop.
            float flick = std::exp(-40.0f * (t - at) * (t - at));
            return PartPose{{0.0f, side * (4.0f + 18.0f * flick), 0.0f}, {}};
        });
    }
    return clip;
}

Clip deathClip(const QuadrupedMotion& m, const std::vector<std::string>& parts) {
    Clip clip;
    clip.name = "Death";
    clip.loop = false;
    clip.length = 1.4f;
    const int keys = 28;
    // Lowering the pivot by this much leaves it one half-width above the ground: 1.0 - 0.3 = 0.7 m
    // with the defaults. The clamp keeps a half-width larger than the pivot height from lifting
    // the body.
    const float drop = std::max(0.0f, m.bodyPivotHeightMetres - m.bodyHalfWidthMetres);
    const float stumble = 0.08f * m.bodyPivotHeightMetres;
    addIf(clip, parts, "body", keys, [=](float t) {
        float buckle = ramp(t, 0.0f, 0.25f) * (1.0f - ramp(t, 0.6f, 1.05f));
        float fall = t < 0.25f ? 0.0f : std::min(1.0f, ((t - 0.25f) / 0.8f) * ((t - 0.25f) / 0.8f));   // gathers speed
        float settle = 0.04f * std::sin(std::clamp((t - 1.05f) / 0.25f, 0.0f, 1.0f) * 3.14159f);
        // Here fall blends from the stumble depth to the full drop instead of adding the two, so
        // the body ends at -drop. With the defaults at 0.65 s, fall is 0.25 and the body is about
        // 0.23 m down. The settle term is a small bounce, 4% of drop, after landing.
        float y = -stumble * buckle - (drop - stumble * buckle) * fall + settle * drop;
        return PartPose{{8.0f * buckle, 0.0f, 90.0f * fall}, {0.0f, y, 0.0f}};
    });
    for (const char* leg : {"leg_fl", "leg_fr", "leg_bl", "leg_br"}) {
        float spread = (std::string(leg) == "leg_fl" || std::string(leg) == "leg_fr") ? -22.0f : 18.0f;
        addIf(clip, parts, leg, keys, [=](float t) {
            // Buckling fades from 0.4 to 0.9 s while the spread grows from 0.5 to 1.1 s, so the
            // final, held key contains only the spread.
            float buckle = ramp(t, 0.0f, 0.25f) * (1.0f - ramp(t, 0.4f, 0.9f));
            return PartPose{{spread * ramp(t, 0.5f, 1.1f) - 10.0f * buckle, 0.0f, 0.0f}, {}};
        });
    }
    addIf(clip, parts, "neck", keys, [=](float t) { return PartPose{{28.0f * ramp(t, 0.3f, 1.1f), 0.0f, 0.0f}, {}}; });
    addIf(clip, parts, "head", keys, [=](float t) { return PartPose{{18.0f * ramp(t, 0.4f, 1.2f), 0.0f, 0.0f}, {}}; });
    addIf(clip, parts, "tail", keys, [=](float t) { return PartPose{{25.0f * ramp(t, 0.5f, 1.3f), 0.0f, 0.0f}, {}}; });
    addIf(clip, parts, "trunk", keys, [=](float t) { return PartPose{{30.0f * ramp(t, 0.5f, 1.3f), 0.0f, 0.0f}, {}}; });
    return clip;
}

}  // namespace

// Divides stride length by speed: a 1.2 m shoulder walking at 1 m/s gives 1.1 × 1.2 / 1 = 1.32 s,
// and galloping at 4 m/s gives 3.6 / 4 = 0.9 s. The floors prevent a zero length or a division by
// zero. Where the final clamp acts, the stride no longer matches the speed exactly.
float strideSeconds(float shoulderHeightMetres, Gait gait, float speedMetresPerSecond) {
    float strideLengths = gait == Gait::Walk ? 1.1f : gait == Gait::Trot ? 1.8f : 3.0f;
    float stride = strideLengths * std::max(shoulderHeightMetres, 0.2f);
    float speed = std::max(speedMetresPerSecond, 0.1f);
    return std::clamp(stride / speed, 0.3f, 3.5f);
}

// The push order fixes the index that ClipSet::indexOf reports: "Run" is 2 here but 3 in
// horseClips, so an index from one set does not carry over to the other.
SharedClips quadrupedClips(const QuadrupedMotion& motion, const std::vector<std::string>& partNames) {
    auto set = std::make_shared<ClipSet>();
    set->clips.push_back(idleClip(motion, partNames, false));
    set->clips.push_back(gaitClip("Walk", Gait::Walk, motion.walkSpeed, motion, partNames));
    set->clips.push_back(gaitClip("Run", motion.runGait, motion.runSpeed, motion, partNames));
    set->clips.push_back(deathClip(motion, partNames));
    return set;
}

// The ridden idle overrides motion.grazes, and "Run" is a gallop whatever motion.runGait says.
SharedClips horseClips(const QuadrupedMotion& motion, float trotSpeed, const std::vector<std::string>& partNames) {
    auto set = std::make_shared<ClipSet>();
    set->clips.push_back(idleClip(motion, partNames, true));
    set->clips.push_back(gaitClip("Walk", Gait::Walk, motion.walkSpeed, motion, partNames));
    set->clips.push_back(gaitClip("Trot", Gait::Trot, trotSpeed, motion, partNames));
    set->clips.push_back(gaitClip("Run", Gait::Gallop, motion.runSpeed, motion, partNames));
    return set;
}

}  // namespace sr::anim
