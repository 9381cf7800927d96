// The UI's sprites painted in software at start-up: shapes as signed
// distances, then the painters of each named sprite.
//
// Index:
//   [SECTION] signed distances  circles, boxes, polygons in sprite space
//   [SECTION] painting          each sprite the game names, painted into its image
#include "platform/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sr::render {

namespace {

// [SECTION] signed distances in sprite space: x right, y up, −1..1.
float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// `half` is the full half extent with the rounding included: the box is shrunk by r and then grown
// back by it, so the straight sides stay at c ± half. Needs r no larger than either half extent.
float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p - c) - half + r;
    return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0.0f))) - r;
}

// Projects p onto the line and clamps to its ends, which gives round caps reaching halfWidth past
// a and b. The two ends must differ, as their squared distance is a divisor.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

// Folding the circle's distance at its outline leaves a band from r - halfWidth to r + halfWidth.
float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::abs(circle(p, c, r)) - halfWidth; }

float star(glm::vec2 p, float outer, float inner) {
    // Distance to a 5-pointed star polygon (exact enough for anti-aliasing).
    constexpr int kPoints = 5;
    constexpr float kPi = 3.14159265f;
    float best = 1e9f;
    bool inside = false;
    glm::vec2 prev{};
    // Corners lie 36 degrees apart from the top, outer and inner in turn. Eleven steps give ten
    // edges: the first only sets `prev`, and the last returns to the starting corner to close the
    // outline.
    for (int i = 0; i <= kPoints * 2; ++i) {
        float angle = kPi * 0.5f + static_cast<float>(i) * kPi / kPoints;
        float r = (i % 2 == 0) ? outer : inner;
        glm::vec2 v{std::cos(angle) * r, std::sin(angle) * r};
        if (i > 0) {
            best = std::min(best, segment(p, prev, v, 0.0f));
            // Even-odd test: each edge crossed on the way right from p flips `inside`. The first
            // comparison also rules out level edges, so the division by their height difference
            // never meets zero.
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

    // Samples at the pixel's centre and flips y, because image rows run downward: in a 128-pixel
    // canvas, pixel (0, 0) lies at about (-0.992, 0.992).
    glm::vec2 at(int x, int y) const {
        return {(static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel};
    }

    /// Paints `color(p)` over the image wherever `distance(p)` < 0, anti-aliased over one pixel.
    void fill(const std::function<float(glm::vec2)>& distance, const std::function<glm::vec4(glm::vec2)>& color) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                glm::vec2 p = at(x, y);
                // Half a pixel inside the edge gives full coverage, the edge itself 0.5, half a
                // pixel outside nothing. This relies on the distance changing by about one unit
                // per unit of space near the edge; a steeper function gives a harder edge, a
                // flatter one a blurrier edge.
                float coverage = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                glm::vec4 c = color(p);
                // Coverage scales alpha alone; the colour stays unmultiplied, as blend() expects.
                blend(x, y, glm::vec4(glm::vec3(c), c.a * coverage));
            }
        }
    }
    void fill(const std::function<float(glm::vec2)>& distance, glm::vec4 color) {
        fill(distance, [color](glm::vec2) { return color; });
    }

    // Source-over for straight alpha: the colours are weighted by alpha, summed, then divided by
    // the resulting alpha. Half-transparent white over an empty pixel thus stays pure white with
    // alpha 128 instead of turning grey. Zero alpha is handled apart to avoid dividing by it.
    void blend(int x, int y, glm::vec4 src) {
        glm::u8vec4 d8 = image.at(x, y);
        glm::vec4 dst = glm::vec4(d8) / 255.0f;
        float a = src.a + dst.a * (1.0f - src.a);
        glm::vec3 rgb = a > 0.0f ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a : glm::vec3(0.0f);
        // The cast to bytes truncates, so the added 0.5 makes it round to nearest.
        glm::vec4 out = glm::clamp(glm::vec4(rgb, a), 0.0f, 1.0f) * 255.0f + 0.5f;
        image.set(x, y, glm::u8vec4(out));
    }
};

// Red is the highest byte: 0x8a5a12 becomes 138, 90 and 18 over 255. Alpha is not part of the
// number.
glm::vec4 hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Reaches `top` at y = 1 and `bottom` at y = -1, and holds them beyond. A shape that covers less
// of the canvas must rescale p to get the whole range.
glm::vec4 verticalGradient(glm::vec2 p, glm::vec4 top, glm::vec4 bottom) {
    return glm::mix(bottom, top, std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f));
}

// Painted first, under a slightly grown copy of the shape, so that only the margin shows once the
// shape itself is filled over it.
const glm::vec4 kOutline{0.08f, 0.06f, 0.05f, 0.75f};

Rgba8Image white() {
    Rgba8Image image = Rgba8Image::blank(8, 8);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{255});
    return image;
}

// The radius stops short of 1 so the soft edge fits inside the image: at 128 pixels the margin is
// about 2.5 pixels.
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
    // Layers go from back to front. The lighter face sits 0.03 higher and is smaller, so this dark
    // disc shows 0.04 at the top but 0.10 at the bottom, which reads as the coin's thickness.
    c.fill([](glm::vec2 p) { return circle(p, {0, 0}, 0.97f); }, hex(0x8a5a12));
    c.fill([](glm::vec2 p) { return circle(p, {0, 0.03f}, 0.90f); },
           [](glm::vec2 p) { return verticalGradient(p, hex(0xffe27a), hex(0xe09a18)); });
    c.fill([](glm::vec2 p) { return ring(p, {0, 0.03f}, 0.70f, 0.035f); }, hex(0xb97a16, 0.9f));
    // A darker star 0.05 below the bright one that follows, seen as its shadow.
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
        // max() intersects shapes and min() joins them; here max() keeps the ring's upper half.
        // The legs below share its radius and half width, so they continue it without a step.
        float arc = std::max(ring(p, {0, 0.28f}, 0.36f, 0.10f), -(p.y - 0.28f));
        float left = segment(p, {-0.36f, 0.28f}, {-0.36f, -0.05f}, 0.10f);
        float right = segment(p, {0.36f, 0.28f}, {0.36f, -0.05f}, 0.10f);
        return std::min(arc, std::min(left, right));
    };
    auto body = [](glm::vec2 p) { return roundBox(p, {0, -0.38f}, {0.62f, 0.50f}, 0.14f); };
    // Subtracting 0.06 from the joined distance grows the whole silhouette by that much, with no
    // seam where shackle and body meet.
    c.fill([&](glm::vec2 p) { return std::min(shackle(p), body(p)) - 0.06f; }, kOutline);
    c.fill(shackle, [](glm::vec2 p) { return verticalGradient(p, hex(0xf0f0f0), hex(0xa8a8a8)); });
    // The body spans y from -0.88 to 0.12; doubling and adding 0.76 maps that to -1..1, so it gets
    // the full gradient. Moving or resizing the body means changing these numbers.
    c.fill(body, [](glm::vec2 p) { return verticalGradient(p * 2.0f + glm::vec2(0, 0.76f), hex(0xffd766), hex(0xc98a1a)); });
    c.fill([](glm::vec2 p) { return std::min(circle(p, {0, -0.28f}, 0.12f), roundBox(p, {0, -0.50f}, {0.05f, 0.16f}, 0.04f)); },
           hex(0x3a2a10));
    return c.image;
}

Rgba8Image reticle(int size) {
    Canvas c(size);
    // `grow` widens every part by the same amount, so one description serves both the dark backing
    // and the white mark over it.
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
    // Overlapping layers add up: 0.75 over the base's 0.16 leaves an alpha of 0.79.
    c.fill([](glm::vec2 p) { return ring(p, {0, 0}, 0.90f, 0.045f); }, glm::vec4(1.0f, 1.0f, 1.0f, 0.75f));
    c.fill([](glm::vec2 p) { return ring(p, {0, 0}, 0.45f, 0.015f); }, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    return c.image;
}

Rgba8Image joystickKnob(int size) {
    Canvas c(size);
    // A drop shadow: it reaches down to -0.98 against the knob's -0.88, but stays hidden behind
    // the knob at the top.
    c.fill([](glm::vec2 p) { return circle(p, {0, -0.04f}, 0.94f); }, glm::vec4(0.0f, 0.0f, 0.0f, 0.30f));
    c.fill([](glm::vec2 p) { return circle(p, {0, 0.02f}, 0.90f); },
           [](glm::vec2 p) {
               // Brightest at a point up and to the left, fading with distance; across the knob
               // the grey runs from 1.0 to about 0.91.
               float shade = std::clamp(1.0f - glm::length(p - glm::vec2(-0.25f, 0.3f)) * 0.35f, 0.0f, 1.0f);
               return glm::vec4(glm::vec3(0.80f + 0.20f * shade), 0.88f);
           });
    return c.image;
}

Rgba8Image starSprite(int size) {
    Canvas c(size);
    // Moved down by 0.08 because a five-pointed star reaches higher than it hangs: it now spans
    // about -0.87 to 0.90.
    c.fill([](glm::vec2 p) { return star(p + glm::vec2(0.0f, 0.08f), 0.98f, 0.42f); }, glm::vec4(1.0f));
    return c.image;
}

Rgba8Image check(int size) {
    Canvas c(size);
    // Both strokes share the corner (-0.22, -0.48), where their round caps form the joint.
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

/// A rifle cartridge standing up: brass case, copper bullet, dark outline.
Rgba8Image cartridge(int size) {
    Canvas c(size);
    auto caseShape = [](glm::vec2 p) { return roundBox(p, {0, -0.30f}, {0.24f, 0.58f}, 0.06f); };
    // The circles cross at about y = 0.75, the point. At y = 0.28 they leave a half width of 0.58
    // - 0.34 = 0.24, equal to the case's, so changing one size calls for changing the others.
    auto tip = [](glm::vec2 p) {
        // An ogive: a circle's cap above the case, narrowing to a point.
        return std::max(std::max(circle(p, {-0.34f, 0.28f}, 0.58f), circle(p, {0.34f, 0.28f}, 0.58f)), 0.28f - p.y);
    };
    c.fill([&](glm::vec2 p) { return std::min(caseShape(p), tip(p)) - 0.07f; }, kOutline);
    // Light comes from the left: the mix is about 0.98 at the left side and 0.22 at the right. The
    // bullet uses the same formula so both parts match.
    c.fill(caseShape, [](glm::vec2 p) { return glm::mix(hex(0xb7791f), hex(0xffd36a), std::clamp(0.6f - p.x * 1.6f, 0.0f, 1.0f)); });
    c.fill(tip, [](glm::vec2 p) { return glm::mix(hex(0x8a3b12), hex(0xe0814a), std::clamp(0.6f - p.x * 1.6f, 0.0f, 1.0f)); });
    c.fill([](glm::vec2 p) { return std::max(std::abs(p.y + 0.72f) - 0.03f, std::abs(p.x) - 0.24f); }, hex(0x7a4e12, 0.9f));  // the rim's groove
    return c.image;
}

// arrow() with every x negated; a change to one has to be mirrored in the other.
Rgba8Image arrowLeft(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) { return std::min(segment(p, {0.30f, 0.70f}, {-0.40f, 0.0f}, 0.14f),
                                             segment(p, {-0.40f, 0.0f}, {0.30f, -0.70f}, 0.14f)); },
           glm::vec4(1.0f));
    return c.image;
}

/// A tall soft gradient, light at the horizon (bottom), to be tinted: the menus' sky.
Rgba8Image sky(int width, int height) {
    Rgba8Image image = Rgba8Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(std::max(height - 1, 1));  // 0 top, 1 bottom
        const glm::vec3 top{0.78f, 0.86f, 1.0f}, haze{1.0f, 0.93f, 0.80f};
        // Squaring t keeps the haze low: halfway down only a quarter of it is mixed in.
        const glm::vec3 c = glm::mix(top, haze, t * t);
        for (int x = 0; x < width; ++x) image.set(x, y, glm::u8vec4(glm::vec4(c, 1.0f) * 255.0f + 0.5f));
    }
    return image;
}

/// A strip of dry grass tufts rising from a solid base, to be tinted: the menus' foreground.
Rgba8Image grassBand(int width, int height) {
    Rgba8Image image = Rgba8Image::blank(width, height);
    // A fixed seed, so the same tufts grow on every run.
    std::uint32_t state = 12345u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the remaining 24 by 2^24, giving 0 up to but not
        // including 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    // Blade tips: a height per column from overlapping triangular tufts.
    std::vector<float> top(static_cast<std::size_t>(width), 0.55f);
    for (int tuft = 0; tuft < width / 6; ++tuft) {
        // Each tuft draws centre, height and half width in this order; reordering or adding draws
        // changes the whole strip.
        const float cx = next() * static_cast<float>(width), h = 0.15f + next() * 0.45f, w = 3.0f + next() * 7.0f;
        for (int x = std::max(0, static_cast<int>(cx - w)); x < std::min(width, static_cast<int>(cx + w)); ++x) {
            const float peak = h * (1.0f - std::abs(static_cast<float>(x) - cx) / w);
            // The taller blade wins where tufts overlap. The truncated start column can lie just
            // outside the triangle, where `peak` is negative, and max() then leaves the base
            // height alone.
            top[static_cast<std::size_t>(x)] = std::max(top[static_cast<std::size_t>(x)], 0.55f + peak);
        }
    }
    for (int y = 0; y < height; ++y) {
        const float v = 1.0f - static_cast<float>(y) / static_cast<float>(height);  // 1 at the top edge
        for (int x = 0; x < width; ++x) {
            const float edge = top[static_cast<std::size_t>(x)] * 0.999f - v;
            // Multiplying by the height turns the distance below the tip into pixels, so the edge
            // fades over one pixel.
            const float a = std::clamp(edge * static_cast<float>(height) + 0.5f, 0.0f, 1.0f);
            const float shade = 0.72f + 0.28f * v;  // tips catch the light
            image.set(x, y, glm::u8vec4(glm::vec4(glm::vec3(shade), a) * 255.0f + 0.5f));
        }
    }
    return image;
}

Rgba8Image gear(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) {
        const float r = glm::length(p), angle = std::atan2(p.y, p.x);
        // Eight teeth: the cosine is steepened and clipped into flat tops at 0.88 and flat gaps at
        // 0.56. The factor 8 must stay whole, or a seam appears where atan2 jumps from pi to -pi.
        const float teeth = 0.72f + 0.16f * std::clamp(std::cos(angle * 8.0f) * 3.0f, -1.0f, 1.0f);
        return std::max(r - teeth, 0.30f - r);  // toothed ring with a hole
    }, glm::vec4(1.0f));
    return c.image;
}

Rgba8Image speaker(int size, bool music) {
    Canvas c(size);
    if (music) {
        // A pair of quavers.
        c.fill([](glm::vec2 p) {
            // Two note heads; the stems rise near their right sides and a thicker slanted bar
            // joins the tops.
            float d = std::min(circle(p, {-0.42f, -0.50f}, 0.20f), circle(p, {0.38f, -0.36f}, 0.20f));
            d = std::min(d, segment(p, {-0.25f, -0.50f}, {-0.25f, 0.62f}, 0.06f));
            d = std::min(d, segment(p, {0.55f, -0.36f}, {0.55f, 0.76f}, 0.06f));
            return std::min(d, segment(p, {-0.25f, 0.58f}, {0.55f, 0.72f}, 0.10f));
        }, glm::vec4(1.0f));
    } else {
        c.fill([](glm::vec2 p) {
            float body = roundBox(p, {-0.55f, 0.0f}, {0.16f, 0.22f}, 0.04f);
            // The cone: a box clipped by two slanted planes.
            float cone = std::max(std::abs(p.y) - (0.22f + (p.x + 0.40f) * 0.9f), std::abs(p.x + 0.15f) - 0.25f);
            // The clip on x keeps only the arc to the right of the speaker; the second, wider arc
            // is cut the same way.
            float waves = std::max(ring(p, {-0.10f, 0.0f}, 0.45f, 0.05f), -(p.x - 0.12f));
            waves = std::min(waves, std::max(ring(p, {-0.10f, 0.0f}, 0.72f, 0.05f), -(p.x - 0.2f)));
            waves = std::max(waves, std::abs(p.y) - 0.62f);
            return std::min(std::min(body, cone), waves);
        }, glm::vec4(1.0f));
    }
    return c.image;
}

Rgba8Image globe(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) {
        float d = ring(p, {0, 0}, 0.80f, 0.06f);
        d = std::min(d, segment(p, {-0.80f, 0.0f}, {0.80f, 0.0f}, 0.05f));
        // Scaling x by 2.2 squeezes the ring into an ellipse about 0.36 wide on each side, a
        // meridian seen at an angle.
        d = std::min(d, std::max(ring(p * glm::vec2(2.2f, 1.0f), {0, 0}, 0.80f, 0.10f), std::abs(p.y) - 0.82f));
        // A level bar cut to the globe's disc; the next line repeats it below the middle.
        d = std::min(d, std::max(std::abs(p.y - 0.42f) - 0.045f, glm::length(p) - 0.8f));
        return std::min(d, std::max(std::abs(p.y + 0.42f) - 0.045f, glm::length(p) - 0.8f));
    }, glm::vec4(1.0f));
    return c.image;
}

Rgba8Image shield(int size) {
    Canvas c(size);
    auto outline = [](glm::vec2 p) {
        // Flat top, sides curving to a point at the bottom.
        const float top = p.y - 0.72f;
        // The half width follows a square root, from 0 at y = -0.85 to 0.62 at the flat top, y =
        // 0.72. The clamp keeps the root's input from going negative under the point.
        const float sides = std::abs(p.x) - 0.62f * std::sqrt(std::clamp((p.y + 0.85f) / 1.57f, 0.0f, 1.0f));
        return std::max(top, std::max(sides, -0.85f - p.y));
    };
    c.fill(outline, glm::vec4(1.0f));
    // Adding 0.12 shrinks the outline and the second term keeps the right half, so the inner right
    // side is darkened to 0.75.
    c.fill([&](glm::vec2 p) { return std::max(outline(p) + 0.12f, 0.0f - p.x); }, glm::vec4(0.0f, 0.0f, 0.0f, 0.25f));
    return c.image;
}

Rgba8Image gridOfFour(int size) {
    Canvas c(size);
    c.fill([](glm::vec2 p) {
        float d = 1e9f;
        // Squares reach from 0.10 to 0.66 on each side of the middle, leaving a gap of 0.20.
        for (float x : {-0.38f, 0.38f})
            for (float y : {-0.38f, 0.38f}) d = std::min(d, roundBox(p, {x, y}, {0.28f, 0.28f}, 0.08f));
        return d;
    }, glm::vec4(1.0f));
    return c.image;
}

/// What a pair of binoculars shows of the screen: black but for two
/// overlapping round fields, their edges softened and darkened like glass.
/// Drawn for a 16:9 widget (the hunt's full canvas), so the fields are round there.
Rgba8Image binocularsView(int width, int height) {
    Rgba8Image image = Rgba8Image::blank(width, height);
    const float half = 0.5f * static_cast<float>(height);
    // In units of half the height: the fields reach 0.56 + 0.92 = 1.48 sideways, inside the 1.78
    // of a 16:9 image, and overlap because their offset is less than their radius.
    constexpr float kFieldRadius = 0.92f, kFieldApart = 0.56f, kSoft = 0.07f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Units of half the height, centred: round on a 16:9 screen.
            const glm::vec2 p{(static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(width)) / half,
                              (static_cast<float>(y) + 0.5f) / half - 1.0f};
            const float d = std::min(circle(p, {-kFieldApart, 0.0f}, kFieldRadius), circle(p, {kFieldApart, 0.0f}, kFieldRadius));
            // Clear inside, a dark vignette toward the rim, black outside.
            const float rim = std::clamp((d + 3.0f * kSoft) / (3.0f * kSoft), 0.0f, 1.0f);
            const float alpha = d > 0.0f ? 1.0f : 0.55f * rim * rim;
            const float edge = std::clamp(d / kSoft + 0.5f, 0.0f, 1.0f);   // anti-aliased outline
            const float a = std::max(alpha, edge);
            // The colour is the same everywhere and only alpha varies, so filtering between pixels
            // cannot bring in another tint.
            image.set(x, y, glm::u8vec4(8, 8, 6, static_cast<std::uint8_t>(std::lround(a * 255.0f))));
        }
    }
    return image;
}

}  // namespace

// `sizePx` must be positive, since Canvas divides by it.
std::vector<NamedSprite> makeBuiltinSprites(int sizePx) {
    std::vector<NamedSprite> sprites;
    sprites.push_back({"white", white()});
    sprites.push_back({"circle", disc(sizePx)});
    sprites.push_back({"ring", ringSprite(sizePx)});
    sprites.push_back({"coin", coin(sizePx)});
    sprites.push_back({"lock", lock(sizePx)});
    sprites.push_back({"reticle", reticle(sizePx)});
    // Painted at twice the side of the others: 256 pixels by default.
    sprites.push_back({"joystick_base", joystickBase(sizePx * 2)});
    sprites.push_back({"joystick_knob", joystickKnob(sizePx)});
    sprites.push_back({"star", starSprite(sizePx)});
    sprites.push_back({"check", check(sizePx)});
    sprites.push_back({"arrow", arrow(sizePx)});
    sprites.push_back({"arrow_left", arrowLeft(sizePx)});
    sprites.push_back({"gear", gear(sizePx)});
    sprites.push_back({"sound_on", speaker(sizePx, false)});
    sprites.push_back({"music_on", speaker(sizePx, true)});
    sprites.push_back({"btn_visit", globe(sizePx)});
    sprites.push_back({"btn_rateus", starSprite(sizePx)});
    sprites.push_back({"btn_privacy", shield(sizePx)});
    sprites.push_back({"btn_moregames", gridOfFour(sizePx)});
    sprites.push_back({"bullet", cartridge(sizePx)});
    // Colour varies only from row to row, so a few columns are enough.
    sprites.push_back({"sky", sky(8, 256)});
    sprites.push_back({"grass_band", grassBand(512, 96)});
    // 384 by 216 is 16:9, the shape the round fields are drawn for.
    sprites.push_back({"binoculars_view", binocularsView(384, 216)});
    return sprites;
}

}  // namespace sr::render
