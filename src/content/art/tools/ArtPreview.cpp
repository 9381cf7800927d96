// art_preview: renders the procedural models offline into PNGs (side, front
// and three-quarter views, plus a to-scale line-up) so the art can be looked
// at without the GPU renderer. Usage: art_preview OUTDIR [NAME...]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/Color.h"
#include "content/art/Horses.h"
#include "content/art/ModelStats.h"
#include "content/art/Rasterizer.h"
#include "content/art/Rider.h"
#include "content/art/Scatter.h"
#include "content/art/Scenery.h"
#include "content/art/Species.h"
#include "content/art/Sprites.h"
#include "content/art/Terrain.h"
#include "run/SpeciesTable.h"

namespace {

using sr::art::Rasterizer;
using sr::art::RasterView;

// The name serves both as the command-line filter and as part of the output file name. Building is
// deferred to the function, so models that are not wanted cost nothing and the build can be timed
// alone.
struct Entry {
    std::string name;
    std::function<sr::render::Model()> build;
};

/// The models of the species table that the art can draw, in table order.
std::vector<sr::render::Model> allAnimals() {
    std::vector<sr::render::Model> out;
    for (const sr::game::SpeciesRow& row : sr::game::kSpeciesTable)
        if (auto model = sr::art::buildAnimal(row.name)) out.push_back(std::move(*model));
    return out;
}

// The order of this list is also the order of the models in the line-up and on the sheet, whatever
// order the names were given in.
std::vector<Entry> catalogue() {
    std::vector<Entry> list;
    for (const sr::game::SpeciesRow& row : sr::game::kSpeciesTable) {
        const std::string_view name = row.name;
        // The check must come before the entry is added, because the builder dereferences the
        // optional result without testing it. The lambda holds a view of the name, so it relies on
        // the species table's text staying alive.
        if (!sr::art::findAnimalArt(name)) continue;
        list.push_back({std::string(name), [name] { return *sr::art::buildAnimal(name, 1); }});
    }
    for (sr::art::HorseCoat coat : sr::art::kHorseCoats) {
        list.push_back({"Horse" + std::string(sr::art::horseCoatName(coat)), [coat] { return sr::art::buildHorse(coat, 1); }});
    }
    for (int v = 0; v < sr::art::kAcaciaVariants; ++v) {
        list.push_back({"Acacia" + std::to_string(v), [v] { return sr::art::buildAcacia(v, 1); }});
    }
    for (int v = 0; v < sr::art::kRockVariants; ++v) {
        list.push_back({"Rock" + std::to_string(v), [v] { return sr::art::buildRock(v, 1); }});
    }
    // The grass builder returns a bare mesh, so it is wrapped in a model with a single root part
    // (parent -1) to go through the same drawing and measuring as the others.
    list.push_back({"Grass", [] {
        sr::render::Model m;
        m.name = "Grass";
        m.parts.push_back({"body", -1, glm::vec3(0.0f), sr::art::buildGrassClump(1)});
        return m;
    }});
    list.push_back({"Rider", [] { return sr::art::buildRider(1); }});
    list.push_back({"Rifle", [] { return sr::art::buildRifle(1); }});
    list.push_back({"Bow", [] { return sr::art::buildBow(1); }});
    list.push_back({"Arrow", [] { return sr::art::buildArrow(1); }});
    list.push_back({"Bullet", [] { return sr::art::buildBullet(1); }});
    list.push_back({"Mounted", [] { return sr::art::mountRider(sr::art::buildHorse(sr::art::HorseCoat::Bay), sr::art::buildRider()); }});
    return list;
}

// Fills three square cells side by side, starting at row `top`. It does not clear anything, so the
// caller prepares the background and an image at least three cells wide, and several models can
// share one image.
void drawViews(Rasterizer& r, const sr::render::Model& model, int cell, int top = 0) {
    const sr::art::Bounds bounds = sr::art::modelBounds(model);
    const glm::vec3 c = bounds.centre();
    const glm::vec3 size = bounds.size();
    // Half the largest dimension would just touch the cell's border, so 0.6 leaves a margin. A
    // model 2 m long gives 1.25 m. The added 0.05 keeps the extent above zero for a tiny model.
    const float extent = std::max({size.x, size.y, size.z}) * 0.6f + 0.05f;
    // Side from +X, front from +Z, then a raised three-quarter view in perspective. The distance
    // of the first two does not change their scale, as they are orthographic. The third stands
    // about 3.5 extents away, where 40 degrees spans roughly 1.26 extents either side of the
    // centre.
    const RasterView views[3] = {
        {.eye = c + glm::vec3(extent * 4.0f, 0.0f, 0.0f), .target = c, .orthographic = true, .orthoHalfHeight = extent},
        {.eye = c + glm::vec3(0.0f, 0.0f, extent * 4.0f), .target = c, .orthographic = true, .orthoHalfHeight = extent},
        {.eye = c + glm::vec3(-extent * 2.2f, extent * 1.2f, extent * 2.4f), .target = c, .fovDegrees = 40.0f},
    };
    for (int i = 0; i < 3; ++i) {
        r.setViewport(i * cell, top, cell, cell);
        r.setView(views[i]);
        r.drawModel(model, glm::mat4(1.0f));
    }
}

// Works in two passes: the first adds up lengths along Z to size the image, the second draws each
// model with its own view into its own strip of that image.
void lineup(const std::vector<std::pair<std::string, sr::render::Model>>& models, const std::string& path) {
    float width = 0.0f, height = 0.0f;
    for (const auto& [name, m] : models) {
        const auto b = sr::art::modelBounds(m);
        width += b.size().z + 0.4f;
        height = std::max(height, b.max.y);
    }
    const float pixelsPerMetre = 60.0f;
    // The 20 extra pixels cover the 0.2 m (12 pixel) offset before the first model. The extra 0.4
    // m of height becomes 0.2 m below the ground line and 0.2 m above the tallest model.
    const int w = static_cast<int>(width * pixelsPerMetre) + 20, h = static_cast<int>((height + 0.4f) * pixelsPerMetre);
    Rasterizer r(w, h);
    r.clearGradient(sr::art::rgb(0x9CC4E4), sr::art::rgb(0xE8D3A8));
    float x = 0.2f;
    for (const auto& [name, m] : models) {
        const auto b = sr::art::modelBounds(m);
        // Side view, orthographic, a metre is always the same number of pixels.
        const float half = static_cast<float>(h) / pixelsPerMetre * 0.5f;
        const float viewWidth = static_cast<float>(w) / pixelsPerMetre;
        // Solved so that the model's lowest z lies x metres inside the image's low-z edge. With a
        // view 10 m wide, x = 0.2 and min z = -1.2, the target is 3.6, the image spans -1.4 to 8.6
        // and the model starts 0.2 m in.
        const glm::vec3 target(0.0f, half - 0.2f, viewWidth * 0.5f - (x - b.min.z));
        r.setView({.eye = target + glm::vec3(20.0f, 0.0f, 0.0f), .target = target, .orthographic = true, .orthoHalfHeight = half});
        r.drawModel(m, glm::mat4(1.0f));
        // Must advance by the same amount as the width sum above, or the last models run off the
        // image.
        x += b.size().z + 0.4f;
    }
    sr::render::writePng(r.resolve(), path);
}

/// The whole map from above, and a view across it with props and animals.
void scene(const std::filesystem::path& out) {
    using namespace sr::art;
    const auto start = std::chrono::steady_clock::now();
    const Terrain terrain;
    const sr::render::MeshData ground = terrain.mesh(2.0f);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("terrain mesh 2 m: %zu tris %.1f ms, water level %.2f m\n", ground.indices.size() / 3, ms, terrain.waterLevel());
    const sr::render::MeshData water = buildWaterSurface(terrain);
    // Scattered once and shared, so both pictures show the same props in the same places.
    const auto trees = scatter(terrain, treeScatter());
    const auto rocks = scatter(terrain, rockScatter());
    const auto grass = scatter(terrain, grassScatter());
    std::printf("trees %zu rocks %zu grass %zu\n", trees.size(), rocks.size(), grass.size());
    // One mesh per variant, stored at the variant's number, because each placement picks its mesh
    // by that index.
    std::vector<sr::render::MeshData> treeMeshes, rockMeshes;
    for (int v = 0; v < kAcaciaVariants; ++v) treeMeshes.push_back(flattenModel(buildAcacia(v)));
    for (int v = 0; v < kRockVariants; ++v) rockMeshes.push_back(flattenModel(buildRock(v)));
    const sr::render::MeshData clump = buildGrassClump();
    // Scale applies first, then yaw, then the move, so the scale does not stretch the position.
    auto place = [](const Placement& p) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
        m = glm::rotate(m, glm::radians(p.yawDegrees), glm::vec3(0, 1, 0));
        return glm::scale(m, glm::vec3(p.scale));
    };
    auto drawAll = [&](Rasterizer& r, bool withGrass) {
        r.drawMesh(ground, glm::mat4(1.0f));
        r.drawMesh(water, glm::mat4(1.0f));
        for (const auto& t : trees) r.drawMesh(treeMeshes[static_cast<std::size_t>(t.variant)], place(t));
        for (const auto& k : rocks) r.drawMesh(rockMeshes[static_cast<std::size_t>(k.variant)], place(k));
        if (withGrass) {
            for (const auto& g : grass) r.drawMesh(clump, place(g));
        }
    };
    {
        Rasterizer r(768, 768);
        r.clear({0, 0, 0, 1});
        // The tiny z offset keeps the view direction from being exactly vertical, where it would
        // be parallel to a Y up vector. A half height of 130 m shows the default 256 m map with 2
        // m to spare on each side.
        r.setView({.eye = {0.0f, 200.0f, 0.01f}, .target = {0.0f, 0.0f, 0.0f}, .orthographic = true, .orthoHalfHeight = 130.0f});
        drawAll(r, false);
        writePng(r.resolve(), (out / "terrain_top.png").string());
    }
    {
        Rasterizer r(1280, 720);
        r.clearGradient(rgb(0x7FA8D8), rgb(0xF2D6A8));
        const glm::vec2 w = terrain.waterCentre();
        // The eye's height is taken from the ground beneath it plus 6 m, so a different terrain
        // cannot bury the camera.
        const glm::vec3 eye{w.x + 36.0f, terrain.height(w.x + 36.0f, w.y - 34.0f) + 6.0f, w.y - 34.0f};
        r.setView({.eye = eye, .target = {w.x, terrain.waterLevel() + 1.0f, w.y}, .fovDegrees = 55.0f});
        drawAll(r, true);
        int i = 0;
        for (const sr::render::Model& animal : allAnimals()) {
            // Steps of 0.45 rad, about 26 degrees, fit 14 animals round the circle; a fifteenth
            // would stand almost on the first. The circle is shifted 4 m from the water's centre,
            // so the nearest spot is 20 m away, beyond the default shore's widest reach of about
            // 14.6 m.
            const float angle = static_cast<float>(i++) * 0.45f;
            const float x = w.x + std::cos(angle) * 24.0f, z = w.y + std::sin(angle) * 24.0f - 4.0f;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, terrain.height(x, z), z});
            m = glm::rotate(m, angle + 1.2f, glm::vec3(0, 1, 0));
            r.drawModel(animal, m);
        }
        writePng(r.resolve(), (out / "scene.png").string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: art_preview OUTDIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    // With only the directory given this range is empty, which later means every model. The two
    // mode switches are recognised only as the first name.
    std::vector<std::string> wanted(argv + 2, argv + argc);
    if (!wanted.empty() && wanted.front() == "--scene") {
        scene(out);
        return 0;
    }
    if (!wanted.empty() && wanted.front() == "--sprites") {
        using namespace sr::art;
        const std::pair<const char*, Image> sprites[] = {
            {"coin", coinIcon()}, {"lock", lockIcon()}, {"star", starIcon()}, {"joystick_ring", joystickRing()},
            {"joystick_knob", joystickKnob()}, {"reticle", reticle()}, {"icon", appIcon()},
            {"thumb_pinto", horseThumbnail(HorseCoat::Pinto)}};
        // Each on its own and all together on a mid-grey board.
        int width = 0, height = 0;
        for (const auto& [name, image] : sprites) {
            writePng(image, (out / (std::string(name) + ".png")).string());
            // Each picture brings its own 8 pixel gap, the last one included. The default sizes
            // add up to 1024, so the board is 1088 by 256.
            width += image.width + 8;
            height = std::max(height, image.height);
        }
        Image board = Image::blank(width, height);
        for (auto& px : board.pixels) px = 110;
        int x = 0;
        for (const auto& [name, image] : sprites) {
            for (int yy = 0; yy < image.height; ++yy) {
                for (int xx = 0; xx < image.width; ++xx) {
                    const std::uint8_t* p = image.pixel(xx, yy);
                    // Bytes become fractions, with the picture's alpha as the blend weight, so the
                    // grey shows through where a sprite is transparent.
                    blendPixel(board, x + xx, yy, glm::vec3(p[0], p[1], p[2]) / 255.0f, p[3] / 255.0f);
                }
            }
            x += image.width + 8;
        }
        writePng(board, (out / "sprites.png").string());
        return 0;
    }
    std::vector<std::pair<std::string, sr::render::Model>> built;
    for (const Entry& e : catalogue()) {
        // Names must match exactly, including case. One that matches nothing is passed over
        // without a message.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), e.name) == wanted.end()) continue;
        const auto start = std::chrono::steady_clock::now();
        sr::render::Model model = e.build();
        // Taken before measuring and drawing, so the printed time covers the build alone.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const auto bounds = sr::art::modelBounds(model);
        std::printf("%-12s %5d tris  %.2f ms  size x%.2f y%.2f z%.2f m\n", e.name.c_str(), sr::art::triangleCount(model),
                    ms, bounds.size().x, bounds.size().y, bounds.size().z);
        // Setting this environment variable to anything, even an empty value, adds a triangle
        // count for each part.
        if (std::getenv("ART_PARTS")) {
            for (const auto& part : model.parts) std::printf("    %-10s %5zu\n", part.name.c_str(), part.mesh.indices.size() / 3);
        }
        const int cell = 360;
        Rasterizer r(cell * 3, cell);
        r.clearGradient(sr::art::rgb(0x9CC4E4), sr::art::rgb(0xE8D3A8));
        drawViews(r, model, cell);
        sr::render::writePng(r.resolve(), (out / ("preview_" + e.name + ".png")).string());
        // The model is moved away here, so this has to stay the last use of it in the loop.
        built.emplace_back(e.name, std::move(model));
    }
    // A single model has nothing to be compared with, so the line-up and the sheet need at least
    // two.
    if (built.size() > 1) {
        lineup(built, (out / "lineup.png").string());
        // All the chosen models' views stacked in one sheet.
        const int cell = 300;
        Rasterizer sheet(cell * 3, cell * static_cast<int>(built.size()));
        sheet.clearGradient(sr::art::rgb(0x9CC4E4), sr::art::rgb(0xE8D3A8));
        for (std::size_t i = 0; i < built.size(); ++i) {
            // Drawn afresh at the smaller cell size instead of scaling the previews. Model i takes
            // the row starting at i × 300 pixels.
            drawViews(sheet, built[i].second, cell, static_cast<int>(i) * cell);
        }
        sr::render::writePng(sheet.resolve(), (out / "sheet.png").string());
    }
    return 0;
}
