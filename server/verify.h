// What a finished game counts for: the record replayed with the game's rules and computer
// players against the terms of the session it was played in.
#pragma once

#include <cstdint>
#include <string>

#include "server/record.h"

namespace server {

// What the server fixed when the game started.
struct SessionTerms {
    int level = 1;
    bool humanWhite = true;
    int timeLimitMinutes = 0;
    int64_t startedAtMs = 0;
};

enum class Outcome { PersonWon, ComputerWon, Drawn };
const char* outcomeName(Outcome outcome);  // "won", "lost", "drawn" (the person's view)

struct Verdict {
    bool accepted = false;
    std::string reason;  // why it was refused
    Outcome outcome = Outcome::Drawn;
};

// The most nodes a level 4-5 computer move may claim; more is no move the game searches.
constexpr uint64_t kMaxNodesPerMove = 10'000'000;
// Clock readings may run ahead of the server's time by this much (the game ticks whole seconds).
constexpr int64_t kClockSlackMs = 2000;

Verdict verifyRecord(const GameRecord& record, const SessionTerms& terms, int64_t submittedAtMs);

}  // namespace server
