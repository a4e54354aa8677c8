// A random player of the whole game: taps on buttons, board squares and anywhere, drags,
// waits, background and foreground switches, each drawn from one seeded generator.
#pragma once

#include <random>
#include <string>

namespace engine {
class HeadlessHost;
class Node;
}  // namespace engine

class MonkeyPlayer {
  public:
    MonkeyPlayer(engine::HeadlessHost& host, unsigned seed) : host_(host), random_(seed) {}

    // Plays one event; returns a short description of it for failure messages.
    std::string playOne();

  private:
    std::string tapWidget();
    std::string playPieceMove();
    std::string tapAnywhere();
    std::string drag();
    std::string wait();
    std::string leaveAndReturn();
    // A number in [0, n).
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    float between(float low, float high);

    engine::HeadlessHost& host_;
    std::mt19937 random_;
};

// The play screen on the running scene, or null.
class PlayingScene;
PlayingScene* runningPlayScreen(engine::HeadlessHost& host);
