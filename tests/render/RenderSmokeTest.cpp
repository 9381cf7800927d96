// Real frames on the offscreen GL driver, checked by counters and pixels.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "GlTestSupport.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "render_demo/DemoScene.h"

using namespace sr::render;

namespace {

// The same 16:9 shape as the 1920 × 1080 canvas, so one canvas unit is two thirds of a pixel on
// both axes.
constexpr int kWidth = 1280, kHeight = 720;

// One context and renderer for the whole program: start-up is the slow part.
struct Gpu {
    // The order of these members matters: they are destroyed in reverse, so the renderer goes
    // while its context still exists.
    GlContext context;
    Renderer renderer;
    Status status;
    Gpu() {
        // A failure is kept in status instead of being raised here, so that each test's SetUp can
        // report it. The renderer is initialised only on an open context.
        status = context.open({.width = kWidth, .height = kHeight, .vsync = false, .offscreen = true, .hidden = true});
        if (status) status = renderer.init(context);
        // Has to follow open(): only modules already loaded into the process can be found and
        // pinned.
        gltest::pinGlDriverModules();
    }
    static Gpu& get() {
        static Gpu gpu;
        return gpu;
    }
};

class RenderSmoke : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // renderer.
    void SetUp() override {
        Gpu& gpu = Gpu::get();
        // CI has Mesa llvmpipe: no context at all is a real failure, said plainly.
        ASSERT_TRUE(gpu.status.ok) << "no offscreen GL context (SDL_VIDEODRIVER=offscreen, EGL/llvmpipe): "
                                   << gpu.status.message;
        renderer = &gpu.renderer;
    }
    Renderer* renderer = nullptr;

    // With the sky off and a black clear colour, any lit pixel and any counted draw call comes
    // from what the test itself submitted.
    static FrameDesc blackFrame() {
        FrameDesc f;
        f.drawSky = false;
        f.clearColor = {0, 0, 0};
        f.camera = CameraView::lookAt({0, 2, -8}, {0, 1, 0});
        return f;
    }
};

// A unit cube around the origin. Its faces share no vertices, so each keeps a flat normal: 6 faces
// × 2 triangles × 3 corners = 36 vertices and 36 indices.
MeshData cube(glm::vec4 color) {
    MeshData m;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& normal : n) {
        // u must not be parallel to the normal or the cross product below is zero, so the faces
        // pointing up and down use x instead of y.
        glm::vec3 u = std::abs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(normal, u);
        glm::vec3 c = normal * 0.5f;
        glm::vec3 q[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f, c - u * 0.5f + v * 0.5f};
        for (int t : {0, 2}) {
            // Both triangles start at q[0]: t = 0 gives corners 0, 1, 2 and t = 2 gives 0, 2, 3,
            // which together cover the quad.
            glm::vec3 a = q[0], b = q[t == 0 ? 1 : 2], d = q[t == 0 ? 2 : 3];
            // Counter-clockwise seen from outside: (d - a) × (b - a) points out.
            if (glm::dot(glm::cross(d - a, b - a), normal) < 0) std::swap(b, d);
            // Read before the insert, so it is the index of the first of the three new vertices.
            const auto first = static_cast<std::uint32_t>(m.positions.size());
            m.positions.insert(m.positions.end(), {a, b, d});
            m.normals.insert(m.normals.end(), {normal, normal, normal});
            m.colors.insert(m.colors.end(), {color, color, color});
            m.indices.insert(m.indices.end(), {first, first + 1, first + 2});
        }
    }
    return m;
}

// Canvas units (bottom-left origin, y up) to a pixel of a kWidth×kHeight image.
glm::ivec2 pixelOf(glm::vec2 canvas) {
    // Canvas (600, 260) becomes pixel (400, 546): 600 × 2/3, and 720 − 173.3 cut to a whole
    // number. Canvas y = 0 gives row 720, one past the image, so single probes must stay off the
    // bottom edge.
    const float scale = std::min(kWidth / 1920.0f, kHeight / 1080.0f);
    return {static_cast<int>(canvas.x * scale), static_cast<int>(kHeight - canvas.y * scale)};
}

// Compares red, green and blue only, never alpha. The tolerance counts 8-bit steps per channel:
// 0.8 becomes 204, so the default accepts 201 to 207.
bool near(glm::u8vec4 a, glm::vec4 expected, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(a[i]) - static_cast<int>(std::lround(expected[i] * 255.0f))) > tolerance) return false;
    return true;
}

}  // namespace

TEST_F(RenderSmoke, DemoFrameHasNoGlErrorsStaysInBudgetAndIsNotUniform) {
    demo::DemoScene scene;
    ASSERT_TRUE(scene.build(*renderer));
    const FrameStats stats = scene.draw(*renderer, {});
    EXPECT_EQ(stats.glErrors, 0);
    EXPECT_EQ(stats.skippedDraws, 0);
    EXPECT_LE(stats.drawCalls, 60);
    EXPECT_GT(stats.instancesDrawn, 100);

    const Rgba8Image image = renderer->readPixels();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // Histogram: many distinct colours and real contrast, not a blank or flat frame.
    std::set<int> colours;
    double sum = 0, sumSquares = 0;
    for (int y = 0; y < image.height; y += 2) {
        for (int x = 0; x < image.width; x += 2) {
            const glm::u8vec4 p = image.at(x, y);
            // Five bits per channel, so shades closer than a step fall together (200 and 207 both
            // give 25) and slight noise does not inflate the number of colours.
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
            const double luma = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
            sum += luma;
            sumSquares += luma * luma;
        }
    }
    // The loops take every second pixel both ways, which is 640 × 360 samples; the sizes are even,
    // so this matches the loops exactly.
    const double n = (image.width / 2) * (image.height / 2);
    // Standard deviation as the root of the mean square less the squared mean, which needs only
    // the two running sums. A flat frame gives 0.
    const double deviation = std::sqrt(sumSquares / n - (sum / n) * (sum / n));
    EXPECT_GT(colours.size(), 300u);
    EXPECT_GT(deviation, 20.0);
    // The sky is above the land: top rows bluish, bottom rows not.
    const glm::u8vec4 sky = image.at(kWidth / 2, 10), ground = image.at(kWidth / 2, kHeight - 10);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.r, ground.b);

    // The loading bar's opaque fill is where the UI put it, in its colour; past the fill it is not.
    using L = demo::DemoLayout;
    const float y = (L::kLoadingMin.y + L::kLoadingMax.y) * 0.5f;
    // Two probes on the bar's middle line: halfway along the filled part, and halfway between the
    // fill's end and the bar's end. A fill of 0.6 would put them at 0.3 and 0.8 of the width.
    const float filledX = L::kLoadingMin.x + (L::kLoadingMax.x - L::kLoadingMin.x) * L::kLoadingFill * 0.5f;
    const float emptyX = L::kLoadingMin.x + (L::kLoadingMax.x - L::kLoadingMin.x) * (L::kLoadingFill + 1.0f) * 0.5f;
    const glm::ivec2 filled = pixelOf({filledX, y}), empty = pixelOf({emptyX, y});
    EXPECT_TRUE(near(image.at(filled.x, filled.y), L::kLoadingColor)) << glm::ivec4(image.at(filled.x, filled.y)).r;
    // The wide tolerance makes the check stricter here: the empty part has to differ clearly from
    // the fill colour, not just by a rounding step.
    EXPECT_FALSE(near(image.at(empty.x, empty.y), L::kLoadingColor, 40));
}

TEST_F(RenderSmoke, AScaledWorldIsStretchedOverTheWindowUnderAFullResolutionUi) {
    demo::DemoScene scene;
    ASSERT_TRUE(scene.build(*renderer));
    const FrameStats full = scene.draw(*renderer, {});
    EXPECT_EQ(full.viewSize, glm::ivec2(kWidth, kHeight));
    const Rgba8Image sharp = renderer->readPixels();
    const FrameStats half = scene.draw(*renderer, {.renderScale = 0.5f});
    EXPECT_EQ(half.viewSize, glm::ivec2(kWidth / 2, kHeight / 2));
    EXPECT_EQ(half.glErrors, 0);
    // Shrinking the world may not drop any draws, and the stretch to the window is not counted as
    // one.
    EXPECT_EQ(half.drawCalls, full.drawCalls);
    const Rgba8Image soft = renderer->readPixels();
    ASSERT_EQ(soft.width, kWidth);
    ASSERT_EQ(soft.height, kHeight);
    // The same picture, only softer: the whole window is covered, not a corner of it.
    double difference = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4)
            for (int c = 0; c < 3; ++c) difference += std::abs(int(sharp.at(x, y)[c]) - int(soft.at(x, y)[c]));
    // The mean difference per channel over 320 × 180 sampled pixels, out of 255. Softened edges
    // stay well under 12, while a world drawn into one corner would not line up with the sharp
    // image.
    EXPECT_LT(difference / ((kWidth / 4) * (kHeight / 4) * 3), 12.0);
    // The UI is drawn at full resolution: the loading bar's opaque middle rows match exactly.
    using L = demo::DemoLayout;
    const glm::ivec2 bar = pixelOf({L::kLoadingMin.x + (L::kLoadingMax.x - L::kLoadingMin.x) * L::kLoadingFill * 0.5f,
                                     (L::kLoadingMin.y + L::kLoadingMax.y) * 0.5f});
    for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(soft.at(bar.x, bar.y + dy), sharp.at(bar.x, bar.y + dy)) << dy;
    // A menu (no world) never takes the scaled path.
    FrameDesc menu = blackFrame();
    menu.renderScale = 0.5f;
    renderer->beginFrame(menu);
    // Only UI is submitted in this frame, so although it asks for half scale the view must stay at
    // window size.
    renderer->ui().panel({{0, 0}, {960, 1080}}, {.color = {0, 1, 0, 1}});
    EXPECT_EQ(renderer->endFrame().viewSize, glm::ivec2(kWidth, kHeight));
}

TEST_F(RenderSmoke, ANearestStretchRepeatsTheViewsPixelsWhereABlendMixesThem) {
    demo::DemoScene scene;
    ASSERT_TRUE(scene.build(*renderer));
    // At half scale each texel covers a 2×2 block of the window: the nearest
    // texel fills the block with one colour, a blend grades across it.
    auto uniformBlocks = [&](bool nearest) {
        const FrameStats stats = scene.draw(*renderer, {.ui = false, .renderScale = 0.5f, .nearestUpscale = nearest});
        EXPECT_EQ(stats.glErrors, 0);
        const Rgba8Image image = renderer->readPixels();
        int uniform = 0, blocks = 0;
        for (int y = 0; y + 1 < kHeight; y += 2)
            for (int x = 0; x + 1 < kWidth; x += 2, ++blocks) {
                const glm::u8vec4 c = image.at(x, y);
                uniform += c == image.at(x + 1, y) && c == image.at(x, y + 1) && c == image.at(x + 1, y + 1);
            }
        return double(uniform) / blocks;
    };
    const double blended = uniformBlocks(false), nearest = uniformBlocks(true);
    EXPECT_GT(nearest, 0.99) << blended;
    EXPECT_LT(blended, nearest - 0.1);
    EXPECT_LT(uniformBlocks(false), nearest - 0.1);  // and back to the blend once asked
}

TEST_F(RenderSmoke, PanelAndTextProbesShowTheirColours) {
    renderer->beginFrame(blackFrame());
    UiDrawList& ui = renderer->ui();
    const glm::vec4 red{0.80f, 0.20f, 0.10f, 1.0f};
    const UiRect panel{{200, 200}, {1000, 600}};
    ui.panel(panel, {.color = red, .cornerRadius = 30, .shadow = true});
    // The label lies within the panel and the HUD text wholly outside it, so each can be counted
    // in its own rectangle and the HUD text stands on black.
    const UiRect label{{220, 420}, {980, 580}};
    ui.text("HHHH", label, {.size = 120, .color = {1, 1, 1, 1}, .bold = true});
    const UiRect hud{{1100, 700}, {1800, 900}};
    ui.text("HHHH", hud, {.size = 120, .color = {1, 1, 1, 1}, .bold = true, .outline = true, .outlineWidth = 6});
    const FrameStats stats = renderer->endFrame();
    EXPECT_EQ(stats.glErrors, 0);
    EXPECT_EQ(stats.uiDrawCalls, 1);  // panels, shadows and text share one call
    const Rgba8Image image = renderer->readPixels();

    const glm::ivec2 inside = pixelOf({600, 260});  // below the label, clear of the corners
    EXPECT_TRUE(near(image.at(inside.x, inside.y), red)) << "panel colour";
    const glm::ivec2 outside = pixelOf({1050, 150});
    EXPECT_LT(image.at(outside.x, outside.y).r, 40) << "nothing outside the panel but its shadow";
    // 3 units in from the panel's top left corner. The rounding circle is centred at (230, 570)
    // with radius 30, and the probe is about 38 units from that centre, so it falls outside the
    // curve.
    const glm::ivec2 corner = pixelOf({203, 597});   // rounded off
    EXPECT_FALSE(near(image.at(corner.x, corner.y), red, 30));

    auto count = [&](const UiRect& r, auto predicate) {
        int n = 0;
        // Canvas y points up and image rows go down, so the rectangle's top edge, max.y, gives the
        // first row. The ranges leave out the far edge.
        const glm::ivec2 a = pixelOf({r.min.x, r.max.y}), b = pixelOf({r.max.x, r.min.y});
        for (int y = a.y; y < b.y; ++y)
            for (int x = a.x; x < b.x; ++x) n += predicate(image.at(x, y));
        return n;
    };
    auto white = [](glm::u8vec4 p) { return p.r > 240 && p.g > 240 && p.b > 240; };
    // A neutral tone between black and white, as on blended glyph edges. The near-equal red and
    // green keep the panel's red out of the count.
    auto grey = [](glm::u8vec4 p) { return p.r > 20 && p.r < 200 && std::abs(p.r - p.g) < 8; };
    EXPECT_GT(count(label, white), 2000) << "text on the panel";
    EXPECT_GT(count(hud, white), 2000) << "outlined HUD text";
    // Over black, an outline is invisible; over the sky it is dark. Either way the
    // HUD text's rim must not be bright: the white block keeps its shape.
    EXPECT_LT(count(hud, grey), count(hud, white));
}

TEST_F(RenderSmoke, DrawCallsCountMeshesPerPassNotCopies) {
    MeshHandle box = renderer->createMesh(cube({0.6f, 0.4f, 0.2f, 1}), "box");
    MeshHandle other = renderer->createMesh(cube({0.2f, 0.5f, 0.2f, 1}), "other");
    ASSERT_EQ(renderer->meshState(box), ResourceState::Valid);
    for (bool shadows : {true, false}) {
        FrameDesc frame = blackFrame();
        frame.shadow.enabled = shadows;
        renderer->beginFrame(frame);
        // A grid of 20 columns by 15 rows; i / 20 is a whole-number division that gives the row.
        for (int i = 0; i < 300; ++i)
            renderer->drawMesh(box, glm::translate(glm::mat4(1.0f), {(i % 20) * 0.6f - 6.0f, 0.0f, (i / 20) * 0.6f}));
        // Five copies on the same spot still count as five instances.
        std::vector<glm::mat4> few(5, glm::translate(glm::mat4(1.0f), {0, 2, 0}));
        renderer->drawInstanced(other, few);
        const FrameStats stats = renderer->endFrame();
        EXPECT_EQ(stats.meshDrawCalls, 2);
        EXPECT_EQ(stats.shadowDrawCalls, shadows ? 2 : 0);
        EXPECT_EQ(stats.drawCalls, stats.meshDrawCalls + stats.shadowDrawCalls);  // no sky, water, effects or UI
        // Which copies get culled depends on the camera, so only the sum is fixed: 300 + 5. It
        // stays 305 with shadows on, so a copy is counted once per frame and not once per pass.
        EXPECT_EQ(stats.instancesDrawn + stats.instancesCulled, 305);
        EXPECT_EQ(stats.glErrors, 0);
    }
    // The renderer is shared by the whole program, so each test has to give back the meshes it
    // made.
    renderer->destroyMesh(box);
    renderer->destroyMesh(other);
}

TEST_F(RenderSmoke, FailedAndStaleMeshesDrawNothing) {
    MeshData broken = cube(glm::vec4(1));
    // Three indices are added so that the count remains a multiple of three; otherwise the mesh
    // would fail for a partial triangle and not for the index 9999.
    broken.indices.push_back(9999);
    broken.indices.push_back(0);
    broken.indices.push_back(0);
    MeshHandle bad = renderer->createMesh(broken, "broken");
    EXPECT_EQ(renderer->meshState(bad), ResourceState::Failed);
    EXPECT_NE(renderer->meshError(bad).find("out of range"), std::string::npos);
    MeshHandle gone = renderer->createMesh(cube(glm::vec4(1)));
    renderer->destroyMesh(gone);
    EXPECT_EQ(renderer->meshState(gone), ResourceState::Invalid);

    renderer->beginFrame(blackFrame());
    // Five draws that must each be skipped and counted: a failed mesh, a destroyed one, a null
    // handle, a destroyed one on the water path, and a model call without part matrices on the
    // failed handle.
    renderer->drawMesh(bad, glm::mat4(1.0f));
    renderer->drawMesh(gone, glm::mat4(1.0f));
    renderer->drawMesh(MeshHandle{}, glm::mat4(1.0f));
    renderer->drawWaterMesh(gone, glm::mat4(1.0f));
    std::vector<glm::mat4> none;
    renderer->drawModel(bad, none);
    const FrameStats stats = renderer->endFrame();
    EXPECT_EQ(stats.skippedDraws, 5);
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_EQ(stats.glErrors, 0);
    // A failed mesh still occupies its handle, so it is destroyed like any other.
    renderer->destroyMesh(bad);
}

TEST_F(RenderSmoke, KillShotAndAdOverlayFramesRender) {
    demo::DemoScene scene;
    ASSERT_TRUE(scene.build(*renderer));
    FrameStats stats = scene.draw(*renderer, {.killShot = true});
    EXPECT_EQ(stats.glErrors, 0);
    EXPECT_LE(stats.drawCalls, 60);
    Rgba8Image image = renderer->readPixels();
    int bloody = 0, bright = 0;
    // Every pixel is visited here, unlike in the histogram above, because spray and streak cover
    // few pixels and a coarser step could miss them.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const glm::u8vec4 p = image.at(x, y);
            // Each condition adds 0 or 1. Red must exceed three times green and blue, which keeps
            // brown ground and orange light out of the count.
            bloody += p.r > 90 && p.r > p.g * 3 && p.r > p.b * 3;
            bright += p.r > 250 && p.g > 245 && p.b > 230;
        }
    EXPECT_GT(bloody, 50) << "blood spray";
    EXPECT_GT(bright, 50) << "bullet streak";

    stats = scene.draw(*renderer, {.adOverlay = true});
    EXPECT_EQ(stats.glErrors, 0);
    image = renderer->readPixels();
    const glm::ivec2 dimmed = pixelOf({100, 100}), card = pixelOf({960, 700});
    EXPECT_LT(image.at(dimmed.x, dimmed.y).r, 30) << "the game is covered";
    EXPECT_GT(image.at(card.x, card.y).r, 200) << "the card is light";
}

TEST_F(RenderSmoke, ScreenshotWritesAPngOfTheFrame) {
    renderer->beginFrame(blackFrame());
    renderer->ui().panel({{0, 0}, {960, 1080}}, {.color = {0, 1, 0, 1}});
    renderer->endFrame();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "sr_render_smoke.png";
    // Clears a leftover from an earlier run, so that the file checked below was written by this
    // one.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->screenshot(path.string()).ok);
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file begins with the byte 0x89 and then the letters PNG, so the comparison starts at
    // the second byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->screenshot("").ok);
    EXPECT_FALSE(renderer->screenshot("/no/such/dir/shot.png").ok);
    // Left half green, right half black: rows were flipped the right way up too.
    const Rgba8Image image = renderer->readPixels();
    // The panel covers canvas x from 0 to 960, which is pixel columns 0 to 639. This also shows
    // that the frame can still be read after screenshots, including failed ones.
    EXPECT_EQ(image.at(10, 10), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.at(kWidth - 10, kHeight - 10), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(RenderSmoke, ManyPosedCopiesSplitIntoDrawsAndEachLandsWhereItWasPut) {
    // 32 parts a copy: 8 copies fill one draw's 256 part matrices.
    Model model;
    model.name = "stack";
    // One long chain: part 0 is the root with parent −1 and each later part hangs on the one
    // before, which keeps parents first. 40 copies × 32 parts = 1280 matrices, and at 256 a draw
    // that makes 5 draws.
    for (int p = 0; p < 32; ++p) model.parts.push_back({"p" + std::to_string(p), p - 1, {0, p == 0 ? 0.0f : 0.05f, 0}, cube({0.9f, 0.1f, 0.1f, 1})});
    MeshHandle stack = renderer->createModel(model);
    ASSERT_EQ(renderer->meshState(stack), ResourceState::Valid);
    FrameDesc frame = blackFrame();
    frame.shadow.enabled = false;
    // The slight z offset keeps the view from being exactly vertical, where a y-up vector would be
    // parallel to it and leave no sideways direction.
    frame.camera = CameraView::lookAt({0, 40, -0.01f}, {0, 0, 0}, 60.0f);  // from above
    renderer->beginFrame(frame);
    std::vector<glm::mat4> parts(32);
    for (int copy = 0; copy < 40; ++copy) {
        // Each copy posed by hand: all its parts at its own spot, the last copy far to the right.
        const glm::vec3 at = copy == 39 ? glm::vec3(14, 0, 0) : glm::vec3((copy % 8) * 1.5f - 12.0f, 0, (copy / 8) * 1.5f - 4.0f);
        for (int p = 0; p < 32; ++p) parts[static_cast<std::size_t>(p)] = glm::translate(glm::mat4(1.0f), at + glm::vec3(0, p * 0.01f, 0));
        renderer->drawModel(stack, parts);
    }
    const FrameStats stats = renderer->endFrame();
    EXPECT_EQ(stats.meshDrawCalls, 5);
    EXPECT_EQ(stats.instancesDrawn, 40);
    EXPECT_EQ(stats.glErrors, 0);
    // The last copy (the fifth draw's last) is red where it was put, and only there on the right.
    const glm::vec4 clip = renderer->viewProjection() * glm::vec4(14, 0.3f, 0, 1);
    // The division by w turns clip space into −1 to 1 on each axis. Below, y is flipped when it
    // becomes a row, since +1 is the top of the view and row 0 the top of the image.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const Rgba8Image image = renderer->readPixels();
    const glm::u8vec4 p = image.at(static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight));
    EXPECT_GT(p.r, 100);
    EXPECT_GT(p.r, p.g * 2) << "red, not the black background";
    renderer->destroyMesh(stack);
}

namespace {

// A flat 80 m square of ground in 1 m cells (12,800 triangles: a big mesh,
// chunked), its colour blended across faces as the hunt's ground is.
MeshData wideGround() {
    MeshData m;
    for (int z = -40; z < 40; ++z)
        for (int x = -40; x < 40; ++x) {
            const glm::vec3 a(x, 0, z), b(x + 1, 0, z), c(x + 1, 0, z + 1), d(x, 0, z + 1);
            for (const auto& tri : {std::array{a, b, c}, std::array{a, c, d}}) {
                const auto first = static_cast<std::uint32_t>(m.positions.size());
                for (const glm::vec3& p : tri) {
                    m.positions.push_back(p);
                    m.normals.emplace_back(0, 1, 0);
                    m.colors.emplace_back(0.55f + 0.05f * std::sin(p.x * 0.7f), 0.45f, 0.25f, 1.0f);
                }
                m.indices.insert(m.indices.end(), {first, first + 1, first + 2});
            }
        }
    return m;
}

}  // namespace

TEST_F(RenderSmoke, GroundOutsideEveryCastersReachIsDrawnInOpenSunAndTheShadowStays) {
    MeshHandle ground = renderer->createMesh(wideGround(), "wide ground");
    MeshHandle post = renderer->createMesh(cube({0.4f, 0.3f, 0.2f, 1}), "post");
    ASSERT_EQ(renderer->meshState(ground), ResourceState::Valid);
    const glm::mat4 postAt = glm::scale(glm::translate(glm::mat4(1.0f), {0, 1.5f, 0}), {1, 3, 1});
    const auto draw = [&](bool shadows) {
        FrameDesc frame = blackFrame();
        frame.shadow.enabled = shadows;
        frame.camera = CameraView::lookAt({-6, 5, -12}, {2, 0, 6});
        renderer->beginFrame(frame);
        renderer->drawMesh(ground, glm::mat4(1.0f), glm::vec4(1.0f), {.castShadow = false});
        renderer->drawMesh(post, postAt);
        EXPECT_EQ(renderer->endFrame().glErrors, 0);
        return std::pair{renderer->readPixels(), frame};
    };
    const auto [lit, frame] = draw(false);
    const auto [shadowed, unused] = draw(true);
    // Halfway along the post's shadow on the ground, it is darker than in open sun.
    const glm::vec3 toSun = glm::normalize(frame.sun.directionToSun);
    const glm::vec3 onShadow = glm::vec3(0, 1.5f, 0) - toSun * (1.5f / toSun.y);
    const glm::vec4 clip = frame.camera.projection(static_cast<float>(kWidth) / kHeight) * frame.camera.view() *
                           glm::vec4(onShadow, 1.0f);
    const glm::ivec2 at{static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth),
                        static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight)};
    ASSERT_TRUE(at.x > 0 && at.x < kWidth && at.y > 0 && at.y < kHeight) << at.x << "," << at.y;
    EXPECT_LT(shadowed.at(at.x, at.y).r + 20, lit.at(at.x, at.y).r);
    // Everywhere off the post and its shadow (a box round both on screen) the
    // ground is the open-sun colour to the level, near and far.
    const glm::ivec2 boxLow = glm::min(at, glm::ivec2(kWidth / 2, kHeight / 2)) - 120;
    const glm::ivec2 boxHigh = glm::max(at, glm::ivec2(kWidth / 2, kHeight / 2)) + 120;
    int differ = 0, openGround = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            if (x > boxLow.x && x < boxHigh.x && y > boxLow.y && y < boxHigh.y) continue;
            const glm::u8vec4 a = lit.at(x, y), b = shadowed.at(x, y);
            if (a.r == 0 && a.g == 0) continue;  // the cleared background past the ground
            ++openGround;
            differ += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
        }
    EXPECT_GT(openGround, 100000);
    EXPECT_EQ(differ, 0);
    renderer->destroyMesh(ground);
    renderer->destroyMesh(post);
}
