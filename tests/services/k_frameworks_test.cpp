/*
 * Exercises the kFrameworks helpers one direct call at a time: clock text, distance, small
 * conversions and platform queries. The tests share no fixture or state, so their order does not
 * matter.
 */
#include "services/k_frameworks.h"

#include <gtest/gtest.h>

namespace {

TEST(KFrameworksTest, ClockText) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The inputs sit on both sides of each carry: 599 gives 09:59 and 600 gives 10:00. Minutes
    // never fold into hours, so 3600 reads 60:00 and 6000 widens the field to 100:00.
    const Case cases[] = {{0, "00:00"},    {9, "00:09"},    {10, "00:10"},  {59, "00:59"},
                          {60, "01:00"},   {61, "01:01"},   {599, "09:59"}, {600, "10:00"},
                          {3600, "60:00"}, {6000, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(c.text, kFrameworks::intToTime(c.seconds)) << c.seconds;
    EXPECT_EQ("10", kFrameworks::intToMins(600));
    EXPECT_EQ("09", kFrameworks::intToMins(599));
    EXPECT_EQ("00", kFrameworks::intToSeconds(600));
    EXPECT_EQ("59", kFrameworks::intToSeconds(599));
}

TEST(KFrameworksTest, Distance) {
    EXPECT_FLOAT_EQ(0.0f, kFrameworks::distance({12, 7}, {12, 7}));
    EXPECT_FLOAT_EQ(90.0f, kFrameworks::distance({0, 0}, {90, 0}));
    // 90 times the square root of 2 is about 127.279, hence the tolerance.
    EXPECT_NEAR(127.28f, kFrameworks::distance({0, 0}, {90, 90}), 0.01f);
    EXPECT_FLOAT_EQ(5.0f, kFrameworks::distance({4, 0}, {0, 3}));
}

TEST(KFrameworksTest, SmallHelpers) {
    EXPECT_EQ("1", kFrameworks::to_string(true));
    EXPECT_EQ("0", kFrameworks::to_string(false));
    EXPECT_EQ(nullptr, kFrameworks::createEffectWithId(3));
}

TEST(KFrameworksTest, OurHostStandsInForAndroid) {
    EXPECT_FALSE(kFrameworks::isAndroid());
    EXPECT_FALSE(kFrameworks::isIos());
    EXPECT_TRUE(kFrameworks::isPassantHost());
    EXPECT_FALSE(isWin32());
}

}  // namespace
