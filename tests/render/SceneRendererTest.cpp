// The scene renderer over a real engine scene: what it draws, how views of
// one geometry batch, which camera wins, and the UI's facets by pixel.

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/ModelView.h"
#include "platform/core/Engine.h"
#include "GlTestSupport.h"
#include "platform/render/GlContext.h"
#include "platform/scene_render/Light.h"
#include "platform/scene_render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widget.h"

using namespace sr;
using namespace sr::render;

namespace {

// Builds small scenes in an Engine, draws them offscreen at this size and checks frame counters,
// uploaded geometry or pixels read back. A test hands load() a builder, which has run by the time
// load() returns, then calls draw() and reads the counters or the picture. The GL context and
// Renderer are shared by the whole test process, while Engine and SceneRenderer are fresh for each
// test, so upload and rebuild counts start anew. Expected pixels are worked out in a 1920 × 1080
// canvas with y up and converted by pixelOf().
constexpr glm::ivec2 kSize{1280, 720};

// The one context and renderer the tests share. A failure is kept in status rather than thrown,
// and the fixture's SetUp turns it into a failed assertion.
struct Gpu {
    GlContext context;
    Renderer renderer;
    Status status;
    Gpu() {
        status = context.open({.width = kSize.x, .height = kSize.y, .vsync = false, .offscreen = true, .hidden = true});
        // Init needs an open context, so it is skipped after a failed open and status keeps the
        // first error.
        if (status) status = renderer.init(context);
        gltest::pinGlDriverModules();
    }
    static Gpu& get() {
        // Built on the first call and kept until the process exits. A failed open is not tried
        // again: each later test meets the same status.
        static Gpu gpu;
        return gpu;
    }
};

// Makes a cube of side 2 * half round the origin, with four corners a face written out as two
// triangles. No vertex is shared, so each face keeps its own flat normal: 36 vertices, 36 indices,
// 12 triangles. The triangle counts in the distant-mesh test rest on that 12.
std::shared_ptr<MeshData> box(glm::vec4 color, float half = 0.5f) {
    auto m = std::make_shared<MeshData>();
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // u has to be perpendicular to n, so the y faces take the x axis and the others the y
        // axis; v then completes the face's plane. For n = (1, 0, 0), u is (0, 1, 0) and v is (0,
        // 0, 1).
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), v = glm::cross(n, u);
        const glm::vec3 c = n * half, q[4] = {c - (u + v) * half, c + (u - v) * half, c + (u + v) * half, c + (v - u) * half};
        for (int t = 0; t < 2; ++t) {
            // The two triangles fan out from corner 0: corners 0, 1, 2 and then 0, 2, 3.
            glm::vec3 a = q[0], b = q[t + 1], d = q[t + 2];
            // Gives all faces the same winding: after the swap, cross(b - a, d - a) points against
            // n. For the +x face the first triangle has cross(d - a, b - a) along -x, so b and d
            // change places.
            if (glm::dot(glm::cross(d - a, b - a), n) < 0) std::swap(b, d);
            for (const glm::vec3& p : {a, b, d}) {
                m->indices.push_back(static_cast<std::uint32_t>(m->positions.size()));
                m->positions.push_back(p);
                m->normals.push_back(n);
                m->colors.push_back(color);
            }
        }
    }
    return m;
}

// A model of two parts whose meshes are held by value, copied out of the boxes. The tests count
// one such model as a single mesh, instance and draw, not one for each part.
std::shared_ptr<Model> twoPartModel() {
    auto model = std::make_shared<Model>();
    model->name = "critter";
    model->parts.push_back({"body", -1, {0, 0.5f, 0}, *box({0.6f, 0.3f, 0.1f, 1}, 0.4f)});
    model->parts.push_back({"head", 0, {0, 0.4f, 0.4f}, *box({0.5f, 0.2f, 0.1f, 1}, 0.2f)});
    return model;
}

// Turns a canvas point (y up) into an image pixel (row 0 at the top). The scale is min(1280 /
// 1920, 720 / 1080) = 2/3, so canvas (560, 400) becomes column 373 and row 720 - 266.7, cut to
// 453.
glm::ivec2 pixelOf(glm::vec2 canvas) {
    const float scale = std::min(kSize.x / 1920.0f, kSize.y / 1080.0f);
    return {static_cast<int>(canvas.x * scale), static_cast<int>(kSize.y - canvas.y * scale)};
}

class SceneRendering : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a
        // context.
        ASSERT_TRUE(Gpu::get().status.ok) << "no offscreen GL context: " << Gpu::get().status.message;
        renderer = &Gpu::get().renderer;
        ui::Canvas::setScreenSize(glm::vec2(kSize));
    }
    // Registers and loads at once, so pointers that a builder stores in the test's locals are
    // ready when this returns. Builders that capture by reference are good only while the test
    // body runs.
    void load(Engine::SceneBuilder builder) {
        engine.registerScene("Test", std::move(builder));
        engine.loadSceneNow("Test");
    }
    // Draws one frame and hands back the shared renderer's figures by reference. Read what is
    // needed before drawing again, as the next frame may change them.
    const FrameStats& draw() {
        scene.draw(*renderer, engine, kSize);
        return renderer->stats();
    }

    Engine engine;
    SceneRenderer scene;
    // Not owned: it points into the shared Gpu and is null until SetUp has passed.
    Renderer* renderer = nullptr;
};

// Returns a raw pointer and drops the handle from create, so the caller may use it only while the
// scene keeps the object. The position is set before lookAt, which is given just the target and
// has to aim from where the object stands.
SceneObject* camera(const char* name, glm::vec3 at, glm::vec3 target) {
    SceneObject* o = SceneObject::create(name).get();
    o->transform().setPosition(at);
    o->transform().lookAt(target);
    o->addComponent<CameraLens>();
    return o;
}

}  // namespace

TEST_F(SceneRendering, ViewsOfOneGeometryBecomeOneDrawAndUploadOnce) {
    auto ground = box({0.7f, 0.6f, 0.3f, 1}, 5.0f);
    auto rock = box({0.5f, 0.5f, 0.5f, 1}, 0.3f);
    auto critter = twoPartModel();
    auto rocks = std::make_shared<std::vector<glm::mat4>>();
    // Eight rocks a row in five rows: i / 8 is an integer division, so i = 39 lands at x = 3, z =
    // 6. At y = 0.3 a rock of half size 0.3 rests on the ground, whose top is at y = 0 (centre -5,
    // half size 5).
    for (int i = 0; i < 40; ++i) rocks->push_back(glm::translate(glm::mat4(1.0f), {i % 8 - 4.0f, 0.3f, i / 8 + 2.0f}));
    load([&](Scene&) {
        camera("Main Camera", {0, 3, -8}, {0, 0, 2});
        SceneObject::create("Sun")->addComponent<Light>();
        SceneObject* g = SceneObject::create("Ground").get();
        g->transform().setPosition({0, -5, 0});
        g->addComponent<MeshView>()->mesh = ground;
        SceneObject::create("Rocks")->addComponent<InstancedView>()->placements = rocks;
        // The chained call above gave access to one field only, so the view is looked up again. It
        // is the scene's sole InstancedView, which makes back() the right one.
        engine.findAll<InstancedView>(true).back()->mesh = rock;
        for (int i = 0; i < 3; ++i) {
            SceneObject* c = SceneObject::create("Critter").get();
            c->transform().setPosition({i * 2.0f - 2.0f, 0, 0});
            ModelView::attach(*c, critter);
        }
    });
    // Later frames must give the same figures as the first, which also shows that nothing is
    // uploaded anew.
    for (int frame = 0; frame < 3; ++frame) {
        const FrameStats& stats = draw();
        EXPECT_EQ(stats.glErrors, 0);
        EXPECT_EQ(stats.meshDrawCalls, 3);  // ground, rocks, the three critters
        EXPECT_EQ(stats.instancesDrawn, 1 + 40 + 3);
        // A ceiling rather than an exact count, as drawCalls may include draws other than those of
        // the meshes.
        EXPECT_LE(stats.drawCalls, 60);
    }
    EXPECT_EQ(scene.lastStats().models, 3);
    // One each for the ground, the rock and the critter, whatever the number of views and frames.
    EXPECT_EQ(scene.uploadedMeshes(), 3u);
    EXPECT_TRUE(scene.lastStats().camera);
}

TEST_F(SceneRendering, TheMostRecentlyActivatedCameraIsTheView) {
    SceneObject* main = nullptr;
    SceneObject* kill = nullptr;
    load([&](Scene&) {
        main = camera("Main Camera", {0, 3, -8}, {0, 0, 0});
        kill = camera("Kill Camera", {5, 1, 0}, {0, 1, 0});
        // The kill camera is made last, so it has to be switched off for the main one to be the
        // view in the first frame.
        kill->setActive(false);
        SceneObject::create("Ground")->addComponent<MeshView>()->mesh = box(glm::vec4(1), 3.0f);
    });
    // Works out the expected matrix from the lens itself. The comparisons below are exact, so the
    // renderer has to use the same aspect ratio (1280 / 720) and the same order of multiplication.
    auto viewOf = [&](SceneObject* o) {
        CameraView v = o->getComponent<CameraLens>()->view();
        return v.projection(static_cast<float>(kSize.x) / kSize.y) * v.view();
    };
    draw();
    EXPECT_EQ(renderer->viewProjection(), viewOf(main));
    kill->setActive(true);
    draw();
    EXPECT_EQ(renderer->viewProjection(), viewOf(kill));
    // Nothing activates the main camera again here: it must win simply by being the one left.
    kill->setActive(false);
    draw();
    EXPECT_EQ(renderer->viewProjection(), viewOf(main));
}

TEST_F(SceneRendering, WidgetsDrawTheirFacetsAndMasksClip) {
    const glm::vec4 red{0.8f, 0.1f, 0.1f, 1.0f}, green{0.1f, 0.7f, 0.2f, 1.0f};
    load([&](Scene&) {
        SceneObject* canvas = SceneObject::create("Canvas").get();
        canvas->addComponent<ui::Canvas>();
        SceneObject* panel = SceneObject::create("Panel", canvas).get();
        panel->addComponent<ui::Widget>()->size = {600, 400};
        panel->transform().setLocalPosition({-400, 0, 0});
        panel->addComponent<ui::Image>()->color = red;
        SceneObject* label = SceneObject::create("Label", panel).get();
        label->addComponent<ui::Widget>()->size = {560, 120};
        label->transform().setLocalPosition({0, 120, 0});
        auto* text = label->addComponent<ui::Text>();
        text->text = "HHHH";
        text->fontSize = 100;
        text->bold = true;
        // A masking viewport whose content sticks out to the right.
        SceneObject* viewport = SceneObject::create("Viewport", canvas).get();
        auto* vw = viewport->addComponent<ui::Widget>();
        vw->size = {300, 300};
        vw->mask = true;
        viewport->transform().setLocalPosition({400, 0, 0});
        SceneObject* content = SceneObject::create("Content", viewport).get();
        content->addComponent<ui::Widget>()->size = {900, 200};
        // The viewport is centred on (1360, 540) and spans x 1210..1510. Shifted by 300, the 900
        // wide content spans x 1210..2110, so it starts level with the viewport and runs far past
        // its right edge.
        content->transform().setLocalPosition({300, 0, 0});
        content->addComponent<ui::Image>()->color = green;
        SceneObject* button = SceneObject::create("Button", canvas).get();
        button->addComponent<ui::Widget>()->size = {300, 100};
        button->transform().setLocalPosition({0, -400, 0});
        auto* face = button->addComponent<ui::Image>();
        face->sprite = "button";
        face->color = green;
        button->addComponent<ui::Button>()->interactable = false;
    });
    const FrameStats& stats = draw();
    EXPECT_EQ(stats.glErrors, 0);
    // Plain shapes, text, the button's sprite and the masked content all have to fit in one draw,
    // so neither a mask nor a change of picture may split the batch.
    EXPECT_EQ(stats.uiDrawCalls, 1);
    // The scene has no camera: the UI must be drawn all the same, and no mesh.
    EXPECT_FALSE(scene.lastStats().camera);
    EXPECT_EQ(stats.meshDrawCalls, 0);
    const Rgba8Image image = renderer->readPixels();
    // Compares red, green and blue and ignores alpha; one channel out of range is enough to fail.
    // Where a test expects a mismatch, a wider tolerance makes the check stricter.
    auto near = [](glm::u8vec4 p, glm::vec4 c, int tol) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(p[i]) - int(std::lround(c[i] * 255))) > tol) return false;
        return true;
    };
    // The canvas centre is (960, 540): the panel spans x 260..860, y 340..740.
    const glm::ivec2 inPanel = pixelOf({560, 400});
    EXPECT_TRUE(near(image.at(inPanel.x, inPanel.y), red, 3));
    // Both red and green must be high, which the panel cannot give: its colour is about (204, 26,
    // 26).
    int white = 0;
    // The label spans x 280..840 and y 600..720, and the scan stays 10 units inside it. Rows run
    // from canvas y 710 down to 610, because a higher canvas y is a smaller row: columns 193..552,
    // rows 246..312.
    for (int x = pixelOf({290, 0}).x; x < pixelOf({830, 0}).x; ++x)
        for (int y = pixelOf({0, 710}).y; y < pixelOf({0, 610}).y; ++y) white += image.at(x, y).r > 240 && image.at(x, y).g > 240;
    EXPECT_GT(white, 1000) << "the label's text";
    // Both points lie within the content's own rectangle; only the second is beyond the mask's
    // edge at x = 1510, so it would be green if the mask did nothing.
    const glm::ivec2 inViewport = pixelOf({1400, 540}), pastMask = pixelOf({1600, 540});
    EXPECT_TRUE(near(image.at(inViewport.x, inViewport.y), green, 3));
    EXPECT_FALSE(near(image.at(pastMask.x, pastMask.y), green, 60)) << "content clipped by its viewport";
    // A disabled button's face is greyed, not its normal green.
    const glm::ivec2 onButton = pixelOf({960, 150});
    EXPECT_FALSE(near(image.at(onButton.x, onButton.y), green, 30));
}

TEST_F(SceneRendering, AdOverlayAndBannerCoverTheGameWhenReported) {
    load([&](Scene&) {
        camera("Main Camera", {0, 3, -8}, {0, 0, 0});
        SceneObject::create("Ground")->addComponent<MeshView>()->mesh = box({0.9f, 0.8f, 0.3f, 1}, 4.0f);
    });
    bool showing = false;
    // The callback reads showing by reference, so flipping the flag between two draws is enough to
    // bring the ad up.
    scene.adOverlay = [&]() -> std::optional<AdOverlayState> {
        if (!showing) return std::nullopt;
        return AdOverlayState{"primary", "interstitial", 3.0f};
    };
    scene.banner = []() -> std::optional<std::string> { return std::string("primary"); };
    draw();
    Rgba8Image image = renderer->readPixels();
    // Canvas y runs upwards, so the corner is the bottom left one, pixel (40, 680), and the
    // banner's centre is near the top, pixel (640, 83).
    const glm::ivec2 corner = pixelOf({60, 60}), bannerCentre = pixelOf({960, 1080 - 125});
    // Copied by value, since image is overwritten after the second draw.
    const glm::u8vec4 before = image.at(corner.x, corner.y);
    EXPECT_GT(image.at(bannerCentre.x, bannerCentre.y).r, 200) << "the light banner panel";
    showing = true;
    draw();
    image = renderer->readPixels();
    EXPECT_LT(image.at(corner.x, corner.y).r, 30) << "dimmed under the ad";
    // Without this the darkness check would also pass on a corner that was dark from the start.
    EXPECT_GT(before.r, 60) << "the sky was there before";
}

TEST_F(SceneRendering, GeometryOfALeftSceneIsFreed) {
    auto mesh = box(glm::vec4(1));
    // The capture is by reference on purpose: a builder holding its own copy of the pointer could
    // keep the geometry alive after mesh.reset().
    load([&](Scene&) {
        camera("Main Camera", {0, 3, -8}, {0, 0, 0});
        SceneObject::create("Thing")->addComponent<MeshView>()->mesh = mesh;
    });
    draw();
    EXPECT_EQ(scene.uploadedMeshes(), 1u);
    engine.registerScene("Empty", [](Scene&) {});
    engine.loadSceneNow("Empty");
    mesh.reset();  // nobody holds the geometry now
    // Freeing need not be immediate; the geometry only has to be gone within 130 frames.
    for (int i = 0; i < 130; ++i) draw();
    EXPECT_EQ(scene.uploadedMeshes(), 0u);
}

TEST_F(SceneRendering, StaticViewsMergeIntoOneDrawAndRebuildOnlyWhenTheSetChanges) {
    std::vector<SceneObject*> tiles;
    load([&](Scene&) {
        camera("Main Camera", {0, 6, -20}, {0, 0, 0});
        // A 4 × 4 tiled ground, each tile its own mesh, as the terrain content builds it.
        for (int i = 0; i < 16; ++i) {
            SceneObject* tile = SceneObject::create("Ground" + std::to_string(i)).get();
            // Tile centres lie at -15, -5, 5 and 15 on both axes, and with a half size of 5 the
            // tiles meet edge to edge.
            tile->transform().setPosition({(i % 4) * 10.0f - 15.0f, -5.0f, (i / 4) * 10.0f - 15.0f});
            auto* view = tile->addComponent<MeshView>();
            // With a separate mesh for each tile, batching views of one geometry could not give a
            // single draw; only merging can.
            view->mesh = box({0.6f, 0.5f, 0.3f, 1}, 5.0f);
            view->options.staticBatch = true;
            view->options.castShadow = false;
            tiles.push_back(tile);
        }
    });
    for (int frame = 0; frame < 3; ++frame) {
        const FrameStats& stats = draw();
        EXPECT_EQ(stats.meshDrawCalls, 1);
        EXPECT_EQ(stats.shadowDrawCalls, 0);
        EXPECT_EQ(stats.glErrors, 0);
    }
    EXPECT_EQ(scene.staticRebuilds(), 1);
    tiles[3]->setActive(false);  // the set changes: merged again, still one draw
    EXPECT_EQ(draw().meshDrawCalls, 1);
    EXPECT_EQ(scene.staticRebuilds(), 2);
    // A frame with no further change must leave the count at 2.
    draw();
    EXPECT_EQ(scene.staticRebuilds(), 2);
}

TEST_F(SceneRendering, FarCopiesOfAPropDrawItsDistantMeshUnlessTheLensZoomsIn) {
    auto full = box({0.5f, 0.5f, 0.5f, 1}, 0.5f);   // 12 faces
    // A copy with all the vertices but only the first six indices, which is one side of the box.
    auto distant = std::make_shared<MeshData>(*full);
    distant->indices.resize(6);                      // 2 faces
    auto copies = std::make_shared<std::vector<glm::mat4>>();
    // The eye is at z = -8, so these copies at z = 2, 4 and 6 are well within the 60 m limit,
    // while those below at z = 100..130 are well past it.
    for (int i = 0; i < 3; ++i) copies->push_back(glm::translate(glm::mat4(1.0f), {0, 0.5f, 2.0f + 2.0f * i}));
    for (int i = 0; i < 4; ++i) copies->push_back(glm::translate(glm::mat4(1.0f), {0, 0.5f, 100.0f + 10.0f * i}));
    SceneObject* eye = nullptr;
    load([&](Scene&) {
        eye = camera("Main Camera", {0, 3, -8}, {0, 0, 50});
        auto* view = SceneObject::create("Props")->addComponent<InstancedView>();
        view->mesh = full;
        view->placements = copies;
        view->distantMesh = distant;
        view->distantFromMetres = 60.0f;
    });
    const FrameStats& wide = draw();
    EXPECT_EQ(wide.glErrors, 0);
    EXPECT_EQ(wide.meshDrawCalls, 2);
    EXPECT_EQ(wide.instancesDrawn, 7);
    // 36 triangles for the near copies and 8 for the far ones, 44 in all.
    EXPECT_EQ(wide.triangles, 3 * 12 + 4 * 2);
    EXPECT_EQ(scene.uploadedMeshes(), 2u);
    // A 10° lens shows the far copies as a 60° lens would at a sixth of the
    // distance: every copy still in view draws the full mesh.
    eye->getComponent<CameraLens>()->fovYDegrees = 10.0f;
    const FrameStats& zoomed = draw();
    EXPECT_EQ(zoomed.meshDrawCalls, 1);
    // The narrow lens may lose near copies, so the count is a lower bound. It looks about 3° down
    // and sees 5° either side, while the copy at z = 2 is about 14° down. The four far ones stay
    // in view.
    EXPECT_GE(zoomed.instancesDrawn, 4);
    EXPECT_EQ(zoomed.triangles, zoomed.instancesDrawn * 12);
}

TEST_F(SceneRendering, ALevelledGroundDrawsOneLevelAPatchByItsDistance) {
    // Two tiles of one 20 m patch each, a fine level (two faces) and a
    // coarse one (one face), merged as the hunt's ground is.
    auto patch = std::make_shared<MeshData>();
    // Adds one triangle with its own three vertices and its level. triangleLevels runs in step
    // with the indices, one entry for three of them, so both must be added together.
    auto face = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c, std::uint8_t level) {
        for (glm::vec2 p : {a, b, c}) {
            patch->indices.push_back(static_cast<std::uint32_t>(patch->positions.size()));
            patch->positions.emplace_back(p.x, 0.0f, p.y);
            patch->normals.emplace_back(0, 1, 0);
            patch->colors.emplace_back(0.6f, 0.5f, 0.3f, 1.0f);
        }
        patch->detail.triangleLevels.push_back(level);
    };
    face({0, 0}, {20, 0}, {0, 20}, 0);
    face({20, 0}, {20, 20}, {0, 20}, 0);
    face({0, 0}, {20, 0}, {10, 20}, 1);
    // The levels gathered by face() are copied into the new value before it replaces the old one,
    // so they are kept.
    patch->detail = {patch->detail.triangleLevels, {50.0f}, 20.0f, {0.0f, 0.0f}};
    load([&](Scene&) {
        camera("Main Camera", {0, 5, -5}, {0, 0, 100});
        // The camera stands at z = -5: one tile begins 5 m ahead of it, the other 205 m.
        for (float z : {0.0f, 200.0f}) {
            SceneObject* tile = SceneObject::create("Ground").get();
            tile->transform().setPosition({-10.0f, 0.0f, z});
            auto* view = tile->addComponent<MeshView>();
            view->mesh = patch;
            view->options.staticBatch = true;
            view->options.castShadow = false;
        }
    });
    const FrameStats& stats = draw();
    EXPECT_EQ(stats.glErrors, 0);
    EXPECT_EQ(stats.meshDrawCalls, 1);
    // Drawing both levels of both tiles would give 6.
    EXPECT_EQ(stats.triangles, 2 + 1) << "the near patch fine, the far one coarse";
}

// Hollow geometry (MeshData.h) draws exactly as the full geometry it makes,
// and is made once per upload, not once per frame.
TEST_F(SceneRendering, HollowGeometryDrawsAsTheGeometryItMakes) {
    const auto ground = box({0.7f, 0.6f, 0.3f, 1}, 5.0f), tile = box({0.3f, 0.5f, 0.2f, 1}, 1.0f);
    const auto critter = twoPartModel();
    // Gives builders of the same scene for different geometry, covering a plain view, a static one
    // and a model. In this test the name hides the fixture's scene, which draw() still uses.
    auto scene = [&](std::shared_ptr<const MeshData> g, std::shared_ptr<const MeshData> t, std::shared_ptr<const Model> m) {
        // Captures by value, because g, t and m are gone once the outer lambda returns while the
        // builder is run later.
        return [=](Scene&) {
            camera("Main Camera", {0, 3, -8}, {0, 0, 2});
            SceneObject::create("Sun")->addComponent<Light>();
            SceneObject* o = SceneObject::create("Ground").get();
            o->transform().setPosition({0, -5, 0});
            o->addComponent<MeshView>()->mesh = g;
            SceneObject* s = SceneObject::create("Tile").get();
            s->transform().setPosition({-2, 0, 3});
            auto* view = s->addComponent<MeshView>();
            view->mesh = t;
            view->options.staticBatch = true;
            ModelView::attach(*SceneObject::create("Critter"), m);
        };
    };
    load(scene(ground, tile, critter));
    draw();
    const Rgba8Image full = renderer->readPixels();

    int made = 0;
    auto hollowMesh = [&made](const std::shared_ptr<MeshData>& of) {
        auto h = std::make_shared<MeshData>();
        // The comma counts the call and then returns a copy of the full mesh. The mesh h itself
        // has no vertices, so anything drawn must come from this function.
        h->drawn = [of, &made] { return ++made, *of; };
        return h;
    };
    auto hollowModel = std::make_shared<Model>(*critter);
    // Only the meshes are emptied; the rest of each part stays as it was.
    for (ModelPart& p : hollowModel->parts) p.mesh = {};
    hollowModel->drawn = [critter, &made] { return ++made, *critter; };
    // A renderer of its own, so nothing uploaded for the first picture can be reused.
    SceneRenderer hollowScene;
    engine.registerScene("Hollow", scene(hollowMesh(ground), hollowMesh(tile), hollowModel));
    engine.loadSceneNow("Hollow");
    for (int frame = 0; frame < 3; ++frame) {
        hollowScene.draw(*renderer, engine, kSize);
        EXPECT_EQ(renderer->stats().glErrors, 0);
    }
    // One call each for the ground, the tile and the critter over three frames; the model is made
    // whole, not once a part.
    EXPECT_EQ(made, 3);
    const Rgba8Image hollow = renderer->readPixels();
    // The match is exact, byte for byte. EXPECT_TRUE keeps a failure from printing both pictures.
    EXPECT_TRUE(hollow.pixels == full.pixels);
}

// Pictures made on a worker thread: a frame that does not show them never
// waits for them; the first frame that shows one waits and draws it.
TEST_F(SceneRendering, SpritesMadeLaterAreWaitedForOnlyWhenShown) {
    std::promise<void> gate;
    // A shared_future can be copied into the lambda below; a plain future cannot.
    std::shared_future<void> open = gate.get_future().share();
    // Atomic because the worker writes it while the test thread reads it.
    std::atomic<bool> made{false};
    scene.addSpritesMadeLater({"late_blue"}, [open, &made] {
        open.wait();
        Rgba8Image blue = Rgba8Image::blank(16, 16);
        for (std::size_t i = 0; i < blue.pixels.size(); i += 4) blue.pixels[i + 2] = blue.pixels[i + 3] = 255;
        made = true;
        return std::vector<NamedSprite>{{"late_blue", blue}};
    });
    ui::Image* picture = nullptr;
    load([&](Scene&) {
        SceneObject* canvas = SceneObject::create("Canvas").get();
        canvas->addComponent<ui::Canvas>();
        SceneObject* card = SceneObject::create("Card", canvas).get();
        card->addComponent<ui::Widget>()->size = {400, 400};
        picture = card->addComponent<ui::Image>();
        // White leaves the sprite's own colour unchanged, and it is also what a missing sprite
        // would show, hence the check on red at the end.
        picture->color = {1, 1, 1, 1};
    });
    EXPECT_EQ(draw().glErrors, 0);  // the picture is not shown: this frame does not wait (or it would hang here)
    EXPECT_FALSE(made);
    picture->sprite = "late_blue";
    // The gate must open before the next draw, which waits for the worker and would otherwise
    // never return.
    gate.set_value();
    EXPECT_EQ(draw().glErrors, 0);
    EXPECT_TRUE(made);
    const glm::ivec2 centre = pixelOf({960, 540});
    const glm::u8vec4 p = renderer->readPixels().at(centre.x, centre.y);
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.r, 40) << "the sprite's own blue, not the image's plain white";
}
