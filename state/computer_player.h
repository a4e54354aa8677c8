// The computer as a player of one game: at its level it chooses a move on the game's position,
// and says what the record needs to choose it again (the generator state before a level 1-3
// search, the nodes of a level 4-5 one). The model (Match) and the game in play (GameData)
// both ask it; the play screen's thinking beside the frame loop is the level 4-5 search run in
// steps.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/deep/search.h"
#include "state/match_rules.h"

struct ComputerChoice {
    bool found = false;  // false when the side to move has no legal move
    Move move{};
    int64_t rng = -1;    // levels 1-3
    int64_t nodes = -1;  // levels 4-5
};

class ComputerPlayer {
  public:
    explicit ComputerPlayer(int level) : level_(level >= 1 ? level : 1) {}
    int level() const { return level_; }

    // Levels 4-5 search to limits; no limit at all means the level's own time for clockMs on
    // the mover's clock (negative: untimed).
    ComputerChoice choose(const MatchPosition& position, const std::vector<PlayedPosition>& played,
                          const DeepLimits& limits, int64_t clockMs) const;
    // The choice again from what a record kept, touching nothing process-wide (replays may run on
    // several threads): levels 1-3 search from that generator state, levels 4-5 to limits.
    ComputerChoice chooseAgain(const MatchPosition& position,
                               const std::vector<PlayedPosition>& played, uint64_t generatorState,
                               const DeepLimits& limits) const;

    // Whether it takes a draw offered in the position: the evaluation as far as its level looks
    // ahead says the game is no better than level for it. computerTeam2: the computer plays
    // Team 2.
    bool acceptsDraw(const MatchPosition& position, const std::vector<PlayedPosition>& played,
                     bool computerTeam2) const;

  private:
    ComputerChoice deepChoice(const MatchPosition& position,
                              const std::vector<PlayedPosition>& played,
                              const DeepLimits& limits) const;
    int level_;
};
