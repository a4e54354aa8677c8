// A finished game's record as the leaderboard service takes it: the game's moves with the end
// the rules give for its last position (no search: the moves are played as named), or a flag
// fall when the position goes on.
#pragma once

#include "state/match.h"

// winner: TEAM_1, TEAM_2 or -1 for a draw, as the play screen ended the game.
MatchRecord finishedRecord(const MatchRecord& moves, int winner);
