/*
 * Turns the rider's stick into the horse's motion, one step per frame of positive game time. The
 * stick sets a wanted speed and turn rate; speed and heading ease toward them and carry the
 * position forward, which is then corrected for obstacles, the map edge and the ground before the
 * transform is written. Speed is the shared state: stamina, gait, turning, clip and hoof sound
 * follow from it, and obstacles and the edge cut it. The gait is read before and after the move,
 * so clip fades and sound changes happen on a change of gait. The seat is computed on request from
 * the posed body.
 */
#include "platform/riding/Horse.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace sr {
namespace {

// fmod keeps the sign of its input, so negative angles need the extra turn: -30 becomes 330.
float wrap360(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Stops at the target instead of passing it: from 5 toward 4 with a step of 3 gives 4. The step
// must not be negative.
float approach(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

// Stays in force until cleared, and wins over the input even when nobody rides.
void Horse::setStickOverride(glm::vec2 stick) {
    overrideStick_ = true;
    stickOverride_ = stick;
}

void Horse::clearStickOverride() { overrideStick_ = false; }

const char* Horse::gaitName(Gait g) {
    switch (g) {
        case Gait::Halt: return "halt";
        case Gait::Walk: return "walk";
        case Gait::Trot: return "trot";
        case Gait::Gallop: return "gallop";
        case Gait::Back: return "back";
    }
    return "halt";
}

// Judged by actual speed, not by the stick. The limits lie midway between the nominal speeds: with
// a walk of 2 and a trot of 4, the trot starts at 3. The tests rely on running from slowest to
// fastest.
Horse::Gait Horse::gait() const {
    if (speed_ < -0.1f) return Gait::Back;
    if (speed_ < 0.2f) return Gait::Halt;
    if (speed_ < 0.5f * (walkSpeed + trotSpeed)) return Gait::Walk;
    if (speed_ < 0.5f * (trotSpeed + gallopSpeed)) return Gait::Trot;
    return Gait::Gallop;
}

float Horse::targetSpeed(float forward) const {
    forward = std::clamp(forward, -1.0f, 1.0f);
    if (forward < -0.2f) return -backSpeed;
    if (forward <= 0.05f) return 0.0f;
    // Stick bands: a walk up to a third, a trot to two thirds, then the gallop.
    if (forward <= 0.35f) return walkSpeed * (forward / 0.35f);
    // Neighbouring bands meet at their edges, so the speed doesn't jump there: 0.35 gives
    // walkSpeed and 0.7 gives trotSpeed, while 0.525 lies halfway between the two.
    if (forward <= 0.7f) return walkSpeed + (trotSpeed - walkSpeed) * ((forward - 0.35f) / 0.35f);
    return trotSpeed + (gallopSpeed - trotSpeed) * ((forward - 0.7f) / 0.3f);
}

// The saddle rides on the posed body: pose the horse before reading it.
Horse::Seat Horse::seat() const {
    const SceneObject* s = saddle.get();
    if (!s) return {transform().position(), transform().rotation()};
    poseUnderSaddle(*s);
    return {s->transform().position(), s->transform().rotation()};
}

void Horse::poseUnderSaddle(const SceneObject& saddlePart) const {
    // The animations on the saddle's parent chain are gathered once per saddle part. One added to
    // the chain later is not picked up until the saddle changes.
    if (saddleAnimationsFor_ != &saddlePart) {
        saddleAnimations_.clear();
        for (const SceneObject* o = &saddlePart; o; o = o->parent())
            if (Animation* a = o->getComponent<Animation>()) saddleAnimations_.emplace_back(a);
        saddleAnimationsFor_ = &saddlePart;
    }
    for (const Ref<Animation>& a : saddleAnimations_)
        if (Animation* animation = a.get()) animation->posePathTo(saddlePart);
}

void Horse::onStart() {
    glm::vec3 f = transform().forward();
    // Heading 0 faces +z and 90 faces +x; move() turns it back into a direction with the matching
    // sine and cosine.
    heading_ = wrap360(glm::degrees(std::atan2(f.x, f.z)));
    lastGood_ = transform().position();
    animation_ = Ref<Animation>(object().getComponent<Animation>());
    buildObstacleGrid();
}

void Horse::onUpdate() {
    float dt = Engine::current().time().deltaTime;
    // Written as a negation so that a NaN is turned away along with zero and negative time.
    if (!(dt > 0.0f)) return;
    glm::vec2 stick(0.0f);
    if (overrideStick_) stick = stickOverride_;
    else if (ridden) stick = Input::state().ride;
    Gait before = gait();
    move(dt, stick);
    animate(before);
}

float Horse::stamina() const {
    if (!(staminaSeconds > 0.0f)) return 1.0f;
    // staminaFor_ is the capacity that staminaLeft_ was counted against. Until breathe() has seen
    // a changed capacity, the old remainder means nothing.
    if (staminaFor_ != staminaSeconds) return 1.0f;  // a new stamina starts full
    return std::clamp(staminaLeft_ / staminaSeconds, 0.0f, 1.0f);
}

// Galloping spends breath, anything slower wins it back; spent, the horse is
// winded until a share of it is back (so it does not flicker at the edge).
void Horse::breathe(float dt) {
    if (!(staminaSeconds > 0.0f)) {
        winded_ = false;
        staminaFor_ = 0.0f;
        return;
    }
    if (staminaFor_ != staminaSeconds) {   // a new horse's worth of breath: it starts rested
        staminaFor_ = staminaSeconds;
        staminaLeft_ = staminaSeconds;
        winded_ = false;
    }
    // This runs before the speed is updated, so the gait is last frame's. With 10 seconds of
    // stamina and windedUntil at 0.3, a spent horse stays winded until 3 seconds are back.
    if (gait() == Gait::Gallop) {
        staminaLeft_ = std::max(0.0f, staminaLeft_ - dt);
        if (staminaLeft_ <= 0.0f) winded_ = true;
    } else {
        staminaLeft_ = std::min(staminaSeconds, staminaLeft_ + staminaRecovery * dt);
    }
    if (winded_ && staminaLeft_ >= windedUntil * staminaSeconds) winded_ = false;
}

void Horse::move(float dt, glm::vec2 stick) {
    // Pace.
    breathe(dt);
    float want = targetSpeed(stick.y);
    if (winded_) want = std::min(want, trotSpeed);
    // Acceleration applies only when gaining speed in the direction it already moves, or from a
    // standstill. Going from forward to backward uses braking until the speed has crossed zero.
    bool speedingUp = std::abs(want) > std::abs(speed_) && want * speed_ >= 0.0f;
    speed_ = approach(speed_, want, (speedingUp ? acceleration : braking) * dt);

    // Turning: slower the faster it goes; the rate eases toward the stick.
    float fast = std::clamp(std::abs(speed_) / std::max(gallopSpeed, 0.1f), 0.0f, 1.0f);
    float rate = stick.x * (turnStandingDegrees + (turnGallopDegrees - turnStandingDegrees) * fast);
    // The cap at 1 keeps a long frame from swinging past the wanted rate.
    yawRate_ += (rate - yawRate_) * std::min(1.0f, turnResponse * dt);
    heading_ = wrap360(heading_ + yawRate_ * dt);

    float h = glm::radians(heading_);
    glm::vec3 p = transform().position();
    p += glm::vec3(std::sin(h), 0.0f, std::cos(h)) * (speed_ * dt);
    // Order matters: the map edge has the last word over an obstacle's push, and the ground height
    // must be sampled at the final x and z.
    avoidObstacles(p, dt);
    keepOnMap(p);
    followGround(dt, p);
    if (!finite(p)) p = lastGood_;   // never hand the scene a NaN
    assert(finite(p));
    lastGood_ = p;
    transform().setPosition(p);
    transform().setRotation(Transform::eulerToQuat({pitch_, heading_, roll_}));
}

void Horse::buildObstacleGrid() {
    grid_.reset();
    if (!obstacles || obstacles->empty()) return;
    auto g = std::make_shared<Grid>();
    // The grid is tied to the identity of the list. Replacing the list triggers a rebuild; editing
    // it in place, or changing the body radius or map bounds, does not.
    g->source = obstacles.get();
    g->origin = mapMin;
    g->columns = std::max(1, int(std::ceil((mapMax.x - mapMin.x) / g->cell)));
    g->rows = std::max(1, int(std::ceil((mapMax.y - mapMin.y) / g->cell)));
    g->cells.resize(std::size_t(g->columns) * std::size_t(g->rows));
    for (std::size_t i = 0; i < obstacles->size(); ++i) {
        const glm::vec3& o = (*obstacles)[i];
        // Each obstacle holds world x, world z and radius. It goes into every cell its widened
        // square touches, so a lookup needs one cell only. With 10-metre cells from 0, an obstacle
        // at x 9 of radius 0.5 and a body radius of 1 spans 7.5 to 10.5, columns 0 and 1.
        float reach = o.z + bodyRadiusMetres;
        int c0 = std::clamp(int((o.x - reach - g->origin.x) / g->cell), 0, g->columns - 1);
        int c1 = std::clamp(int((o.x + reach - g->origin.x) / g->cell), 0, g->columns - 1);
        int r0 = std::clamp(int((o.y - reach - g->origin.y) / g->cell), 0, g->rows - 1);
        int r1 = std::clamp(int((o.y + reach - g->origin.y) / g->cell), 0, g->rows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) g->cells[std::size_t(r) * std::size_t(g->columns) + std::size_t(c)].push_back(int(i));
    }
    grid_ = std::move(g);
}

void Horse::avoidObstacles(glm::vec3& p, float dt) {
    if (!grid_ || grid_->source != obstacles.get()) buildObstacleGrid();
    if (!grid_) return;
    const Grid& g = *grid_;
    int c = std::clamp(int((p.x - g.origin.x) / g.cell), 0, g.columns - 1);
    int r = std::clamp(int((p.z - g.origin.y) / g.cell), 0, g.rows - 1);
    // The cell is picked once, before any push; later obstacles in it see the position already
    // moved by earlier ones.
    for (int i : g.cells[std::size_t(r) * std::size_t(g.columns) + std::size_t(c)]) {
        const glm::vec3& o = (*g.source)[std::size_t(i)];
        glm::vec2 away(p.x - o.x, p.z - o.y);
        float clear = o.z + bodyRadiusMetres;
        float d = glm::length(away);
        if (d >= clear) continue;
        // Slide round it: pushed out to its edge, and it costs some pace.
        glm::vec2 fwd(std::sin(glm::radians(heading_)), std::cos(glm::radians(heading_)));
        // At the very centre there is no outward direction, so it is pushed back against its
        // heading.
        glm::vec2 n = d > 1e-4f ? away / d : -fwd;
        // Head-on, pushing straight back would pin it there: lean the push to
        // one side so it slides round (to the side it already leans to).
        // Running into it costs pace in proportion to how squarely it runs in.
        float into = std::max(0.0f, -glm::dot(fwd, n));
        if (dt > 0.0f) speed_ = approach(speed_, 0.0f, braking * into * dt);
        if (glm::dot(fwd, n) < -0.8f) {
            glm::vec2 right(fwd.y, -fwd.x);
            glm::vec2 tangent(-n.y, n.x);
            // Dead ahead it keeps right, so it does not dither from side to side.
            float lean = glm::dot(away, right);
            // Heading +z straight at an obstacle, n is (0, -1) and both right and tangent are (1,
            // 0), so the tangent stays. The blended push is about (0.51, -0.86): out and to the
            // right. Beyond a fifth of the clearance off centre, the tangent follows the side it
            // is already on.
            if (std::abs(lean) < 0.2f * clear ? glm::dot(tangent, right) < 0.0f : glm::dot(tangent, right) * lean < 0.0f)
                tangent = -tangent;
            n = glm::normalize(n + 0.6f * tangent);
        }
        p.x = o.x + n.x * clear;
        p.z = o.y + n.y * clear;
    }
}

void Horse::keepOnMap(glm::vec3& p) {
    // Each axis is clamped separately, so the horse can still slide along an edge. The map must be
    // wider than two margins, or the limits cross.
    glm::vec2 lo = mapMin + glm::vec2(edgeMarginMetres), hi = mapMax - glm::vec2(edgeMarginMetres);
    glm::vec2 at(p.x, p.z);
    glm::vec2 kept = glm::clamp(at, lo, hi);
    if (kept != at) {
        // At the edge: it pulls up; turning away lets it go on.
        speed_ = std::min(speed_, walkSpeed);
        p.x = kept.x;
        p.z = kept.y;
    }
}

void Horse::followGround(float dt, glm::vec3& p) {
    if (!ground) return;
    p.y = ground->heightAt(p.x, p.z);
    float h = glm::radians(heading_);
    glm::vec3 fwd(std::sin(h), 0.0f, std::cos(h)), right(fwd.z, 0.0f, -fwd.x);
    float half = 0.5f * bodyLengthMetres;
    float front = ground->heightAt(p.x + fwd.x * half, p.z + fwd.z * half);
    float back = ground->heightAt(p.x - fwd.x * half, p.z - fwd.z * half);
    float left = ground->heightAt(p.x - right.x * 0.4f, p.z - right.z * 0.4f);
    float rightH = ground->heightAt(p.x + right.x * 0.4f, p.z + right.z * 0.4f);
    // Rising ground gives a negative pitch: over a body length of 2, a front 0.5 higher than the
    // back gives about -14 degrees. Roll takes half the side slope.
    float wantPitch = glm::degrees(std::atan2(back - front, bodyLengthMetres));
    float wantRoll = 0.5f * glm::degrees(std::atan2(rightH - left, 0.8f));
    // The tilt eases in while the height follows at once; a frame of 0.125 seconds or more closes
    // the whole gap.
    float k = std::min(1.0f, 8.0f * dt);
    pitch_ += (wantPitch - pitch_) * k;
    roll_ += (wantRoll - roll_) * k;
}

void Horse::animate(Gait before) {
    Gait now = gait();
    Animation* anim = animation_.get();
    if (anim) {
        const char* clip = "Idle";
        float nominal = 1.0f;
        switch (now) {
            case Gait::Halt: clip = "Idle"; break;
            case Gait::Walk: case Gait::Back: clip = "Walk"; nominal = walkSpeed; break;
            case Gait::Trot: clip = "Trot"; nominal = trotSpeed; break;
            case Gait::Gallop: clip = "Run"; nominal = gallopSpeed; break;
        }
        // Fading on every frame would keep restarting the clip, so it waits for a new gait or a
        // stopped animation.
        if (now != before || !anim->isPlaying()) anim->CrossFade(clip, 0.3f);
        // Playback follows the real pace to match the steps to the ground: at 5 with a nominal 4,
        // the clip runs at 1.25.
        anim->speed = now == Gait::Halt ? 1.0f : std::clamp(std::abs(speed_) / nominal, 0.5f, 1.6f);
    }
    if (now == before) return;
    SoundSource* s = hooves.get();
    if (!s) return;
    ClipRef want = now == Gait::Gallop || now == Gait::Trot ? gallopClip : now == Gait::Halt ? nullptr : walkClip;
    if (!want) {
        s->stop();
        return;
    }
    // Trot and gallop share a clip, as do walk and back, so changing within a pair lets the
    // running loop play on.
    if (s->clip() != want || !s->isPlaying()) {
        s->setClip(want);
        s->setLoop(true);
        s->play();
    }
}

}  // namespace sr
