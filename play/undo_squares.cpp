/*
 * Works out the earlier contents of the squares from the record alone, without looking at a board.
 * A record that fails isWellFormedRecord gives false, 0 or an empty list. Castling is ruled out
 * before rows, columns or the moved piece are used, because its coordinates are markers.
 */
#include "play/undo_squares.h"

#include "play/castling_squares.h"

namespace undoSquares {

namespace {

bool isPawn(int8_t code) { return code == PAWN || code == PAWN + TEAM_2_OFFSET; }

int8_t passedPawnOf(int8_t capturingPawn) {
    return capturingPawn == PAWN ? static_cast<int8_t>(PAWN + TEAM_2_OFFSET)
                                 : static_cast<int8_t>(PAWN);
}

}  // namespace

bool isEnPassantRecord(const MoveUndo& record) {
    // A pawn changes column only by capturing, so a column change with no captured code means the
    // victim stood beside it.
    return isWellFormedRecord(record) && !isCastlingRecord(record) && isPawn(record.movedPiece) &&
           record.fromCol != record.toCol && record.capturedPiece == 0;
}

int8_t capturedPieceOf(const MoveUndo& record) {
    if (!isWellFormedRecord(record) || isCastlingRecord(record)) return 0;
    if (isEnPassantRecord(record)) return passedPawnOf(record.movedPiece);
    return record.capturedPiece;
}

std::vector<SquareBefore> squaresBefore(const MoveUndo& record, bool team2Moved) {
    if (!isWellFormedRecord(record)) return {};
    if (isCastlingRecord(record)) {
        bool kingSide = record.toRow == KING_SIDE_MARK;
        int8_t offset = team2Moved ? TEAM_2_OFFSET : 0;
        return {
            {castlingSquares::kingTo(team2Moved, kingSide), 0},
            {castlingSquares::rookTo(team2Moved, kingSide), 0},
            {castlingSquares::kingFrom(team2Moved), static_cast<int8_t>(KING + offset)},
            {castlingSquares::rookFrom(team2Moved, kingSide), static_cast<int8_t>(ROOK + offset)}};
    }
    std::vector<SquareBefore> squares = {{record.fromRow * 8 + record.fromCol, record.movedPiece},
                                         {record.toRow * 8 + record.toCol, record.capturedPiece}};
    if (isEnPassantRecord(record)) {
        // The passed pawn shares the mover's starting row and destination column: from row 4,
        // column 4 to row 5, column 3 it returns to 4 * 8 + 3 = 35.
        squares.push_back({record.fromRow * 8 + record.toCol, passedPawnOf(record.movedPiece)});
    }
    return squares;
}

}  // namespace undoSquares
