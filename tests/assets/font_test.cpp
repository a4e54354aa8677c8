// The bitmap font draws every character of every text the screens show.
#include <gtest/gtest.h>

#include <string>

#include "assets/resources.h"
#include "assets/screen_texts.h"
#include "resource_files.h"

namespace {

// Decodes UTF-8: the lead byte alone tells how many continuation bytes follow, and each of those
// adds six bits. For example "é" is C3 A9: extra is 1, C3 & 1F gives 3, and 3 << 6 | 29 hex makes
// 233. The input must be valid UTF-8; a sequence cut off by the end of the string still yields one
// value.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string dir = assets_test::resourceDir() + "/fonts/";
        // The font is read first because it names the page picture. A failed ASSERT here keeps the
        // test body from running on empty data.
        ASSERT_TRUE(assets_test::readFont(dir + assets::kFont, font));
        ASSERT_TRUE(assets_test::readPng(dir + font.pageFile, page));
    }
    assets_test::BitmapFont font;
    assets_test::Picture page;
};

TEST_F(FontTest, CoversAsciiAndEveryScreenText) {
    for (uint32_t c = 32; c <= 126; ++c) EXPECT_EQ(font.chars.count(c), 1u) << "character " << c;
    for (const char* text : assets::kScreenTexts)
        for (uint32_t c : codepoints(text))
            EXPECT_EQ(font.chars.count(c), 1u) << c << " of \"" << text << "\"";
}

TEST_F(FontTest, MetricsAndGlyphsFitThePage) {
    EXPECT_EQ(font.common["scale"], "2");
    EXPECT_EQ(font.common["pages"], "1");
    EXPECT_EQ(std::stoi(font.common["scaleW"]), page.width);
    EXPECT_EQ(std::stoi(font.common["scaleH"]), page.height);
    const int lineHeight = std::stoi(font.common["lineHeight"]),
              base = std::stoi(font.common["base"]);
    EXPECT_GT(base, 0);
    EXPECT_LT(base, lineHeight);
    EXPECT_EQ(font.info["bold"], "1");
    for (const auto& [id, c] : font.chars) {
        EXPECT_GT(c.xadvance, 0) << id;
        // Fatal, because Picture::alpha does not check its coordinates: the ink loop below would
        // otherwise read outside the pixels.
        ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= page.width &&
                    c.y + c.height <= page.height)
            << id;
        if (id == ' ') continue;
        // Every visible character has ink in its rectangle.
        int ink = 0;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) ink += page.alpha(x, y) > 200;
        EXPECT_GT(ink, 0) << "character " << id << " is blank";
    }
    // Capitals sit on the baseline: the bottom of "H" is near base.
    const auto& h = font.chars.at('H');
    // yoffset runs down from the top of the line to the glyph, as base does to the baseline; the 8
    // pixels allowed are 4 units at scale 2.
    EXPECT_NEAR(h.yoffset + h.height, base, 8);
}

}  // namespace
