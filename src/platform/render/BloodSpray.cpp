/*
 * Creates a whole burst at once, then moves it step by step and turns it into particles. start()
 * fills drops_ from the seed and update() ages and moves them; both end in rebuildParticles(), so
 * particles_ keeps up with drops_ and age_. Droplets and mist share one list, and the mist flag
 * picks their motion, size and colour. The order of random draws shapes the result: an extra draw
 * shifts all later ones for the same seed.
 */
#include "platform/render/BloodSpray.h"

#include <algorithm>
#include <cmath>

namespace sr::render {

namespace {

// xorshift32: tiny, deterministic, independent of the game's generator.
struct LocalRandom {
    std::uint32_t state;
    // A zero state would stay zero through the shifts and xors, so seed 0 is replaced.
    explicit LocalRandom(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next01() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next01(); }
};

glm::vec3 perpendicular(const glm::vec3& d) {
    // An axis nearly parallel to d would give a cross product near zero, with no reliable
    // direction to normalize.
    const glm::vec3 axis = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(d, axis));
}

}  // namespace

void BloodSpray::start(const BloodSprayDesc& desc) {
    drops_.clear();
    age_ = 0.0f;
    LocalRandom random(desc.seed);
    glm::vec3 dir = glm::dot(desc.direction, desc.direction) > 1e-10f ? glm::normalize(desc.direction) : glm::vec3(0, 0, 1);
    const glm::vec3 side = perpendicular(dir);
    const glm::vec3 other = glm::cross(dir, side);
    const float spread = std::tan(glm::radians(std::clamp(desc.spreadDegrees, 0.0f, 80.0f)));
    const int count = std::clamp(desc.droplets, 0, 512);
    for (int i = 0; i < count; ++i) {
        const float angle = random.range(0.0f, 6.2831853f);
        // The square root spreads droplets evenly over the cone's disc; a plain draw would crowd
        // the middle.
        const float radius = std::sqrt(random.next01()) * spread;
        glm::vec3 v = glm::normalize(dir + (side * std::cos(angle) + other * std::sin(angle)) * radius);
        v *= desc.speedMetresPerSecond * random.range(0.45f, 1.15f);
        v.y += random.range(0.2f, 1.2f);  // a little upward kick reads better
        drops_.push_back({desc.origin, v, random.range(0.012f, 0.035f), random.range(0.6f, 1.3f), false});
    }
    // Mist: a few wide, slow puffs that spread and fade in a fraction of a second.
    const int puffs = count > 0 ? std::min(count / 8 + 2, 8) : 0;
    // 48 droplets give 8 puffs, 10 give 3 and 0 give none.
    for (int i = 0; i < puffs; ++i) {
        // One draw a statement (the order of an expression's operands is the compiler's).
        const float across = random.range(-0.4f, 0.4f);
        const float aside = random.range(-0.4f, 0.4f);
        const float ahead = random.range(0.3f, 0.9f);
        glm::vec3 v = dir * ahead + side * aside + other * across;
        drops_.push_back({desc.origin, v, random.range(0.08f, 0.16f), random.range(0.35f, 0.6f), true});
    }
    rebuildParticles();
}

void BloodSpray::update(float dt) {
    if (dt <= 0.0f || drops_.empty()) return;
    age_ += dt;
    for (Drop& d : drops_) {
        if (d.mist) {
            // The exponential makes the drag independent of step length: 0.1 s leaves about 74% of
            // the speed, in one step or two.
            d.velocity *= std::exp(-3.0f * dt);  // air drag stops the puff quickly
        } else {
            d.velocity.y -= kGravity * dt;
        }
        d.position += d.velocity * dt;
        if (d.position.y < groundHeight) {
            d.position.y = groundHeight;
            d.velocity = glm::vec3(0.0f);
        }
    }
    rebuildParticles();
}

void BloodSpray::rebuildParticles() {
    particles_.clear();
    for (const Drop& d : drops_) {
        const float t = age_ / d.life;  // 0..1 over the drop's life
        // Expired drops stay in drops_ and are only skipped here; the longest life, 1.3 s, ends
        // within kLifeSeconds.
        if (t >= 1.0f) continue;
        Particle p;
        p.position = d.position;
        if (d.mist) {
            p.sizeMetres = d.size * (1.0f + t * 1.5f);
            p.color = {0.36f, 0.02f, 0.02f, 0.22f * (1.0f - t)};
        } else {
            p.sizeMetres = d.size * (1.0f - 0.4f * t);
            p.color = {0.28f, 0.005f, 0.01f, 1.0f - t * t};
        }
        particles_.push_back(p);
    }
}

}  // namespace sr::render
