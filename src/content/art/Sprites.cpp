/*
 * Draws the game's 2D art in code: icons, touch controls, the reticle, model thumbnails and the
 * app icon. A flat picture is a stack of layers; each layer pairs a signed distance function with
 * a colour function, and paint() turns distance into coverage and blends it over what is already
 * there, so the order of the calls is the stacking order. Thumbnails come from the software
 * rasterizer. The app icon joins both ways: painted sky and ground first, then rasterized
 * silhouettes laid on top. Most measures are fractions of the image size, while outlines and some
 * soft edges are in fixed pixels.
 */
#include "content/art/Sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/Color.h"
#include "content/art/ModelStats.h"
#include "content/art/Rasterizer.h"
#include "content/art/Rider.h"
#include "content/art/Scenery.h"

namespace sr::art {
namespace {

// [SECTION] Shapes as signed distances in pixels (negative inside).

float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// Distance to the circle line, less half the stroke, so the stroke is 2 * halfWidth wide and
// centred on r.
float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::fabs(glm::length(p - c) - r) - halfWidth; }

// Shrinks the box by the radius, measures to that, then grows it back. With a half width of 10,
// radius 2 and a point 13 to the right of the centre, q.x is 5 and the result 5 - 2 = 3 pixels
// outside. The min() term supplies the negative distance inside.
float roundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// Any simple polygon (even-odd inside test, distance to the nearest edge).
float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    // Squared distances are compared in the loop and one root is taken at the end. The list must
    // not be empty, and neighbouring points must differ, since the loop divides by the squared
    // edge length.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Flips once for each edge crossed by a ray running right from p. The first comparison
        // rejects horizontal edges, so the division is not reached with a zero height.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

// Starts at -90 degrees, which is up because y grows downward, and alternates outer and inner
// corners. Five points give 10 corners, 36 degrees apart.
std::vector<glm::vec2> starPoints(glm::vec2 c, float outer, float inner, int points) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = -1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.emplace_back(c.x + std::cos(angle) * r, c.y + std::sin(angle) * r);
    }
    return v;
}

using Shape = std::function<float(glm::vec2)>;
using Fill = std::function<glm::vec3(glm::vec2)>;

// Splits 0xRRGGBB into channels from 0 to 1, without any gamma conversion, and captures the result
// so the hex is decoded once per layer.
Fill flat(std::uint32_t hex) {
    const glm::vec3 c{static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                      static_cast<float>(hex & 0xFF) / 255.0f};
    return [c](glm::vec2) { return c; };
}

glm::vec3 srgbHex(std::uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f};
}

/// Gradient between two sRGB colours from `from` to `to` (pixels).
Fill gradient(std::uint32_t a, std::uint32_t b, glm::vec2 from, glm::vec2 to) {
    const glm::vec3 ca = srgbHex(a), cb = srgbHex(b);
    return [=](glm::vec2 p) {
        const glm::vec2 d = to - from;
        // Projects the pixel on the line between the two ends, so movement across that line
        // changes nothing, and the clamp holds the end colours beyond them. The ends must differ.
        // In a coin of 64 pixels the rim runs from y = 6.4 to 57.6, which puts t at 0.5 for y =
        // 32.
        const float t = std::clamp(glm::dot(p - from, d) / glm::dot(d, d), 0.0f, 1.0f);
        return glm::mix(ca, cb, t);
    };
}

// The centre need not be the shape's own: the coin and the knob shift it up and left to look lit
// from there. The radius must be above zero.
Fill radial(std::uint32_t inner, std::uint32_t outer, glm::vec2 centre, float radius) {
    const glm::vec3 ci = srgbHex(inner), co = srgbHex(outer);
    return [=](glm::vec2 p) { return glm::mix(ci, co, std::clamp(glm::length(p - centre) / radius, 0.0f, 1.0f)); };
}

/// Paints `shape` over the image: coverage from the distance (one pixel of
/// anti-aliasing, or `softness` pixels for glows and shadows).
void paint(Image& image, const Shape& shape, const Fill& fill, float opacity = 1.0f, float softness = 1.0f) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Samples at the pixel's centre.
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The edge itself gets half coverage. With softness 1 the fade runs from half a pixel
            // inside to half a pixel outside; with softness 4 it runs from 2 inside to 2 outside.
            const float coverage = std::clamp(0.5f - shape(p) / softness, 0.0f, 1.0f);
            if (coverage > 0.0f) blendPixel(image, x, y, fill(p), coverage * opacity);
        }
    }
}

/// Silhouette of a model seen from its right side, as a `w` × `h` alpha
/// mask at `metresPerPixel`, with the model's origin at `anchorPixel`.
Image sideSilhouette(const render::Model& model, int w, int h, float metresPerPixel, glm::vec2 anchorPixel) {
    Rasterizer r(w, h);
    r.clear({0.0f, 0.0f, 0.0f, 0.0f});
    // The view spans h * metresPerPixel metres from top to bottom.
    const float halfHeight = static_cast<float>(h) * 0.5f * metresPerPixel;
    // The anchor pixel shows the model's origin (ground, between the feet).
    // Seen from +X, rows run down against Y and columns along +Z.
    const glm::vec3 target{0.0f, (anchorPixel.y - static_cast<float>(h) * 0.5f) * metresPerPixel,
                           (static_cast<float>(w) * 0.5f - anchorPixel.x) * metresPerPixel};
    // The projection is orthographic, so the 30 m distance does not affect the size.
    r.setView({.eye = target + glm::vec3(30.0f, 0.0f, 0.0f), .target = target, .orthographic = true,
               .orthoHalfHeight = halfHeight});
    r.setSilhouette(true, {0.0f, 0.0f, 0.0f, 1.0f});
    r.drawModel(model, glm::mat4(1.0f));
    return r.resolve();
}

// Takes only the mask's alpha and ignores its colour. The images are aligned at the top left, and
// only the area they share is touched.
void composite(Image& target, const Image& mask, glm::vec3 srgb) {
    for (int y = 0; y < std::min(target.height, mask.height); ++y) {
        for (int x = 0; x < std::min(target.width, mask.width); ++x) {
            const float a = static_cast<float>(mask.pixel(x, y)[3]) / 255.0f;
            if (a > 0.0f) blendPixel(target, x, y, srgb, a);
        }
    }
}

}  // namespace

// [SECTION] Icons.

Image coinIcon(int size) {
    Image image = Image::blank(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 c{s * 0.5f, s * 0.5f};
    // Soft shadow, a little down and to the right; the coin painted next covers most of it.
    paint(image, [&](glm::vec2 p) { return circle(p, c + glm::vec2(s * 0.02f, s * 0.035f), s * 0.44f); },
          flat(0x000000), 0.3f, s * 0.04f);
    paint(image, [&](glm::vec2 p) { return circle(p, c, s * 0.44f); }, gradient(0xE0A030, 0x9A6410, {0, s * 0.1f}, {0, s * 0.9f}));
    paint(image, [&](glm::vec2 p) { return circle(p, c, s * 0.36f); }, radial(0xFFE58A, 0xE2A42C, c - glm::vec2(s * 0.1f), s * 0.45f));
    paint(image, [&](glm::vec2 p) { return ring(p, c, s * 0.3f, s * 0.018f); }, flat(0xC08A1E), 0.8f);
    const auto star = starPoints(c + glm::vec2(0.0f, s * 0.01f), s * 0.19f, s * 0.085f, 5);
    const auto starShadow = starPoints(c + glm::vec2(s * 0.015f, s * 0.03f), s * 0.19f, s * 0.085f, 5);
    paint(image, [&](glm::vec2 p) { return polygon(p, starShadow); }, flat(0xA8701A), 0.7f);
    paint(image, [&](glm::vec2 p) { return polygon(p, star); }, flat(0xFFF2B8));
    // A glint on the upper left of the rim.
    paint(image, [&](glm::vec2 p) { return std::max(ring(p, c, s * 0.4f, s * 0.02f), -(c.x - p.x + c.y - p.y - s * 0.25f)); },
          flat(0xFFFFFF), 0.55f);
    return image;
}

Image lockIcon(int size) {
    Image image = Image::blank(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 shackleCentre{s * 0.5f, s * 0.4f};
    const float shackleRadius = s * 0.19f;
    // The shackle: the top half of a ring with straight legs into the body.
    auto shackle = [&](glm::vec2 p, float grow) {
        const float hw = s * 0.055f + grow;
        if (p.y < shackleCentre.y) return ring(p, shackleCentre, shackleRadius, hw);
        return std::fabs(std::fabs(p.x - shackleCentre.x) - shackleRadius) - hw;
    };
    const glm::vec2 bodyCentre{s * 0.5f, s * 0.66f};
    const glm::vec2 bodyHalf{s * 0.31f, s * 0.23f};
    // The legs are cut at the middle of the body, which is painted afterwards and hides the cut.
    paint(image, [&](glm::vec2 p) { return std::max(shackle(p, 1.5f), p.y - bodyCentre.y); }, flat(0x2A2A30));
    paint(image, [&](glm::vec2 p) { return std::max(shackle(p, 0.0f), p.y - bodyCentre.y); },
          gradient(0xD8DCE2, 0x8A9098, {s * 0.3f, 0}, {s * 0.7f, 0}));
    paint(image, [&](glm::vec2 p) { return roundedBox(p, bodyCentre, bodyHalf + glm::vec2(1.5f), s * 0.08f); }, flat(0x5A3A10));
    paint(image, [&](glm::vec2 p) { return roundedBox(p, bodyCentre, bodyHalf, s * 0.07f); },
          gradient(0xF2C85A, 0xB7832A, {0, bodyCentre.y - bodyHalf.y}, {0, bodyCentre.y + bodyHalf.y}));
    // Keyhole.
    paint(image, [&](glm::vec2 p) {
        // The min() joins a round hole and a slot into one shape.
        return std::min(circle(p, bodyCentre + glm::vec2(0.0f, -s * 0.04f), s * 0.055f),
                        roundedBox(p, bodyCentre + glm::vec2(0.0f, s * 0.05f), {s * 0.022f, s * 0.07f}, 1.0f));
    }, flat(0x4A3210));
    return image;
}

Image starIcon(int size) {
    Image image = Image::blank(size, size);
    const float s = static_cast<float>(size);
    // Set slightly below the middle because a five-pointed star reaches further up than down: the
    // top tip is 0.46 of the size away, the lower tips 0.46 * cos(36 degrees) = 0.37.
    const glm::vec2 c{s * 0.5f, s * 0.53f};
    const auto star = starPoints(c, s * 0.46f, s * 0.2f, 5);
    // Subtracting 1.8 from the distance grows the star by 1.8 pixels, which leaves a dark outline
    // around the one painted next.
    paint(image, [&](glm::vec2 p) { return polygon(p, star) - 1.8f; }, flat(0xA8600E));
    paint(image, [&](glm::vec2 p) { return polygon(p, star); }, gradient(0xFFE874, 0xF29A1C, {0, s * 0.1f}, {0, s * 0.95f}));
    const auto highlight = starPoints(c - glm::vec2(0.0f, s * 0.03f), s * 0.22f, s * 0.1f, 5);
    paint(image, [&](glm::vec2 p) { return polygon(p, highlight); }, flat(0xFFF6C8), 0.45f, 3.0f);
    return image;
}

Image joystickRing(int size) {
    Image image = Image::blank(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 c{s * 0.5f, s * 0.5f};
    paint(image, [&](glm::vec2 p) { return circle(p, c, s * 0.47f); }, flat(0xFFFFFF), 0.14f);
    paint(image, [&](glm::vec2 p) { return ring(p, c, s * 0.465f, s * 0.016f); }, flat(0xFFFFFF), 0.8f);
    paint(image, [&](glm::vec2 p) { return ring(p, c, s * 0.3f, s * 0.005f); }, flat(0xFFFFFF), 0.3f);
    // Four direction arrows inside the rim.
    for (int i = 0; i < 4; ++i) {
        const float angle = 1.5707963f * static_cast<float>(i);
        const glm::vec2 dir{std::cos(angle), std::sin(angle)};
        const glm::vec2 side{-dir.y, dir.x};
        const glm::vec2 tip = c + dir * (s * 0.42f);
        // The tip is at 0.42 and the base at 0.36 of the size, so the arrow fits between the inner
        // ring at 0.3 and the rim at 0.465.
        const std::vector<glm::vec2> arrow = {tip, tip - dir * (s * 0.06f) + side * (s * 0.05f),
                                              tip - dir * (s * 0.06f) - side * (s * 0.05f)};
        paint(image, [&](glm::vec2 p) { return polygon(p, arrow); }, flat(0xFFFFFF), 0.6f);
    }
    return image;
}

Image joystickKnob(int size) {
    Image image = Image::blank(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 c{s * 0.5f, s * 0.5f};
    paint(image, [&](glm::vec2 p) { return circle(p, c + glm::vec2(0.0f, s * 0.03f), s * 0.42f); }, flat(0x000000), 0.3f,
          s * 0.05f);
    paint(image, [&](glm::vec2 p) { return circle(p, c, s * 0.42f); }, radial(0xFFFFFF, 0xCFCFCF, c - glm::vec2(s * 0.12f), s * 0.55f),
          0.9f);
    paint(image, [&](glm::vec2 p) { return ring(p, c, s * 0.41f, s * 0.018f); }, flat(0x9A9A9A), 0.8f);
    paint(image, [&](glm::vec2 p) { return circle(p, c - glm::vec2(s * 0.12f, s * 0.14f), s * 0.12f); }, flat(0xFFFFFF), 0.5f,
          s * 0.06f);
    return image;
}

Image reticle(int size) {
    Image image = Image::blank(size, size);
    const float s = static_cast<float>(size);
    const glm::vec2 c{s * 0.5f, s * 0.5f};
    // One combined distance for ring, dot and bars. Painting it in a single call keeps the
    // translucent outline even where the bars overlap the ring; separate layers would darken
    // there.
    auto shape = [&](glm::vec2 p, float grow) {
        float d = ring(p, c, s * 0.3f, s * 0.02f + grow);
        d = std::min(d, circle(p, c, s * 0.03f + grow));
        for (int i = 0; i < 4; ++i) {
            const float angle = 1.5707963f * static_cast<float>(i);
            const glm::vec2 dir{std::cos(angle), std::sin(angle)};
            const glm::vec2 mid = c + dir * (s * 0.4f);
            // Gives the bar its long half size (0.09) along dir and its short one (0.02) across
            // it, so one formula serves horizontal and vertical bars. They run from 0.31 to 0.49
            // of the size from the centre.
            const glm::vec2 half = glm::abs(dir) * (s * 0.09f) + glm::abs(glm::vec2(dir.y, dir.x)) * (s * 0.02f);
            d = std::min(d, roundedBox(p, mid, half + glm::vec2(grow), 0.5f));
        }
        return d;
    };
    paint(image, [&](glm::vec2 p) { return shape(p, 1.5f); }, flat(0x101010), 0.7f);
    paint(image, [&](glm::vec2 p) { return shape(p, 0.0f); }, flat(0xFFFFFF));
    return image;
}

Image modelThumbnail(const render::Model& model, int size) {
    Rasterizer r(size, size);
    r.clear({0.0f, 0.0f, 0.0f, 0.0f});
    const Bounds b = modelBounds(model);
    const glm::vec3 c = b.centre();
    // Half the view's height: 1.1 times the model's largest dimension fits in the picture. The
    // added centimetre keeps the view from collapsing for a model without size.
    const float extent = std::max({b.size().x, b.size().y, b.size().z}) * 0.55f + 0.01f;
    // Front-left three-quarter view, so the head shows.
    r.setView({.eye = c + glm::vec3(-extent * 2.4f, extent * 0.9f, extent * 2.2f), .target = c, .orthographic = true,
               .orthoHalfHeight = extent});
    r.drawModel(model, glm::mat4(1.0f));
    return r.resolve();
}

Image horseThumbnail(HorseCoat coat, int size) { return modelThumbnail(buildHorse(coat), size); }

// [SECTION] App icon.

Image appIcon(int size) {
    Image image = Image::blank(size, size);
    const float s = static_cast<float>(size);
    // Sunset sky, deep at the top to gold at the horizon.
    const std::array<std::pair<float, std::uint32_t>, 5> sky = {
        {{0.0f, 0x2B2D6B}, {0.35f, 0x9A4A7A}, {0.55f, 0xE8704A}, {0.7f, 0xF8A848}, {0.8f, 0xFFD98A}}};
    // A constant distance of -1 covers the whole image, so this layer is just the colour function.
    paint(image, [](glm::vec2) { return -1.0f; }, [&](glm::vec2 p) {
        const float t = p.y / s;
        for (std::size_t i = 1; i < sky.size(); ++i) {
            // Finds the first stop at or below the pixel and mixes with the one before it: t =
            // 0.45 lies between 0.35 and 0.55, so u is 0.5. Stops must be in rising order; past
            // the last one its colour continues.
            if (t <= sky[i].first) {
                const float u = (t - sky[i - 1].first) / (sky[i].first - sky[i - 1].first);
                return glm::mix(srgbHex(sky[i - 1].second), srgbHex(sky[i].second), u);
            }
        }
        return srgbHex(sky.back().second);
    });
    // The sun low over the plain, with a glow.
    const glm::vec2 sun{s * 0.36f, s * 0.7f};
    paint(image, [&](glm::vec2 p) { return circle(p, sun, s * 0.22f); }, flat(0xFFE2A0), 0.35f, s * 0.12f);
    paint(image, [&](glm::vec2 p) { return circle(p, sun, s * 0.15f); }, flat(0xFFEFC0));
    // Far hills, then the near ground.
    paint(image, [&](glm::vec2 p) {
        const float x = p.x / s;
        return s * (0.74f - 0.035f * std::sin(x * 7.0f + 1.0f) - 0.02f * std::sin(x * 17.0f)) - p.y;
    }, flat(0x8A3E3A));
    paint(image, [&](glm::vec2 p) {
        const float x = p.x / s;
        return s * (0.84f - 0.02f * std::sin(x * 5.0f + 2.0f)) - p.y;
    }, flat(0x2A140C));

    // Acacia on the right and a horse and rider, in silhouette.
    const glm::vec3 shadow = srgbHex(0x1E0E08);
    const float ground = s * 0.845f;
    // The image spans 12 m for the tree but 6.8 m for the rider, so the horse appears about 1.76
    // times larger in relation to the acacia than in the world.
    composite(image, sideSilhouette(buildAcacia(1), size, size, 12.0f / s, {s * 0.8f, ground}), shadow);
    render::Model mounted = mountRider(buildHorse(HorseCoat::Black), buildRider());
    composite(image, sideSilhouette(mounted, size, size, 6.8f / s, {s * 0.4f, ground + s * 0.01f}), shadow);
    return image;
}

}  // namespace sr::art
