/*
 * Changes a board in place for one move and records in four process-wide flags which castlings are
 * lost. executeMove sends a castling to castle; for other moves keepBooks updates the flags and
 * clears a pawn taken en passant before the piece itself is moved, and promotion comes last. Moves
 * set flags but do not clear them, so code that tries a move and takes it back must restore the
 * saved flags as well as the board.
 */
#include "rules/execute.h"

#include "rules/castling.h"

bool team1KingSideCastlingLost = false;
bool team1QueenSideCastlingLost = false;
bool team2KingSideCastlingLost = false;
bool team2QueenSideCastlingLost = false;

namespace {

void loseBothCastlings(bool team2) {
    if (team2) {
        team2KingSideCastlingLost = true;
        team2QueenSideCastlingLost = true;
    } else {
        team1KingSideCastlingLost = true;
        team1QueenSideCastlingLost = true;
    }
}

// The flag that belongs to a rook's corner square, or null for any other square.
bool* cornerFlag(int row, int column) {
    using namespace castlingSquares;
    int index = row * 8 + column;
    // The index alone cannot tell an off-board square from a corner: row 1, column -1 also gives
    // 7.
    if (!onBoard(row, column)) return nullptr;
    if (index == rookFrom(false, false)) return &team1QueenSideCastlingLost;
    if (index == rookFrom(false, true)) return &team1KingSideCastlingLost;
    if (index == rookFrom(true, false)) return &team2QueenSideCastlingLost;
    if (index == rookFrom(true, true)) return &team2KingSideCastlingLost;
    return nullptr;
}

void castle(Board* board, const Move* move) {
    using namespace castlingSquares;
    // The team comes from move->piece because a castling carries marks instead of board
    // coordinates; its toRow names the side.
    bool team2 = isTeam_2(move->piece);
    bool kingSide = move->toRow == KING_SIDE_MARK;
    board->squares[kingFrom(team2)] = 0;
    board->squares[rookFrom(team2, kingSide)] = 0;
    board->squares[kingTo(team2, kingSide)] = pieceCodeOf(team2, KING);
    board->squares[rookTo(team2, kingSide)] = team2 ? ROOK + TEAM_2_OFFSET : ROOK;
    loseBothCastlings(team2);
}

// The previous move was the enemy pawn's double step beside this pawn, onto this move's column.
bool passedPawnBeside(const Move* move, const Move* previous, int8_t enemyPawn, int pawnRow) {
    // For example, a Team 2 pawn has just stopped on row 4, column 3, and a Team 1 pawn on row 4,
    // column 4 moves to column 3. previous is dereferenced here, so it must not be null for a
    // diagonal pawn step from row 4 to 5 or from 3 to 2.
    return previous->piece == enemyPawn && previous->fromCol == previous->toCol &&
           previous->toRow == pawnRow &&
           (previous->toCol == move->fromCol - 1 || previous->toCol == move->fromCol + 1) &&
           move->toCol == previous->toCol;
}

void keepBooks(Board* board, const Move* move, const Move* previous, int8_t piece) {
    if (piece == KING) {
        loseBothCastlings(false);
    } else if (piece == KING + TEAM_2_OFFSET) {
        loseBothCastlings(true);
    } else if (piece == ROOK || piece == ROOK + TEAM_2_OFFSET) {
        // A rook that starts anywhere but on a corner gets null and changes no right.
        if (bool* flag = cornerFlag(move->fromRow, move->fromCol)) *flag = true;
    } else if (piece == PAWN) {
        if (move->fromRow == 4 && move->toRow == 5 && move->fromCol != move->toCol &&
            passedPawnBeside(move, previous, PAWN + TEAM_2_OFFSET, 4)) {
            // The taken pawn stands beside the start square, not on the target, so writing the
            // moving pawn to its target would leave it on the board.
            setPieceAt(board, 4, previous->toCol, 0);
        }
    } else if (piece == PAWN + TEAM_2_OFFSET) {
        if (move->fromRow == 3 && move->toRow == 2 && move->fromCol != move->toCol &&
            passedPawnBeside(move, previous, PAWN, 3)) {
            setPieceAt(board, 3, previous->toCol, 0);
        }
    }
    // Whatever lands on a corner took or replaced its rook: that castling is gone for good.
    if (bool* flag = cornerFlag(move->toRow, move->toCol)) *flag = true;
}

}  // namespace

void resetCastlingRights() {
    team1KingSideCastlingLost = false;
    team1QueenSideCastlingLost = false;
    team2KingSideCastlingLost = false;
    team2QueenSideCastlingLost = false;
}

CastlingRights saveCastlingRights() {
    // The values go in by position, so their order must match the fields of CastlingRights; a swap
    // would compile and mix up the rights.
    return CastlingRights{team1KingSideCastlingLost, team1QueenSideCastlingLost,
                          team2KingSideCastlingLost, team2QueenSideCastlingLost};
}

void restoreCastlingRights(const CastlingRights& rights) {
    team1KingSideCastlingLost = rights.team1KingSideLost;
    team1QueenSideCastlingLost = rights.team1QueenSideLost;
    team2KingSideCastlingLost = rights.team2KingSideLost;
    team2QueenSideCastlingLost = rights.team2QueenSideLost;
}

void executeMove(Board* board, const Move* move, const Move* previousMove) {
    // The piece is read before any square changes, since the start square is cleared before the
    // target is written and promotion still needs the code afterwards.
    int8_t piece = getPieceAt(board, move->fromRow, move->fromCol);
    if (isCastlingMove(move)) {
        castle(board, move);
    } else {
        // An ordinary move must stay on the board; anything else would write outside it.
        if (piece < 0 || getPieceAt(board, move->toRow, move->toCol) < 0) return;
        keepBooks(board, move, previousMove, piece);
        setPieceAt(board, move->fromRow, move->fromCol, 0);
        setPieceAt(board, move->toRow, move->toCol, piece);
    }
    if (isPromotionMove(piece, move->toRow)) {
        int8_t teamOffset = piece == PAWN ? 0 : TEAM_2_OFFSET;
        // This replaces the pawn just placed on the target; promotionKind gives a kind without a
        // team, so the offset is added.
        setPieceAt(board, move->toRow, move->toCol, teamOffset + promotionKind(move));
    }
}
