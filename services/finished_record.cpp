/*
 * Replays a copy of the moves to find the ending; a replay that fails is treated like a game that
 * goes on and gets the caller's winner.
 */
#include "services/finished_record.h"

#include <string>

MatchRecord finishedRecord(const MatchRecord& moves, int winner) {
    MatchRecord named = moves;
    // Cleared in the replay copy alone: the returned record keeps the original rng and nodes.
    for (RecordedMove& move : named.moves) move.rng = move.nodes = -1;
    Match match;
    std::string error;
    MatchRecord finished = moves;
    if (replayRecord(named, &match, &error) && match.result().over) {
        finished.result = match.result();
    } else {
        finished.result.over = true;
        finished.result.winner = winner;
        finished.result.reason = EndReason::Time;
    }
    return finished;
}
