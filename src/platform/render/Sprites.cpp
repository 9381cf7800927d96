#include "platform/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sr::render {

namespace {

// [SECTION] signed distances in sprite space: x right, y up, −1..1.
float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p - c) - half + r;
    return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0.0f))) - r;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::abs(circle(p, c, r)) - halfWidth; }

float star(glm::vec2 p, float outer, float inner) {
    // Distance to a 5-pointed star polygon (exact enough for anti-aliasing).
    constexpr int kPoints = 5;
    constexpr float kPi = 3.14159265f;
    float best = 1e9f;
    bool inside = false;
    glm::vec2 prev{};
    for (int i = 0; i <= kPoints * 2; ++i) {
        float angle = kPi * 0.5f + static_cast<float>(i) * kPi / kPoints;
        float r = (i % 2 == 0) ? outer : inner;
        glm::vec2 v{std::cos(angle) * r, std::sin(angle) * r};
        if (i > 0) {
            best = std::min(best, segment(p, prev, v, 0.0f));
            if ((prev.y > p.y) != (v.y > p.y) && p.x < (v.x - prev.x) * (p.y - prev.y) / (v.y - prev.y) + prev.x)
                inside = !inside;
        }
        prev = v;
    }
    return inside ? -best : best;
}

// [SECTION] painting
struct Canvas {
    Rgba8Image image;
    float pixel;  // sprite units per pixel

    explicit Canvas(int size) : image(Rgba8Image::blank(size, size)), pixel(2.0f / static_cast<float>(size)) {}

    glm::vec2 at(int x, int y) const {
        return {(static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel};
    }

    /// Paints `color(p)` over the image wherever `distance(p)` < 0, anti-aliased over one pixel.
    void fill(const std::function<float(glm::vec2)>& distance, const std::function<glm::vec4(glm::vec2)>& color) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                glm::vec2 p = at(x, y);
                float coverage = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                glm::vec4 c = color(p);
                blend(x, y, glm::vec4(glm::vec3(c), c.a * coverage));
            }
        }
    }
    void fill(const std::function<float(glm::vec2)>& distance, glm::vec4 color) {
        fill(distance, [color](glm::vec2) { return color; });
    }

    void blend(int x, int y, glm::vec4 src) {
        glm::u8vec4 d8 = image.at(x, y);
        glm::vec4 dst = glm::vec4(d8) / 255.0f;
        float a = src.a + dst.a * (1.0f - src.a);
        glm::vec3 rgb = a > 0.0f ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a : glm::vec3(0.0f);
        glm::vec4 out = glm::clamp(glm::vec4(rgb, a), 0.0f, 1.0f) * 255.0f + 0.5f;
        image.set(x, y, glm::u8vec4(out));
    }
};

glm::vec4 hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

glm::vec4 verticalGradient(glm::vec2 p, glm::vec4 top, glm::vec4 bottom) {
    return glm::mix(bottom, top, std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f));
}

const glm::vec4 kOutline{0.08f, 0.06f, 0.05f, 0.75f};

Rgba8Image white() {
    Rgba8Image image = Rgba8Image::blank(8, 8);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{255});
    return image;
}

Rgba8Image disc(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return circle(p, {0, 0}, 0.96f); }, glm::vec4(1.0f));
    return c.image;
}

Rgba8Image ringSprite(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return ring(p, {0, 0}, 0.86f, 0.09f); }, glm::vec4(1.0f));
    return c.image;
}

Rgba8Image coin(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return circle(p, {0, 0}, 0.97f); }, hex(0x8a5a12));
    c.fill([](glm::vec2 p) { return circle(p, {0, 0.03f}, 0.90f); },
           [](glm::vec2 p) { return verticalGradient(p, hex(0xffe27a), hex(0xe09a18)); });
    c.fill([](glm::vec2 p) { return ring(p, {0, 0.03f}, 0.70f, 0.035f); }, hex(0xb97a16, 0.9f));
    c.fill([](glm::vec2 p) { return star(p - glm::vec2(0.0f, -0.02f), 0.46f, 0.20f); }, hex(0x9a6412, 0.8f));
    c.fill([](glm::vec2 p) { return star(p - glm::vec2(0.0f, 0.03f), 0.46f, 0.20f); },
           [](glm::vec2 p) { return verticalGradient(p, hex(0xfff6c8), hex(0xffc93c)); });
    // A glint on the upper left rim.
    c.fill([](glm::vec2 p) { return std::max(ring(p, {0, 0.03f}, 0.80f, 0.05f), -(p.x + p.y * 0.4f) - 0.15f); },
           glm::vec4(1.0f, 1.0f, 1.0f, 0.45f));
    return c.image;
}

Rgba8Image lock(int size) {
    Canvas c(size);
    auto shackle = [](glm::vec2 p) {
        float arc = std::max(ring(p, {0, 0.28f}, 0.36f, 0.10f), -(p.y - 0.28f));
        float left = segment(p, {-0.36f, 0.28f}, {-0.36f, -0.05f}, 0.10f);
        float right = segment(p, {0.36f, 0.28f}, {0.36f, -0.05f}, 0.10f);
        return std::min(arc, std::min(left, right));
    };
    auto body = [](glm::vec2 p) { return roundBox(p, {0, -0.38f}, {0.62f, 0.50f}, 0.14f); };
    c.fill([&](glm::vec2 p) { return std::min(shackle(p), body(p)) - 0.06f; }, kOutline);
    c.fill(shackle, [](glm::vec2 p) { return verticalGradient(p, hex(0xf0f0f0), hex(0xa8a8a8)); });
    c.fill(body, [](glm::vec2 p) { return verticalGradient(p * 2.0f + glm::vec2(0, 0.76f), hex(0xffd766), hex(0xc98a1a)); });
    c.fill([](glm::vec2 p) { return std::min(circle(p, {0, -0.28f}, 0.12f), roundBox(p, {0, -0.50f}, {0.05f, 0.16f}, 0.04f)); },
           hex(0x3a2a10));
    return c.image;
}

Rgba8Image reticle(int size) {
    Canvas c(size);
    auto shape = [](glm::vec2 p, float grow) {
        float d = ring(p, {0, 0}, 0.52f, 0.045f + grow);
        d = std::min(d, segment(p, {0.68f, 0}, {0.94f, 0}, 0.045f + grow));
        d = std::min(d, segment(p, {-0.68f, 0}, {-0.94f, 0}, 0.045f + grow));
        d = std::min(d, segment(p, {0, 0.68f}, {0, 0.94f}, 0.045f + grow));
        d = std::min(d, segment(p, {0, -0.68f}, {0, -0.94f}, 0.045f + grow));
        d = std::min(d, circle(p, {0, 0}, 0.07f + grow));
        return d;
    };
    c.fill([&](glm::vec2 p) { return shape(p, 0.045f); }, kOutline);
    c.fill([&](glm::vec2 p) { return shape(p, 0.0f); }, glm::vec4(1.0f));
    return c.image;
}

Rgba8Image joystickBase(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return circle(p, {0, 0}, 0.95f); }, glm::vec4(1.0f, 1.0f, 1.0f, 0.16f));
    c.fill([](glm::vec2 p) { return ring(p, {0, 0}, 0.90f, 0.045f); }, glm::vec4(1.0f, 1.0f, 1.0f, 0.75f));
    c.fill([](glm::vec2 p) { return ring(p, {0, 0}, 0.45f, 0.015f); }, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    return c.image;
}

Rgba8Image joystickKnob(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return circle(p, {0, -0.04f}, 0.94f); }, glm::vec4(0.0f, 0.0f, 0.0f, 0.30f));
    c.fill([](glm::vec2 p) { return circle(p, {0, 0.02f}, 0.90f); },
           [](glm::vec2 p) {
               float shade = std::clamp(1.0f - glm::length(p - glm::vec2(-0.25f, 0.3f)) * 0.35f, 0.0f, 1.0f);
               return glm::vec4(glm::vec3(0.80f + 0.20f * shade), 0.88f);
           });
    return c.image;
}

Rgba8Image starSprite(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return star(p + glm::vec2(0.0f, 0.08f), 0.98f, 0.42f); }, glm::vec4(1.0f));
    return c.image;
}

Rgba8Image check(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return std::min(segment(p, {-0.70f, 0.05f}, {-0.22f, -0.48f}, 0.13f),
                                             segment(p, {-0.22f, -0.48f}, {0.72f, 0.58f}, 0.13f)); },
           glm::vec4(1.0f));
    return c.image;
}

Rgba8Image arrow(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return std::min(segment(p, {-0.30f, 0.70f}, {0.40f, 0.0f}, 0.14f),
                                             segment(p, {0.40f, 0.0f}, {-0.30f, -0.70f}, 0.14f)); },
           glm::vec4(1.0f));
    return c.image;
}

}  // namespace

std::vector<NamedSprite> makeBuiltinSprites(int sizePx) {
    std::vector<NamedSprite> sprites;
    sprites.push_back({"white", white()});
    sprites.push_back({"circle", disc(sizePx)});
    sprites.push_back({"ring", ringSprite(sizePx)});
    sprites.push_back({"coin", coin(sizePx)});
    sprites.push_back({"lock", lock(sizePx)});
    sprites.push_back({"reticle", reticle(sizePx)});
    sprites.push_back({"joystick_base", joystickBase(sizePx * 2)});
    sprites.push_back({"joystick_knob", joystickKnob(sizePx)});
    sprites.push_back({"star", starSprite(sizePx)});
    sprites.push_back({"check", check(sizePx)});
    sprites.push_back({"arrow", arrow(sizePx)});
    return sprites;
}

}  // namespace sr::render
