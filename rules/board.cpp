/*
 * Stores positions as raw piece codes and keeps moves and move lists on the heap. addMove
 * allocates each move and leaves it to the list, so destroyMoveSet frees the moves as well. A list
 * from subMoveSet borrows its pointers and has to go through destroyMoveSetShallow, or the same
 * moves would be deleted twice.
 */
#include "rules/board.h"

#include <cstring>

namespace {

// Row 0 comes first, so Team 1 is at the top. The kings are at indices 4 and 60, the squares that
// castlingSquares::kingFrom gives.
const int8_t START_POSITION[64] = {
    2,  3,  4,  5,  6,  4,  3,  2,   //
    1,  1,  1,  1,  1,  1,  1,  1,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    21, 21, 21, 21, 21, 21, 21, 21,  //
    22, 23, 24, 25, 26, 24, 23, 22,  //
};

const char* const SQUARE_NAMES[64] = {
    "A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1",  //
    "A2", "B2", "C2", "D2", "E2", "F2", "G2", "H2",  //
    "A3", "B3", "C3", "D3", "E3", "F3", "G3", "H3",  //
    "A4", "B4", "C4", "D4", "E4", "F4", "G4", "H4",  //
    "A5", "B5", "C5", "D5", "E5", "F5", "G5", "H5",  //
    "A6", "B6", "C6", "D6", "E6", "F6", "G6", "H6",  //
    "A7", "B7", "C7", "D7", "E7", "F7", "G7", "H7",  //
    "A8", "B8", "C8", "D8", "E8", "F8", "G8", "H8",  //
};

const char* const INVALID_LOCATION = "INVALID LOCATION";

const int32_t FIRST_CAPACITY = 100;

}  // namespace

Board* buildNewBoard() {
    Board* board = new Board;
    std::memcpy(board->squares, START_POSITION, sizeof START_POSITION);
    return board;
}

void destroyBoard(Board* board) { delete board; }

void cloneBoard(const Board* source, Board* destination) {
    std::memcpy(destination->squares, source->squares, sizeof source->squares);
}

// The caller must pass a square on the board, as nothing is checked before the write.
void setPieceAt(Board* board, int row, int column, int8_t code) {
    board->squares[row * 8 + column] = code;
}

int8_t getPieceAt(const Board* board, int row, int column) {
    // -1 keeps a square off the board distinct from an empty one, which is 0.
    if (!onBoard(row, column)) return -1;
    return board->squares[row * 8 + column];
}

int8_t getPieceAt(const Board* board, int index) {
    if (index < 0 || index >= 64) return -1;
    return board->squares[index];
}

int totalPieces(const Board* board) {
    int total = 0;
    for (int8_t code : board->squares) {
        if (code != 0) ++total;
    }
    return total;
}

bool isTeam_1(int8_t code) { return code != 0 && code <= 20; }

bool isTeam_2(int8_t code) { return code > 20; }

// The four coordinates hold EMPTY_MOVE_MARK, so a fresh move names no square and isCastlingMove
// rejects it.
Move* newMove() { return new Move{0, -1, -1, -1, -1, 0}; }

Move* cloneMove(const Move* move) { return new Move(*move); }

void destroyMove(Move* move) { delete move; }

int8_t promotionKind(const Move* move) {
    int8_t kind = move->promotion;
    return kind == ROOK || kind == KNIGHT || kind == BISHOP ? kind : static_cast<int8_t>(QUEEN);
}

bool isPromotionMove(int8_t piece, int toRow) {
    return (piece == PAWN && toRow == 7) || (piece == PAWN + TEAM_2_OFFSET && toRow == 0);
}

bool isCastlingMove(const Move* move) {
    return move->fromRow == CASTLING_FROM_MARK &&
           (move->toRow == KING_SIDE_MARK || move->toRow == QUEEN_SIDE_MARK);
}

MoveSet* newMoveSet() { return new MoveSet{FIRST_CAPACITY, 0, new Move*[FIRST_CAPACITY]}; }

void addMove(MoveSet* set, int8_t piece, int fromRow, int fromCol, int toRow, int toCol,
             int32_t score) {
    if (set->count >= set->capacity) {
        // A shared set made of zero moves has no room to double.
        int32_t capacity = set->capacity > 0 ? set->capacity * 2 : FIRST_CAPACITY;
        // Only the pointers move to the larger array, so a Move obtained earlier from getMove
        // stays valid. The 101st move takes a new list from 100 places to 200.
        Move** items = new Move*[capacity];
        for (int32_t i = 0; i < set->count; ++i) items[i] = set->items[i];
        delete[] set->items;
        set->items = items;
        set->capacity = capacity;
    }
    // promotion is not listed and keeps its default 0, which promotionKind turns into a queen.
    set->items[set->count++] = new Move{piece,
                                        static_cast<int8_t>(fromRow),
                                        static_cast<int8_t>(fromCol),
                                        static_cast<int8_t>(toRow),
                                        static_cast<int8_t>(toCol),
                                        score};
}

// The index must be in 0..count - 1, and the returned move still belongs to its owner.
Move* getMove(const MoveSet* set, int i) { return set->items[i]; }

MoveSet* subMoveSet(const MoveSet* set, int start, int n) {
    // start + n must not exceed the source's count, and the moves must outlive the new set.
    MoveSet* sub = new MoveSet{n, n, new Move*[n]};
    for (int j = 0; j < n; ++j) sub->items[j] = set->items[start + j];
    return sub;
}

void destroyMoveSet(MoveSet* set) {
    // The moves go first, because the shallow release frees the array that leads to them.
    for (int32_t i = 0; i < set->count; ++i) delete set->items[i];
    destroyMoveSetShallow(set);
}

void destroyMoveSetShallow(MoveSet* set) {
    delete[] set->items;
    delete set;
}

const char* positionString(int row, int column) {
    if (!onBoard(row, column)) return INVALID_LOCATION;
    return SQUARE_NAMES[row * 8 + column];
}

const char* positionString(int index) {
    if (index < 0 || index >= 64) return INVALID_LOCATION;
    return SQUARE_NAMES[index];
}
