// How a game ends without a winner by the rules of chess, and the positions that decide it.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/board.h"
#include "rules/execute.h"
#include "rules/position.h"

// What makes two positions the same for the repetition rule: the pieces on their squares, the
// side to move, the castling rights and whether an en-passant capture can be made.
struct PositionKey {
    int8_t squares[64];
    int8_t team;           // side to move, TEAM_1 or TEAM_2
    uint8_t castlingLost;  // one bit per castling-rights flag
    int8_t passedColumn;   // column of the pawn the side to move can take en passant, else -1
};

bool operator==(const PositionKey& a, const PositionKey& b);

PositionKey positionKeyOf(const Position& position);
// The key of board with team to move; previousMove is the move that led to it.
PositionKey positionKeyOf(const Board* board, int team, const CastlingRights& rights,
                          const Move* previousMove);

// A position of a game and the half-moves in a row before it without a pawn move or a capture.
struct PlayedPosition {
    PositionKey key;
    int quietPlies;
};

// True for a move of movedPiece onto a square that held capturedPiece (0 empty, -1 for the
// markers of a castling) that starts the fifty-move count again: a pawn move or a capture.
bool resetsFiftyMoveCount(int8_t movedPiece, int8_t capturedPiece);

// The played position after move, played on before (the board before the move) with team to
// move next, the castling rights after it, and last the position before the move.
PlayedPosition playedPositionAfter(const PlayedPosition& last, const Board* before,
                                   const Board* after, int nextTeam, const CastlingRights& rights,
                                   const Move* move);

// The same from the positions before and after move (the one played on before).
PlayedPosition playedPositionAfter(const PlayedPosition& last, const Position& before,
                                   const Position& after, const Move& move);

// The newest position (the last one) has stood on the board three times.
bool isThreefoldRepetition(const std::vector<PlayedPosition>& positions);
// 100 half-moves in a row without a pawn move or a capture.
bool isFiftyMoveDraw(const PlayedPosition& position);
// Neither side can mate: king against king, king and one bishop or knight against king, or
// kings with bishops that all stand on squares of one colour.
bool isInsufficientMaterial(const Board* board);
// False when team has a bare king or a king and one bishop or knight: such a side cannot mate,
// and its opponent's flag fall is a draw.
bool hasMatingMaterial(const Board* board, int team);

enum class GameStatus { PLAYING, CHECKMATE, STALEMATE, REPETITION, FIFTY_MOVE, INSUFFICIENT };

// "playing", "checkmate", "stalemate", "repetition", "fifty-move", "insufficient".
const char* statusName(GameStatus status);

// How the game stands at position after the positions played (oldest first, the last one the
// current position). Mate and stalemate come before the draws.
GameStatus gameStatus(const Position& position, const std::vector<PlayedPosition>& positions);
// The same with team to move on board, with the process-wide castling-rights flags.
GameStatus gameStatus(const Board* board, int team, const Move* previousMove,
                      const std::vector<PlayedPosition>& positions);
