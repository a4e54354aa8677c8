/*
 * Decides whether a game is over and why, from a position and the list of positions played.
 * playedPositionAfter extends that list one move at a time, pairing the key of the new position
 * with the running count of quiet half-moves, and gameStatus judges repetition and the fifty-move
 * rule from it. The list must hold one entry per half-move without gaps, because the repetition
 * test steps back through it by index. Legal moves are generated both to tell mate and stalemate
 * and to settle the en-passant part of a key.
 */
#include "rules/draws.h"

#include <cstring>

#include "rules/attacks.h"
#include "rules/movegen.h"

namespace {

// Counted in half-moves: fifty moves by each side make 100.
constexpr int kFiftyMovePlies = 100;

// A set bit is a right already lost, so 0 means all four remain. Team 1 without both castlings and
// Team 2 without the king side give 1 + 2 + 4 = 7.
uint8_t packRights(const CastlingRights& rights) {
    return static_cast<uint8_t>(
        (rights.team1KingSideLost ? 1 : 0) | (rights.team1QueenSideLost ? 2 : 0) |
        (rights.team2KingSideLost ? 4 : 0) | (rights.team2QueenSideLost ? 8 : 0));
}

// The column of the pawn that just stepped two rows, when team has a legal capture of it.
int8_t passedColumnOf(const Position& position) {
    const Board* board = &position.board;
    int team = position.team;
    const Move& p = position.previousMove;
    bool team1 = team == TEAM_1;
    int8_t enemyPawn = team1 ? PAWN + TEAM_2_OFFSET : PAWN;
    int enemyStart = team1 ? 6 : 1;
    int passingRow = team1 ? 4 : 3;
    // With Team 1 to move, the enemy pawn must have gone from row 6 to row 4 in one column,
    // skipping row 5, which is where the capture lands. After any other move there is nothing to
    // take en passant.
    if (p.piece != enemyPawn || p.fromRow != enemyStart || p.toRow != passingRow ||
        p.fromCol != p.toCol) {
        return -1;
    }
    int targetRow = team1 ? 5 : 2;
    int8_t ownPawn = team1 ? PAWN : PAWN + TEAM_2_OFFSET;
    for (int side : {-1, 1}) {
        int column = p.toCol + side;
        // Only a pawn takes en passant; another piece may reach the square as well.
        if (column < 0 || column > 7 || getPieceAt(board, passingRow, column) != ownPawn) continue;
        // Standing beside the passed pawn is not enough: the capture may expose the own king. Such
        // a position has to get -1, or it would not equal the same position when it comes back
        // later.
        MoveSet* moves = legalMovesOfSquare(position, passingRow * 8 + column);
        bool takes = false;
        for (int i = 0; i < moves->count && !takes; ++i) {
            const Move* m = getMove(moves, i);
            takes = m->toRow == targetRow && m->toCol == p.toCol;
        }
        destroyMoveSet(moves);
        if (takes) return p.toCol;
    }
    return -1;
}

// Stops at the first piece that can move, so a full pass over the board is needed only when few or
// no pieces can.
bool hasLegalMove(const Position& position) {
    for (int index = 0; index < 64; ++index) {
        int8_t code = position.board.squares[index];
        if (code == 0 || (position.team == TEAM_1 ? !isTeam_1(code) : !isTeam_2(code))) continue;
        MoveSet* moves = legalMovesOfSquare(position, index);
        bool any = moves->count > 0;
        destroyMoveSet(moves);
        if (any) return true;
    }
    return false;
}

}  // namespace

bool operator==(const PositionKey& a, const PositionKey& b) {
    return a.team == b.team && a.castlingLost == b.castlingLost &&
           a.passedColumn == b.passedColumn && std::memcmp(a.squares, b.squares, 64) == 0;
}

PositionKey positionKeyOf(const Position& position) {
    PositionKey key;
    std::memcpy(key.squares, position.board.squares, 64);
    // Any value other than TEAM_1 is stored as TEAM_2, so equal sides give equal keys.
    key.team = static_cast<int8_t>(position.team == TEAM_1 ? TEAM_1 : TEAM_2);
    key.castlingLost = packRights(position.castling);
    key.passedColumn = passedColumnOf(position);
    return key;
}

PositionKey positionKeyOf(const Board* board, int team, const CastlingRights& rights,
                          const Move* previousMove) {
    Position position{*board, team == TEAM_1 ? TEAM_1 : TEAM_2, rights, *previousMove};
    return positionKeyOf(position);
}

bool resetsFiftyMoveCount(int8_t movedPiece, int8_t capturedPiece) {
    return pieceKind(movedPiece) == PAWN || isPieceCode(capturedPiece);
}

PlayedPosition playedPositionAfter(const PlayedPosition& last, const Board* before,
                                   const Board* after, int nextTeam, const CastlingRights& rights,
                                   const Move* move) {
    int8_t moved = getPieceAt(before, move->fromRow, move->fromCol);
    // A capture en passant lands on an empty square; the pawn resets the count anyway.
    int8_t captured = getPieceAt(before, move->toRow, move->toCol);
    // A promoting pawn still counts as a pawn move, since moved was read from the board before the
    // move.
    int quiet = resetsFiftyMoveCount(moved, captured) ? 0 : last.quietPlies + 1;
    return PlayedPosition{positionKeyOf(after, nextTeam, rights, move), quiet};
}

PlayedPosition playedPositionAfter(const PlayedPosition& last, const Position& before,
                                   const Position& after, const Move& move) {
    return playedPositionAfter(last, &before.board, &after.board, after.team, after.castling,
                               &move);
}

bool isThreefoldRepetition(const std::vector<PlayedPosition>& positions) {
    if (positions.empty()) return false;
    const PlayedPosition& now = positions.back();
    // Positions before the last pawn move or capture can never come back.
    int earliest = static_cast<int>(positions.size()) - 1 - now.quietPlies;
    // The count can reach back further than the list: 5 positions with quietPlies 12 give 5 - 1 -
    // 12 = -8.
    if (earliest < 0) earliest = 0;
    int times = 0;
    // Steps by two because the other side is to move in the entries between. The newest position
    // counts itself: with 12 positions and quietPlies 8, i takes 11, 9, 7, 5 and 3, and pieces
    // shuffled to and fro match at 11, 7 and 3.
    for (int i = static_cast<int>(positions.size()) - 1; i >= earliest; i -= 2) {
        if (positions[i].key == now.key) ++times;
    }
    return times >= 3;
}

bool isFiftyMoveDraw(const PlayedPosition& position) {
    return position.quietPlies >= kFiftyMovePlies;
}

bool isInsufficientMaterial(const Board* board) {
    int minors = 0;
    int knights = 0;
    bool bishopOnColour[2] = {false, false};
    for (int index = 0; index < 64; ++index) {
        int kind = pieceKind(board->squares[index]);
        if (kind == 0 || kind == KING) continue;
        // One such piece on either side settles it; a pawn counts because it can promote.
        if (kind == PAWN || kind == ROOK || kind == QUEEN) return false;
        ++minors;
        if (kind == KNIGHT) {
            ++knights;
        } else {
            // Row plus column is even on one colour and odd on the other: squares 2 (0 + 2) and 61
            // (7 + 5) both give 0, so bishops there share a colour.
            bishopOnColour[(index / 8 + index % 8) % 2] = true;
        }
    }
    if (minors <= 1) return true;
    // From two minor pieces on, a single knight rules the draw out, and bishops alone draw only
    // while one colour is unused, whichever side owns them.
    return knights == 0 && !(bishopOnColour[0] && bishopOnColour[1]);
}

bool hasMatingMaterial(const Board* board, int team) {
    int minors = 0;
    for (int index = 0; index < 64; ++index) {
        int8_t code = board->squares[index];
        if (code == 0 || (team == TEAM_1 ? !isTeam_1(code) : !isTeam_2(code))) continue;
        int kind = pieceKind(code);
        if (kind == PAWN || kind == ROOK || kind == QUEEN) return true;
        if (kind == KNIGHT || kind == BISHOP) ++minors;
    }
    // Two minor pieces are enough whatever their kinds; the colours of bishops are not compared
    // here.
    return minors >= 2;
}

const char* statusName(GameStatus status) {
    switch (status) {
        case GameStatus::CHECKMATE:
            return "checkmate";
        case GameStatus::STALEMATE:
            return "stalemate";
        case GameStatus::REPETITION:
            return "repetition";
        case GameStatus::FIFTY_MOVE:
            return "fifty-move";
        case GameStatus::INSUFFICIENT:
            return "insufficient";
        case GameStatus::PLAYING:
            break;
    }
    return "playing";
}

GameStatus gameStatus(const Position& position, const std::vector<PlayedPosition>& positions) {
    // Comes first because mate ends the game at once: a mating move that is also the 100th quiet
    // half-move wins.
    if (!hasLegalMove(position)) {
        return inCheck(position) ? GameStatus::CHECKMATE : GameStatus::STALEMATE;
    }
    if (isThreefoldRepetition(positions)) return GameStatus::REPETITION;
    // The check for an empty list guards back(), which is undefined on an empty vector.
    if (!positions.empty() && isFiftyMoveDraw(positions.back())) return GameStatus::FIFTY_MOVE;
    if (isInsufficientMaterial(&position.board)) return GameStatus::INSUFFICIENT;
    return GameStatus::PLAYING;
}

GameStatus gameStatus(const Board* board, int team, const Move* previousMove,
                      const std::vector<PlayedPosition>& positions) {
    // The flags are read at this moment, so they must already include the effect of the move that
    // led to board.
    Position position{*board, team, saveCastlingRights(), *previousMove};
    return gameStatus(position, positions);
}
