/*
 * Counts down two per-side times, of which at most one runs. A move credits the mover's increment
 * first and then hands the run to the other side, while an untimed clock never starts.
 */
#include "state/match_clock.h"

#include <cassert>

MatchClock::MatchClock(int64_t limitMs, int64_t incrementMs)
    : limitMs_(limitMs > 0 ? limitMs : 0),
      incrementMs_(incrementMs > 0 ? incrementMs : 0),
      remainingMs_{limitMs_, limitMs_} {}

void MatchClock::start(bool team2) {
    running_ = timed();
    team2_ = team2;
}

bool MatchClock::elapse(int64_t ms) {
    assert(ms >= 0);
    // A side already at zero returns false here, so one flag fall is reported once.
    if (!running_ || ms <= 0 || remainingMs(team2_) <= 0) return false;
    if (!elapseFor(team2_, ms)) return false;
    running_ = false;
    return true;
}

bool MatchClock::elapseFor(bool team2, int64_t ms) {
    assert(ms >= 0);
    int64_t& left = remainingMs_[team2 ? 1 : 0];
    left = left > ms ? left - ms : 0;
    return left == 0;
}

void MatchClock::moved(bool team2) {
    if (!timed()) return;
    remainingMs_[team2 ? 1 : 0] += incrementMs_;
    start(!team2);
}

void MatchClock::set(bool team2, int64_t remainingMs) { remainingMs_[team2 ? 1 : 0] = remainingMs; }
