// Board, move and move-list records shared by the chess core and the game state.
#pragma once

#include <cstdint>

// Piece codes. Team 2 codes are the Team 1 codes plus 20; 0 is an empty square.
enum PieceCode : int8_t {
    EMPTY_SQUARE = 0,
    PAWN = 1,
    ROOK = 2,
    KNIGHT = 3,
    BISHOP = 4,
    QUEEN = 5,
    KING = 6,
    TEAM_2_OFFSET = 20,
};

// Team selectors: 0 picks Team 1, any other value Team 2.
constexpr int TEAM_1 = 0;
constexpr int TEAM_2 = 20;

// The selector of the side a turn flag names (the game state's false: Team 1 to move).
constexpr int teamSelector(bool team2) { return team2 ? TEAM_2 : TEAM_1; }
constexpr int opponentOf(int team) { return team == TEAM_1 ? TEAM_2 : TEAM_1; }

// A row and column inside 0..7.
constexpr bool onBoard(int row, int column) {
    return row >= 0 && row < 8 && column >= 0 && column < 8;
}
// The piece of either team a code stands for: PAWN..KING, or 0 for an empty square and anything
// that is not a piece (the off-board -1, codes 7 to 20, above 26).
constexpr int pieceKind(int code) {
    if (code >= PAWN && code <= KING) return code;
    if (code >= PAWN + TEAM_2_OFFSET && code <= KING + TEAM_2_OFFSET) return code - TEAM_2_OFFSET;
    return 0;
}
constexpr bool isPieceCode(int code) { return pieceKind(code) != 0; }
// The code of a piece of kind PAWN..KING of the side a turn flag names.
constexpr int8_t pieceCodeOf(bool team2, int kind) {
    return static_cast<int8_t>(team2 ? kind + TEAM_2_OFFSET : kind);
}

// Coordinates that mark the special moves.
constexpr int8_t EMPTY_MOVE_MARK = -1;
constexpr int8_t CASTLING_FROM_MARK = -2;
constexpr int8_t KING_SIDE_MARK = -3;
constexpr int8_t QUEEN_SIDE_MARK = -4;

// 64 squares, index row * 8 + column; row 0 is Team 1's back rank.
struct Board {
    int8_t squares[64];
};

struct Move {
    int8_t piece;
    int8_t fromRow;
    int8_t fromCol;
    int8_t toRow;
    int8_t toCol;
    int32_t score;
    // The kind a pawn reaching the last row becomes: ROOK, KNIGHT or BISHOP, else a queen (0 in
    // every move that names none, as the generators' and the search's moves do).
    int8_t promotion = 0;
};

// The kind a promoting pawn becomes under move (QUEEN unless it names a rook, knight or bishop).
int8_t promotionKind(const Move* move);
// True for a pawn move of piece code `piece` onto its last row.
bool isPromotionMove(int8_t piece, int toRow);

// A growable list that owns the moves it points to (except sets made by subMoveSet).
struct MoveSet {
    int32_t capacity;
    int32_t count;
    Move** items;
};

Board* buildNewBoard();
void destroyBoard(Board* board);
void cloneBoard(const Board* source, Board* destination);
void setPieceAt(Board* board, int row, int column, int8_t code);
int8_t getPieceAt(const Board* board, int row, int column);
int8_t getPieceAt(const Board* board, int index);
int totalPieces(const Board* board);
bool isTeam_1(int8_t code);
bool isTeam_2(int8_t code);

Move* newMove();
Move* cloneMove(const Move* move);
void destroyMove(Move* move);
bool isCastlingMove(const Move* move);

MoveSet* newMoveSet();
void addMove(MoveSet* set, int8_t piece, int fromRow, int fromCol, int toRow, int toCol,
             int32_t score);
Move* getMove(const MoveSet* set, int i);
// The new set shares the source's moves; release it with destroyMoveSetShallow.
MoveSet* subMoveSet(const MoveSet* set, int start, int n);
void destroyMoveSet(MoveSet* set);
// Releases the pointer array and the set, leaving the moves to their owner.
void destroyMoveSetShallow(MoveSet* set);

// "A1".."H8", or "INVALID LOCATION" off the board. Constant texts.
const char* positionString(int row, int column);
const char* positionString(int index);
