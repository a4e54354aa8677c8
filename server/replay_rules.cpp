/*
 * Keeps one Match and translates between it and the record's move texts. Texts count ranks from
 * White's side while the match has Team 1 at the bottom, so legalMove and moveText flip ranks when
 * the person plays black. The computer's moves are found again from the current position and the
 * positions played so far, without advancing the game; play is what moves it on.
 */
#include "server/replay_rules.h"

#include "rules/castling.h"
#include "rules/deep/levels.h"
#include "rules/san.h"
#include "state/computer_player.h"
#include "state/match_rules.h"

namespace server {

namespace {

// '2' becomes '7' and '7' becomes '2', so flipping twice gives the rank back.
char rankFlipped(char rank) { return static_cast<char>('1' + ('8' - rank)); }

// Files and a promotion letter stay: "e7e5" becomes "e2e4". Text under four characters is returned
// as it is, since text[3] may not exist.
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

ReplayedGame::ReplayedGame() = default;

std::optional<Move> ReplayedGame::legalMove(const std::string& text, bool humanWhite) const {
    Move move{};
    if (!fromCoordinates(match_.position(), humanWhite ? text : flipRanks(text), &move))
        return std::nullopt;
    return move;
}

std::vector<Move> ReplayedGame::legalMoves() const { return legalMovesOf(match_.position()); }

std::string ReplayedGame::moveText(const Move& move, bool humanWhite) const {
    // The squares are worked out for the team now to move, so ask for a move's text before playing
    // it.
    castlingSquares::MoveSquares squares =
        castlingSquares::moveSquaresOf(move, teamToMove() != TEAM_1);
    // A square is row * 8 + column: 12 gives column 4 and row 1, so "e2".
    std::string text = {
        static_cast<char>('a' + squares.from % 8), static_cast<char>('1' + squares.from / 8),
        static_cast<char>('a' + squares.to % 8), static_cast<char>('1' + squares.to / 8)};
    if (!isCastlingMove(&move) && isPromotionMove(move.piece, move.toRow)) {
        // Indexed by piece kind, with a blank at 0; kind 5 gives 'q'.
        const char letters[] = " prnbqk";
        text += letters[promotionKind(&move)];
    }
    return humanWhite ? text : flipRanks(text);
}

std::optional<Move> ReplayedGame::fixedDepthMove(int level, uint64_t generatorState) const {
    ComputerChoice choice = ComputerPlayer(level).chooseAgain(
        match_.position(), match_.playedPositions(), generatorState, DeepLimits{});
    if (!choice.found) return std::nullopt;
    return choice.move;
}

std::optional<ReplayedGame::DeepMove> ReplayedGame::deepMove(int level, uint64_t nodes) const {
    DeepLimits limits = deepCountedLimits(level);
    // A forced move is played without a search (0 nodes); a bound of 0 would mean none at all.
    limits.nodes = nodes > 0 ? nodes : 1;
    ComputerChoice choice =
        ComputerPlayer(level).chooseAgain(match_.position(), match_.playedPositions(), 0, limits);
    if (!choice.found) return std::nullopt;
    return DeepMove{choice.move, static_cast<uint64_t>(choice.nodes)};
}

void ReplayedGame::play(const Move& move) {
    // The model takes a move by its squares, a castling as the king's step.
    castlingSquares::MoveSquares squares =
        castlingSquares::moveSquaresOf(move, match_.team2ToMove());
    match_.play(squares.from, squares.to, isCastlingMove(&move) ? 0 : move.promotion);
}

GameStatus ReplayedGame::status() const {
    // The position alone cannot show a repetition, so the positions played go along.
    return matchRules::status(match_.position(), match_.playedPositions());
}

bool ReplayedGame::canMate(int team) const {
    return hasMatingMaterial(&match_.position().board, team);
}

}  // namespace server
