#include "server/replay_rules.h"

#include "rules/castling.h"
#include "rules/deep/levels.h"
#include "rules/deep/search.h"
#include "rules/execute.h"
#include "rules/random.h"
#include "rules/san.h"
#include "rules/search.h"

namespace server {

namespace {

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
    position_.board = *start;
    destroyBoard(start);
    positions_ = {PlayedPosition{positionKeyOf(position_), 0}};
}

std::optional<Move> ReplayedGame::legalMove(const std::string& text, bool humanWhite) const {
    Move move{};
    if (!fromCoordinates(position_, humanWhite ? text : flipRanks(text), &move))
        return std::nullopt;
    return move;
}

std::vector<Move> ReplayedGame::legalMoves() const { return legalMovesOf(position_); }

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
    Rand48 random = rand48At(generatorState);
    int depth = searchDepthUsed(searchDepthOfLevel(level), &position_.board);
    Move move{};
    if (!searchBestMove(position_, depth, level, &random, &move)) return std::nullopt;
    return move;
}

std::optional<ReplayedGame::DeepMove> ReplayedGame::deepMove(int level, uint64_t nodes) const {
    DeepRoot root;
    static_cast<Position&>(root) = position_;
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
    DeepResult result = deepBestMove(root, limits);
    if (!result.found) return std::nullopt;
    return DeepMove{result.move, result.nodes};
}

void ReplayedGame::play(const Move& move) {
    Position before = position_;
    playMove(&position_, move);
    positions_.push_back(playedPositionAfter(positions_.back(), &before.board, &position_.board,
                                             position_.team, position_.castling, &move));
    ++ply_;
}

GameStatus ReplayedGame::status() const { return gameStatus(position_, positions_); }

bool ReplayedGame::canMate(int team) const { return hasMatingMaterial(&position_.board, team); }

}  // namespace server
