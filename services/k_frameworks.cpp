/*
 * Answers platform questions through preprocessor tests, and turns a number of seconds into clock
 * text by splitting it into minutes and a remainder.
 */
#include "services/k_frameworks.h"

#include <cmath>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace kFrameworks {

bool isAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

// Both halves of the test matter: the macro is undefined off Apple platforms, and defined as 0 on
// a Mac desktop.
bool isIos() {
#if defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

bool isPassantHost() { return !isAndroid() && !isIos(); }

float distance(engine::Vec2 a, engine::Vec2 b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string to_string(const bool& value) { return value ? "1" : "0"; }

namespace {

std::string twoDigits(int part) {
    std::string text = std::to_string(part);
    // 7 becomes "07", while 10 and 100 stay as they are. Parts are expected to be zero or more.
    return part <= 9 ? "0" + text : text;
}

}  // namespace

std::string intToMins(const int& seconds) { return twoDigits(seconds / 60); }

// The remainder after whole minutes: 125 gives 125 - 60 * 2 = 5, so intToTime yields "02:05".
std::string intToSeconds(const int& seconds) { return twoDigits(seconds - 60 * (seconds / 60)); }

std::string intToTime(const int& seconds) {
    return intToMins(seconds) + ":" + intToSeconds(seconds);
}

engine::Node* createEffectWithId(int) { return nullptr; }

}  // namespace kFrameworks

bool isWin32() {
#if defined(_WIN32)
    return true;
#else
    return false;
#endif
}
