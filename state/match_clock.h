// The clocks of one game: a time limit per side, an increment added to a side's time after each
// of its moves, and the side whose time runs. Untimed games have a clock that never runs out.
#pragma once

#include <cstdint>

class MatchClock {
  public:
    // limitMs 0: untimed.
    explicit MatchClock(int64_t limitMs = 0, int64_t incrementMs = 0);

    bool timed() const { return limitMs_ > 0; }
    int64_t limitMs() const { return limitMs_; }
    int64_t incrementMs() const { return incrementMs_; }
    // team2: Team 2's clock, else Team 1's.
    int64_t remainingMs(bool team2) const { return remainingMs_[team2 ? 1 : 0]; }
    bool runningFor(bool team2) const { return running_ && team2_ == team2; }
    bool flagFell(bool team2) const { return timed() && remainingMs(team2) <= 0; }

    // The side to move's time starts (or goes on) running; stop halts both.
    void start(bool team2);
    void stop() { running_ = false; }
    // Time passed: taken from the running side, never below zero. True when its flag fell now.
    bool elapse(int64_t ms);
    // Time passed on one side's clock, running or not, never below zero; true when it stands at
    // zero (the clock of a screen that ticks the side to move itself).
    bool elapseFor(bool team2, int64_t ms);
    // The mover finished a move: its increment is added and the other side's time runs.
    void moved(bool team2);
    // Puts a reading back (undo, a resumed game); an untimed game keeps whatever it is given.
    void set(bool team2, int64_t remainingMs);

  private:
    int64_t limitMs_;
    int64_t incrementMs_;
    int64_t remainingMs_[2];
    bool running_ = false;
    bool team2_ = false;
};
