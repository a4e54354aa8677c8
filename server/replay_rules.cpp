#include "server/replay_rules.h"

#include <cstdlib>
#include <mutex>

#include "rules/castling.h"
#include "rules/deep/levels.h"
#include "rules/deep/search.h"
#include "rules/san.h"
#include "rules/search.h"

namespace server {

namespace {

// Guards the process-wide castling flags and the fixed-depth search's generator.
std::mutex rulesLock;

// Runs body with the game's castling rights in the process-wide flags, and keeps what it leaves.
template <typename Body>
auto withCastlingOf(CastlingRights* rights, Body body) {
    std::lock_guard<std::mutex> hold(rulesLock);
    CastlingRights before = saveCastlingRights();
    restoreCastlingRights(*rights);
    auto result = body();
    *rights = saveCastlingRights();
    restoreCastlingRights(before);
    return result;
}

char rankFlipped(char rank) { return static_cast<char>('1' + ('8' - rank)); }

std::string flipRanks(std::string text) {
    if (text.size() >= 4) {
        text[1] = rankFlipped(text[1]);
        text[3] = rankFlipped(text[3]);
    }
    return text;
}

}  // namespace

bool sameMove(const Move& a, const Move& b) {
    return a.piece == b.piece && a.fromRow == b.fromRow && a.fromCol == b.fromCol &&
           a.toRow == b.toRow && a.toCol == b.toCol && promotionKind(&a) == promotionKind(&b);
}

ReplayedGame::ReplayedGame() {
    Board* start = buildNewBoard();
    board_ = *start;
    destroyBoard(start);
    Move* none = newMove();
    previous_ = *none;
    destroyMove(none);
    castling_ = CastlingRights{false, false, false, false};
    positions_ = {PlayedPosition{positionKeyOf(&board_, TEAM_1, castling_, &previous_), 0}};
}

std::optional<Move> ReplayedGame::legalMove(const std::string& text, bool humanWhite) const {
    CastlingRights rights = castling_;
    return withCastlingOf(&rights, [&]() -> std::optional<Move> {
        Move move{};
        std::string named = humanWhite ? text : flipRanks(text);
        if (!fromCoordinates(&board_, teamToMove(), &previous_, named, &move)) return std::nullopt;
        return move;
    });
}

std::vector<Move> ReplayedGame::legalMoves() const {
    CastlingRights rights = castling_;
    return withCastlingOf(&rights,
                          [&]() { return legalMovesOf(&board_, teamToMove(), &previous_); });
}

std::string ReplayedGame::moveText(const Move& move, bool humanWhite) const {
    castlingSquares::MoveSquares squares =
        castlingSquares::moveSquaresOf(move, teamToMove() != TEAM_1);
    std::string text = {
        static_cast<char>('a' + squares.from % 8), static_cast<char>('1' + squares.from / 8),
        static_cast<char>('a' + squares.to % 8), static_cast<char>('1' + squares.to / 8)};
    if (!isCastlingMove(&move) && isPromotionMove(move.piece, move.toRow)) {
        const char letters[] = " prnbqk";
        text += letters[promotionKind(&move)];
    }
    return humanWhite ? text : flipRanks(text);
}

std::optional<Move> ReplayedGame::fixedDepthMove(int level, uint64_t generatorState) const {
    CastlingRights rights = castling_;
    return withCastlingOf(&rights, [&]() -> std::optional<Move> {
        unsigned short state[3] = {static_cast<unsigned short>(generatorState & 0xffff),
                                   static_cast<unsigned short>((generatorState >> 16) & 0xffff),
                                   static_cast<unsigned short>((generatorState >> 32) & 0xffff)};
        seed48(state);
        int depth = searchDepthUsed(searchDepthOfLevel(level), &board_);
        Move* picked = bestMove(&board_, teamToMove(), &previous_, depth, level);
        if (picked == nullptr) return std::nullopt;
        Move move = *picked;
        destroyMove(picked);
        return move;
    });
}

std::optional<ReplayedGame::DeepMove> ReplayedGame::deepMove(int level, uint64_t nodes) const {
    DeepRoot root;
    root.board = board_;
    root.team = teamToMove();
    root.castling = castling_;
    root.previousMove = previous_;
    // As the game builds it: the positions since the last capture or pawn move can come back.
    int earlier = static_cast<int>(positions_.size()) - 1;
    int quiet = positions_.back().quietPlies;
    root.quietHalfMoves = quiet;
    if (quiet > earlier) quiet = earlier;
    for (int i = earlier - quiet; i < earlier; ++i)
        root.earlierKeys.push_back(deepPositionKey(positions_[i].key));
    DeepLimits limits = deepCountedLimits(level);
    // A forced move is played without a search (0 nodes); a bound of 0 would mean none at all.
    limits.nodes = nodes > 0 ? nodes : 1;
    // The deep search reads no process-wide state, so it runs outside the lock.
    DeepResult result = deepBestMove(root, limits);
    if (!result.found) return std::nullopt;
    return DeepMove{result.move, result.nodes};
}

void ReplayedGame::play(const Move& move) {
    Board before = board_;
    withCastlingOf(&castling_, [&]() {
        executeMove(&board_, &move, &previous_);
        return 0;
    });
    positions_.push_back(playedPositionAfter(positions_.back(), &before, &board_,
                                             opponentOf(teamToMove()), castling_, &move));
    previous_ = move;
    ++ply_;
}

GameStatus ReplayedGame::status() const {
    CastlingRights rights = castling_;
    return withCastlingOf(
        &rights, [&]() { return gameStatus(&board_, teamToMove(), &previous_, positions_); });
}

bool ReplayedGame::canMate(int team) const {
    CastlingRights rights = castling_;
    return withCastlingOf(&rights, [&]() { return hasMatingMaterial(&board_, team); });
}

}  // namespace server
