#include "state/match_rules.h"

#include <algorithm>
#include <cstdlib>

#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/fen.h"
#include "rules/movegen.h"
#include "rules/search.h"

namespace {

// Sets the core's castling flags to a position's for one call and puts the old ones back.
class FlagsOf {
  public:
    explicit FlagsOf(const CastlingRights& rights) : saved_(saveCastlingRights()) {
        restoreCastlingRights(rights);
    }
    ~FlagsOf() { restoreCastlingRights(saved_); }
    FlagsOf(const FlagsOf&) = delete;
    FlagsOf& operator=(const FlagsOf&) = delete;

  private:
    CastlingRights saved_;
};

}  // namespace

namespace matchRules {

MatchPosition startingPosition() {
    FenPosition start = ::startingPosition();
    MatchPosition position;
    position.board = start.board;
    position.team = start.team;
    position.castling = start.castling;
    position.previousMove = start.previousMove;
    return position;
}

std::vector<int> legalTargets(const MatchPosition& position, int square) {
    std::vector<int> targets;
    if (square < 0 || square >= 64) return targets;
    FlagsOf flags(position.castling);
    MoveSet* moves =
        getSimpleLegaMoves(&position.board, position.team, &position.previousMove, square);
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
    FlagsOf flags(position.castling);
    if (!legalMoveBetween(&position.board, position.team, &position.previousMove, from, to, move))
        return false;
    move->promotion =
        isPromotionMove(move->piece, move->toRow) && promotion != QUEEN ? promotion : 0;
    return true;
}

bool hasLegalMove(const MatchPosition& position) {
    FlagsOf flags(position.castling);
    MoveSet* moves = getLegalMoves(&position.board, position.team, &position.previousMove, 1);
    const bool any = moves->count > 0;
    destroyMoveSet(moves);
    return any;
}

MatchPosition after(const MatchPosition& position, const Move& move) {
    FlagsOf flags(position.castling);
    MatchPosition next = position;
    executeMove(&next.board, &move, &position.previousMove);
    next.castling = saveCastlingRights();
    next.previousMove = move;
    next.previousMove.score = 0;
    next.team = opponentOf(position.team);
    return next;
}

bool sideToMoveInCheck(const MatchPosition& position) {
    return kingInCheck(&position.board, static_cast<int8_t>(position.team));
}

PlayedPosition firstPlayed(const MatchPosition& position) {
    return PlayedPosition{
        positionKeyOf(&position.board, position.team, position.castling, &position.previousMove),
        0};
}

PlayedPosition playedAfter(const PlayedPosition& last, const MatchPosition& before,
                           const MatchPosition& after, const Move& move) {
    return playedPositionAfter(last, &before.board, &after.board, after.team, after.castling,
                               &move);
}

GameStatus status(const MatchPosition& position, const std::vector<PlayedPosition>& played) {
    FlagsOf flags(position.castling);
    return gameStatus(&position.board, position.team, &position.previousMove, played);
}

uint64_t generatorState() {
    unsigned short probe[3] = {0, 0, 0};
    unsigned short* old = seed48(probe);
    unsigned short state[3] = {old[0], old[1], old[2]};
    seed48(state);
    return static_cast<uint64_t>(state[0]) | static_cast<uint64_t>(state[1]) << 16 |
           static_cast<uint64_t>(state[2]) << 32;
}

void setGeneratorState(uint64_t value) {
    unsigned short state[3] = {static_cast<unsigned short>(value & 0xffff),
                               static_cast<unsigned short>(value >> 16 & 0xffff),
                               static_cast<unsigned short>(value >> 32 & 0xffff)};
    seed48(state);
}

bool fixedDepthMove(const MatchPosition& position, int level, Move* move) {
    FlagsOf flags(position.castling);
    const int depth = searchDepthUsed(searchDepthOfLevel(level), &position.board);
    Move* best = bestMove(&position.board, position.team, &position.previousMove, depth, level);
    if (best == nullptr) return false;
    *move = *best;
    destroyMove(best);
    return true;
}

DeepRoot deepRootOf(const MatchPosition& position, const std::vector<PlayedPosition>& played) {
    DeepRoot root;
    root.board = position.board;
    root.team = position.team;
    root.castling = position.castling;
    root.previousMove = position.previousMove;
    if (!played.empty()) {
        // The newest played position is the root; those since the last capture or pawn move
        // can come back.
        int earlier = static_cast<int>(played.size()) - 1;
        int quiet = played.back().quietPlies;
        root.quietHalfMoves = quiet;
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
