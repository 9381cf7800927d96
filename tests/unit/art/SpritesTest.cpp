/*
 * Samples the generated icons, joystick images, app icon and horse thumbnail at chosen pixels,
 * then writes a PNG to the temporary directory and tries writes that must be refused. Pixels are
 * four bytes, red, green, blue and alpha, with row 0 at the top. Colour limits are loose, so small
 * changes of artwork pass while a missing shape or background does not.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "content/art/Sprites.h"

namespace sr::art {
namespace {

// Fractions run from 0 to 1 across the image and are cut down to a whole pixel: 0.5 on a 64-pixel
// side is 31.5, so pixel 31, and 1 is the last pixel, still inside.
int alphaAt(const Image& image, float fx, float fy) {
    return image.pixel(static_cast<int>(fx * static_cast<float>(image.width - 1)), static_cast<int>(fy * static_cast<float>(image.height - 1)))[3];
}

TEST(Sprites, IconsAreOpaqueInsideAndClearAround) {
    struct Case { const char* name; Image image; int size; };
    const Case cases[] = {{"coin", coinIcon(), 64}, {"lock", lockIcon(), 64}, {"star", starIcon(), 64},
                          {"knob", joystickKnob(), 128}, {"coin large", coinIcon(200), 200}};
    for (const Case& c : cases) {
        // Sizes are fatal checks, because the samples below take their positions from them.
        ASSERT_EQ(c.image.width, c.size) << c.name;
        ASSERT_EQ(c.image.height, c.size) << c.name;
        ASSERT_EQ(c.image.pixels.size(), static_cast<std::size_t>(c.size * c.size * 4)) << c.name;
        // Sampled a little below the centre: row 39 of 64, or row 78 of 128.
        EXPECT_GT(alphaAt(c.image, 0.5f, 0.62f), 200) << c.name << " solid in the middle";
        EXPECT_EQ(alphaAt(c.image, 0.0f, 0.0f), 0) << c.name << " clear in the corner";
    }
    // The coin is gold: red over blue in its face.
    const Image coin = coinIcon();
    const std::uint8_t* face = coin.pixel(32, 40);
    // The bytes widen to int before the addition, so blue plus 60 cannot wrap past 255.
    EXPECT_GT(face[0], face[2] + 60);
}

TEST(Sprites, JoystickRingIsTranslucentWithASolidRim) {
    const Image ring = joystickRing();
    EXPECT_LT(alphaAt(ring, 0.5f, 0.5f), 80) << "see the game through it";
    EXPECT_GT(alphaAt(ring, 0.5f, 0.5f), 10);
    // 0.465 of 256 is cut to 119, so this reads row 9 in the middle column, near the top edge.
    EXPECT_GT(ring.pixel(128, 128 - static_cast<int>(0.465f * 256.0f))[3], 150) << "the rim";
    EXPECT_EQ(alphaAt(ring, 0.0f, 0.0f), 0);
}

TEST(Sprites, AppIconIsASunsetWithSilhouettes) {
    const Image icon = appIcon();
    ASSERT_EQ(icon.width, 256);
    ASSERT_EQ(icon.height, 256);
    // Starting at byte 3 and stepping by 4 visits just the alpha values.
    for (std::size_t i = 3; i < icon.pixels.size(); i += 4) { ASSERT_EQ(icon.pixels[i], 255) << "opaque everywhere"; }
    const std::uint8_t* top = icon.pixel(10, 5);
    EXPECT_GT(top[2], top[1]) << "deep blue-violet sky at the top";
    const std::uint8_t* horizon = icon.pixel(10, 160);
    EXPECT_GT(horizon[0], 200) << "glowing toward the horizon";
    // Dark shapes stand against the bright sky: the rider's hat and the acacia's crown.
    int dark = 0;
    for (int y = 60; y < 180; ++y) {
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t* p = icon.pixel(x, y);
            // Blue is not tested, so a silhouette tinted by the violet sky still counts as dark.
            if (p[0] < 60 && p[1] < 40) ++dark;
        }
    }
    // The band holds 120 rows of 256, or 30,720 pixels, so about 5% must be dark.
    EXPECT_GT(dark, 1500);
}

TEST(Sprites, ThumbnailsShowTheModel) {
    const Image thumb = horseThumbnail(HorseCoat::Palomino, 96);
    ASSERT_EQ(thumb.width, 96);
    int covered = 0;
    for (std::size_t i = 3; i < thumb.pixels.size(); i += 4) covered += thumb.pixels[i] > 128 ? 1 : 0;
    EXPECT_GT(covered, 96 * 96 / 10);
    // Of 9,216 pixels, between 922 and 6,450 must be covered: neither an empty picture nor a
    // filled square passes.
    EXPECT_LT(covered, 96 * 96 * 7 / 10);
    EXPECT_EQ(thumb.pixel(0, 0)[3], 0);
}

TEST(Sprites, PngsAreWrittenAndEmptyImagesRefused) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "sr_art_test_coin.png";
    // A file left by an earlier run could hide a write that produced nothing.
    std::filesystem::remove(path);
    ASSERT_TRUE(writePng(coinIcon(), path.string()));
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // The PNG signature has one byte before these letters; the zeroed buffer makes a short read
    // fail here.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // Removed so that the existence check below shows whether a refused write left a file behind.
    std::filesystem::remove(path);
    EXPECT_FALSE(writePng(Image{}, path.string()));
    Image broken = Image::blank(4, 4);
    // A 4 × 4 image needs 64 bytes; this leaves 63 while width and height still say 4.
    broken.pixels.pop_back();
    EXPECT_FALSE(writePng(broken, path.string())) << "a buffer of the wrong size";
    EXPECT_FALSE(std::filesystem::exists(path));
    // A valid image this time, so the refusal comes from the path.
    EXPECT_FALSE(writePng(coinIcon(), "/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace sr::art
