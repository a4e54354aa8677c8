#include "state/move_undo.h"

namespace {

bool onBoard(int coordinate) { return coordinate >= 0 && coordinate <= 7; }

bool isPieceCode(int code) {
    return (code >= PAWN && code <= KING) ||
           (code >= PAWN + TEAM_2_OFFSET && code <= KING + TEAM_2_OFFSET);
}

int8_t teamCode(int team, int8_t code) {
    return static_cast<int8_t>(team == TEAM_1 ? code : code + TEAM_2_OFFSET);
}

}  // namespace

bool isCastlingRecord(const MoveUndo& record) {
    return record.fromRow == CASTLING_FROM_MARK && record.fromCol == CASTLING_FROM_MARK &&
           (record.toRow == KING_SIDE_MARK || record.toRow == QUEEN_SIDE_MARK) &&
           record.toCol == record.toRow && record.movedPiece == -1 && record.capturedPiece == -1;
}

bool isWellFormedRecord(const MoveUndo& record) {
    if (isCastlingRecord(record)) return true;
    return onBoard(record.fromRow) && onBoard(record.fromCol) && onBoard(record.toRow) &&
           onBoard(record.toCol) && isPieceCode(record.movedPiece) &&
           (record.capturedPiece == 0 || isPieceCode(record.capturedPiece));
}

int teamOfPly(int ply) { return ply % 2 == 0 ? TEAM_1 : TEAM_2; }

Move moveOfRecord(const MoveUndo& record, int team) {
    int8_t piece = isCastlingRecord(record) ? teamCode(team, KING) : record.movedPiece;
    return Move{piece, record.fromRow, record.fromCol, record.toRow, record.toCol, 0};
}

void undoMoveOnBoard(Board* board, const MoveUndo& record, int team) {
    if (!isWellFormedRecord(record)) return;
    if (isCastlingRecord(record)) {
        int backRank = team == TEAM_1 ? 0 : 7;
        bool kingSide = record.toRow == KING_SIDE_MARK;
        setPieceAt(board, backRank, kingSide ? 6 : 2, 0);
        setPieceAt(board, backRank, kingSide ? 5 : 3, 0);
        setPieceAt(board, backRank, 4, teamCode(team, KING));
        setPieceAt(board, backRank, kingSide ? 7 : 0, teamCode(team, ROOK));
        return;
    }
    setPieceAt(board, record.fromRow, record.fromCol, record.movedPiece);
    setPieceAt(board, record.toRow, record.toCol, record.capturedPiece);
    // A pawn that moved diagonally onto an empty square took the passed pawn beside it.
    bool pawn = record.movedPiece == PAWN || record.movedPiece == PAWN + TEAM_2_OFFSET;
    if (pawn && record.fromCol != record.toCol && record.capturedPiece == 0) {
        int8_t passedPawn = record.movedPiece == PAWN ? PAWN + TEAM_2_OFFSET : PAWN;
        setPieceAt(board, record.fromRow, record.toCol, passedPawn);
    }
}
