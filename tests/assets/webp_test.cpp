// The page's pictures: every WebP copy holds exactly the pixels of its PNG (invisible ones
// included), and the page's icons are square, of their sizes, full bleed where they must be.
#include <gtest/gtest.h>
#include <webp/decode.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resource_files.h"

namespace {

namespace fs = std::filesystem;
using assets_test::Picture;

TEST(PagePictures, EveryWebpCopyHasThePixelsOfItsPng) {
    int compared = 0;
    for (const char* folder : {"images", "fonts"}) {
        for (const auto& e : fs::directory_iterator(assets_test::resourceDir() + "/" + folder)) {
            if (e.path().extension() != ".webp") continue;
            SCOPED_TRACE(e.path().string());
            std::string png = e.path();
            // Swaps the five characters of ".webp" for ".png", so logo.webp is compared with
            // logo.png in the same folder.
            png.replace(png.size() - 5, 5, ".png");
            Picture expected;
            ASSERT_TRUE(assets_test::readPng(png, expected));
            std::vector<uint8_t> bytes = assets_test::readBytes(e.path());
            int w = 0, h = 0;
            uint8_t* decoded = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
            ASSERT_NE(decoded, nullptr);
            // The pixels are copied so that the decoder's buffer can be freed before the
            // assertions below, which may leave the test early.
            std::vector<uint8_t> pixels(decoded, decoded + static_cast<size_t>(w) * h * 4);
            WebPFree(decoded);
            // Equal sizes are required first, as two pictures of different shape can have the same
            // number of bytes.
            ASSERT_EQ(w, expected.width);
            ASSERT_EQ(h, expected.height);
            EXPECT_TRUE(pixels == expected.rgba);
            // Counted so that missing copies fail the test instead of leaving nothing to compare.
            // Adding or removing a copy changes the expected total of 1 + 7 + 7 + 1 + 1 = 17.
            ++compared;
        }
    }
    // The menu, 7 piece and 7 board atlases, the logo and the font page.
    EXPECT_EQ(compared, 17);
}

TEST(PagePictures, IconsAreSquareAndFullBleedWhereThePlatformCutsThem) {
    struct Icon {
        const char* file;
        int size;
        bool fullBleed;
    };
    const Icon icons[] = {{"icon_192.png", 192, false},
                          {"icon_512.png", 512, false},
                          {"icon_maskable_512.png", 512, true},
                          {"apple_touch_icon.png", 180, true}};
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.file);
        Picture p;
        ASSERT_TRUE(assets_test::readPng(assets_test::resourceDir() + "/images/" + icon.file, p));
        ASSERT_EQ(p.width, icon.size);
        ASSERT_EQ(p.height, icon.size);
        EXPECT_EQ(p.alpha(icon.size / 2, icon.size / 2), 255);
        // The corner tells the two kinds apart: full-bleed icons are opaque there, the others
        // fully transparent, as with rounded or free-standing artwork.
        EXPECT_EQ(p.alpha(0, 0), icon.fullBleed ? 255 : 0);
        if (icon.fullBleed) {
            // A full-bleed icon may not have a single pixel below full opacity, since the platform
            // cuts its own shape and whatever lies behind would show through.
            int clear = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) clear += p.alpha(x, y) < 255;
            EXPECT_EQ(clear, 0);
        }
    }
}

}  // namespace
