#include "engine/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::ResolutionPolicy;
using engine::Size;
using engine::View;

TEST(View, FixedWidthKeepsTheWidthAndRoundsTheHeightUp) {
    struct Case {
        float w, h, factor, designHeight;
    };
    const Case cases[] = {
        {768, 1024, 1, 1024},          // 3:4
        {1080, 1920, 1.40625f, 1366},  // 1365.33 up
        {540, 960, 0.703125f, 1366},
        {1536, 2048, 2, 1024},
        {720, 1440, 0.9375f, 1536},          // twice as high as wide
        {1000, 1000, 1000.0f / 1024, 1024},  // wider than 3:4: the 3:4 canvas, bands beside it
        {1920, 1080, 1080.0f / 1024, 1024},
        {400, 1100, 400.0f / 768,
         1792},  // taller than 9:21: the 9:21 canvas, bands above and below
    };
    for (const auto& c : cases) {
        View v("Game", Size(c.w, c.h));
        v.setDesignResolution(768, 1024, ResolutionPolicy::FixedWidth);
        EXPECT_FLOAT_EQ(v.getScale(), c.factor) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.getVisibleSize().width, 768);
        EXPECT_FLOAT_EQ(v.getVisibleSize().height, c.designHeight) << c.w << "x" << c.h;
    }
}

TEST(View, ScreenAndDesignPointsMapBothWays) {
    View v("Game", Size(1080, 1920));
    v.setDesignResolution(768, 1024, ResolutionPolicy::FixedWidth);
    auto d = v.screenToDesign(engine::Vec2(540, 1920));  // bottom centre of the screen
    EXPECT_FLOAT_EQ(d.x, 384);
    EXPECT_FLOAT_EQ(d.y, 0);
    auto s = v.designToScreen(engine::Vec2(384, 0));
    EXPECT_FLOAT_EQ(s.x, 540);
    EXPECT_FLOAT_EQ(s.y, 1920);
}

TEST(View, WithoutDesignResolutionOneUnitIsOnePixel) {
    View v("Game", Size(1080, 1920));
    EXPECT_FLOAT_EQ(v.getScale(), 1);
    EXPECT_FLOAT_EQ(v.getVisibleSize().height, 1920);
    v.setDesignResolution(768, 1024, ResolutionPolicy::FixedWidth);
    v.setFrameSize(Size(540, 960));  // a resized window keeps the policy
    EXPECT_FLOAT_EQ(v.getVisibleSize().width, 768);
}

// A new window size keeps the canvas the screens were laid out for and shows it whole and
// centred; points map through the bands both ways.
TEST(View, AResizedWindowShowsTheSameCanvasWholeAndCentred) {
    struct Case {
        float w, h;
        engine::ViewFit fit;
    };
    // The canvas is 768 x 1366 (laid out at 1080 x 1920).
    const Case cases[] = {
        {1080, 1920, {1.40625f, 0, 1920 - 1366 * 1.40625f, 1080, 1366 * 1.40625f}},
        {1920,
         1080,
         {1080.0f / 1366, std::round((1920 - 768 * 1080.0f / 1366) / 2), 0, 768 * 1080.0f / 1366,
          1080}},
        {400,
         1100,
         {400.0f / 768, 0, std::round((1100 - 1366 * 400.0f / 768) / 2), 400, 1366 * 400.0f / 768}},
        {540, 960, {0.703125f, 0, 960 - 1366 * 0.703125f, 540, 1366 * 0.703125f}},
    };
    View v("Game", Size(1080, 1920));
    v.setDesignResolution(768, 1024, ResolutionPolicy::FixedWidth);
    for (const auto& c : cases) {
        v.setFrameSize(Size(c.w, c.h));
        const engine::ViewFit& f = v.getFit();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(v.getVisibleSize().height, 1366);
        EXPECT_FLOAT_EQ(f.scale, c.fit.scale);
        EXPECT_FLOAT_EQ(f.top, c.fit.top);
        EXPECT_FLOAT_EQ(f.width, c.fit.width);
        EXPECT_FLOAT_EQ(f.height, c.fit.height);
        EXPECT_NEAR(f.left, c.fit.left, 0.5f);
        // The canvas's corners land on the canvas rectangle, and back.
        auto low = v.designToScreen(engine::Vec2(0, 0));
        EXPECT_FLOAT_EQ(low.x, f.left);
        EXPECT_FLOAT_EQ(low.y, f.top + f.height);
        auto back = v.screenToDesign(v.designToScreen(engine::Vec2(720, 1300)));
        EXPECT_NEAR(back.x, 720, 1e-3);
        EXPECT_NEAR(back.y, 1300, 1e-3);
    }
    // Picking the height again follows the new shape.
    v.setFrameSize(Size(720, 1440));
    v.refitDesignHeight();
    EXPECT_FLOAT_EQ(v.getVisibleSize().height, 1536);
    EXPECT_FLOAT_EQ(v.getFit().scale, 0.9375f);
}

TEST(ViewFit, DegenerateSizesGiveASafeFit) {
    EXPECT_FLOAT_EQ(engine::fittedDesignHeight(Size(0, 0), Size(768, 1024)), 1024);
    EXPECT_FLOAT_EQ(engine::fittedDesignHeight(Size(10, 100000), Size(768, 1024)), 1792);
    engine::ViewFit f = engine::fitCanvas(Size(0, 100), Size(768, 1024));
    EXPECT_FLOAT_EQ(f.scale, 1);
    EXPECT_FLOAT_EQ(f.width, 0);
}
