#include "engine/view.h"

#include <gtest/gtest.h>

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
        {720, 1440, 0.9375f, 1536},  // twice as high as wide
        {1000, 1000, 1000.0f / 768, 768},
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
