/*
 * Converts a Board into the square sets the fast search works on, and writes the codes back.
 * fastSearchSupports must accept a board before loadFastPosition takes it, since piece codes index
 * the sets directly and move lists have a fixed size. The loader fills the sets first, because the
 * en passant column is derived from them.
 */
#include "rules/fast/position.h"

#include <cassert>
#include <cstring>

#include "rules/fast/movegen.h"

bool fastSearchSupports(const Board* board) {
    // The most candidates a piece of each kind can have; a pawn counts as the queen it may become.
    const int mostCandidates[7] = {0, 27, 14, 8, 13, 27, 10};
    int kings[2] = {0, 0};
    int candidates[2] = {0, 0};
    for (int8_t code : board->squares) {
        if (code == 0) continue;
        // Has to come before the code serves as an array index below.
        if (!isPieceCode(code)) return false;
        int team = teamOfCode(code);
        if (kindOfCode(code) == KING) ++kings[team];
        // A full army with eight pawns adds up to 8*27 + 2*14 + 2*8 + 2*13 + 27 + 10 = 323, within
        // the 336 slots of a list.
        candidates[team] += mostCandidates[kindOfCode(code)];
    }
    return kings[0] <= 1 && kings[1] <= 1 && candidates[0] <= FAST_MOVE_CAPACITY &&
           candidates[1] <= FAST_MOVE_CAPACITY;
}

uint8_t packCastlingRights(const CastlingRights& rights) {
    return static_cast<uint8_t>((rights.team1KingSideLost ? LOST_TEAM_1_KING_SIDE : 0) |
                                (rights.team1QueenSideLost ? LOST_TEAM_1_QUEEN_SIDE : 0) |
                                (rights.team2KingSideLost ? LOST_TEAM_2_KING_SIDE : 0) |
                                (rights.team2QueenSideLost ? LOST_TEAM_2_QUEEN_SIDE : 0));
}

int8_t passedColumnFor(const PieceSets& sets, int side, int column) {
    // A Team 1 pawn takes from row 4, a Team 2 pawn from row 3.
    int row = side == FAST_TEAM_1 ? 4 : 3;
    Bitboard beside = 0;
    // The edge tests keep the bit from wrapping into another row: for column 0 of row 4, 32 - 1 =
    // 31 would be column 7 of row 3.
    if (column > 0) beside |= squareBit(row * 8 + column - 1);
    if (column < 7) beside |= squareBit(row * 8 + column + 1);
    return (sets.byKind[side][PAWN] & beside) ? static_cast<int8_t>(column)
                                              : static_cast<int8_t>(-1);
}

void loadFastPosition(FastPosition* position, const Board* board, int side, uint8_t castlingLost,
                      const Move* previousMove) {
    assert(fastSearchSupports(board));
    assert(side == FAST_TEAM_1 || side == FAST_TEAM_2);
    // The sets are built up with |=, so they have to start at zero.
    std::memset(position, 0, sizeof *position);
    std::memcpy(position->squares, board->squares, sizeof position->squares);
    for (int square = 0; square < 64; ++square) {
        int8_t code = board->squares[square];
        if (code == 0) continue;
        int team = teamOfCode(code);
        position->sets.byKind[team][kindOfCode(code)] |= squareBit(square);
        position->sets.byKind[team][0] |= squareBit(square);
    }
    position->sets.occupied = position->sets.byKind[0][0] | position->sets.byKind[1][0];
    position->castlingLost = castlingLost;
    position->side = static_cast<uint8_t>(side);
    // The generator offers en passant after any enemy pawn move from its starting row to the row
    // beside the side's pawns.
    int8_t enemyPawn = codeOf(1 - side, PAWN);
    int startRow = side == FAST_TEAM_1 ? 6 : 1;
    int landingRow = side == FAST_TEAM_1 ? 4 : 3;
    position->passedColumn = -1;
    if (previousMove->piece == enemyPawn && previousMove->fromRow == startRow &&
        previousMove->toRow == landingRow && previousMove->toCol >= 0 && previousMove->toCol < 8 &&
        previousMove->fromCol == previousMove->toCol) {
        // With Team 1 to move, a pawn that went from row 6 to row 4 in column 3 gives 3 if a Team
        // 1 pawn stands in column 2 or 4 of row 4, else -1.
        position->passedColumn = passedColumnFor(position->sets, side, previousMove->toCol);
    }
}

void writeBoard(const FastPosition& position, Board* board) {
    std::memcpy(board->squares, position.squares, sizeof board->squares);
}
