/*
 * Offers the rules core on position values, translating board indices to and from the core's moves
 * and freeing the move sets it hands out. The played positions form a chain: firstPlayed begins
 * it, playedAfter extends it from the last entry, and status and deepRootOf read it.
 */
#include "state/match_rules.h"

#include <algorithm>

#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/fen.h"
#include "rules/movegen.h"
#include "rules/search.h"

namespace matchRules {

MatchPosition startingPosition() {
    // The leading :: reaches the core's function; without it the name would resolve to this one
    // and recurse without end.
    return ::startingPosition();  // the FEN's move counters are not the model's
}

std::vector<int> legalTargets(const MatchPosition& position, int square) {
    std::vector<int> targets;
    if (square < 0 || square >= 64) return targets;
    MoveSet* moves = legalMovesOfSquare(position, square);
    const bool team2 = position.team != TEAM_1;
    for (int i = 0; i < moves->count; ++i) {
        // A promotion is one square, whatever the pawn becomes.
        const int to = castlingSquares::moveSquaresOf(*moves->items[i], team2).to;
        if (std::find(targets.begin(), targets.end(), to) == targets.end()) targets.push_back(to);
    }
    destroyMoveSet(moves);
    return targets;
}

bool legalMove(const MatchPosition& position, int from, int to, int8_t promotion, Move* move) {
    if (from < 0 || from >= 64 || to < 0 || to >= 64) return false;
    if (!legalMoveBetween(position, from, to, move)) return false;
    // A queen is stored as 0, so QUEEN is folded into it, and a kind passed along with a move that
    // does not promote is dropped.
    move->promotion =
        isPromotionMove(move->piece, move->toRow) && promotion != QUEEN ? promotion : 0;
    return true;
}

bool hasLegalMove(const MatchPosition& position) {
    MoveSet* moves = legalMoves(position, 1);
    const bool any = moves->count > 0;
    destroyMoveSet(moves);
    return any;
}

MoveOutcome play(MatchPosition* position, const Move& move) { return playMove(position, move); }

bool sideToMoveInCheck(const MatchPosition& position) { return inCheck(position); }

PlayedPosition firstPlayed(const MatchPosition& position) {
    return PlayedPosition{positionKeyOf(position), 0};
}

PlayedPosition playedAfter(const PlayedPosition& last, const MatchPosition& before,
                           const MatchPosition& after, const Move& move) {
    return playedPositionAfter(last, before, after, move);
}

GameStatus status(const MatchPosition& position, const std::vector<PlayedPosition>& played) {
    return gameStatus(position, played);
}

uint64_t generatorState() { return processRand48().state; }

void setGeneratorState(uint64_t value) { setProcessRand48(rand48At(value)); }

bool fixedDepthMove(const MatchPosition& position, int level, Move* move) {
    // The search advances a local copy, which is written back even when no move was found, so the
    // next draw goes on from where this search left the stream.
    Rand48 random = processRand48();
    const bool found = fixedDepthMove(position, level, &random, move);
    setProcessRand48(random);
    return found;
}

bool fixedDepthMove(const MatchPosition& position, int level, Rand48* random, Move* move) {
    const int depth = searchDepthUsed(searchDepthOfLevel(level), &position.board);
    return searchBestMove(position, depth, level, random, move);
}

DeepRoot deepRootOf(const MatchPosition& position, const std::vector<PlayedPosition>& played) {
    DeepRoot root;
    static_cast<Position&>(root) = position;
    if (!played.empty()) {
        // The newest played position is the root; those since the last capture or pawn move
        // can come back.
        int earlier = static_cast<int>(played.size()) - 1;
        int quiet = played.back().quietPlies;
        root.quietHalfMoves = quiet;
        // With 10 played positions and 4 quiet plies, earlier is 9 and the loop takes indices 5 to
        // 8, leaving out the root at 9. The cap keeps the start from falling below index 0 when
        // the list is shorter than the quiet count; root.quietHalfMoves keeps the uncapped count.
        if (quiet > earlier) quiet = earlier;
        for (int i = earlier - quiet; i < earlier; ++i)
            root.earlierKeys.push_back(deepPositionKey(played[i].key));
    }
    return root;
}

DeepResult deepMove(const MatchPosition& position, const std::vector<PlayedPosition>& played,
                    const DeepLimits& limits) {
    return deepBestMove(deepRootOf(position, played), limits);
}

}  // namespace matchRules
