// Small helpers shared by the screens and services: platform tests, clock text, distance.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace kFrameworks {

// Platform tests, fixed when the program is built. Our own hosts (desktop, browser) stand in
// for the Android build: every branch taken "on Android" is taken when isPassantHost() is true.
bool isAndroid();
bool isIos();
bool isPassantHost();

// Euclidean distance between two points.
float distance(engine::Vec2 a, engine::Vec2 b);

// "1" for true, "0" for false.
std::string to_string(const bool& value);

// Clock text: at least two digits of minutes, two of seconds ("05:00", "100:00").
std::string intToMins(const int& seconds);
std::string intToSeconds(const int& seconds);
std::string intToTime(const int& seconds);

// Makes no effect: always null.
engine::Node* createEffectWithId(int id);

}  // namespace kFrameworks

// False on every platform the system is built for; nothing calls it.
bool isWin32();
