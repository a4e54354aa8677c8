/*
 * Applies one move to a board with all that follows from it: the rook of a castling, the pawn
 * taken en passant, the promoted piece and the castling rights lost. The executeMove that takes a
 * CastlingRights does the work on what it is passed. playMove wraps it for a whole Position and
 * reports what changed, while the shorter executeMove runs it on four process-wide flags. En
 * passant is recognised from the previous move, so moves must be applied in game order.
 */
#include "rules/execute.h"

#include "rules/castling.h"

// True means the right is gone. Playing a move can set a flag but never clears one, even if king
// and rook return to their squares.
bool team1KingSideCastlingLost = false;
bool team1QueenSideCastlingLost = false;
bool team2KingSideCastlingLost = false;
bool team2QueenSideCastlingLost = false;

namespace {

void loseBothCastlings(CastlingRights* rights, bool team2) {
    if (team2) {
        rights->team2KingSideLost = true;
        rights->team2QueenSideLost = true;
    } else {
        rights->team1KingSideLost = true;
        rights->team1QueenSideLost = true;
    }
}

// The flag that belongs to a rook's corner square, or null for any other square.
bool* cornerFlag(CastlingRights* rights, int row, int column) {
    using namespace castlingSquares;
    int index = row * 8 + column;
    // The index alone could mislead: row 1 with column -1 also gives 7, a square of row 0.
    if (!onBoard(row, column)) return nullptr;
    if (index == rookFrom(false, false)) return &rights->team1QueenSideLost;
    if (index == rookFrom(false, true)) return &rights->team1KingSideLost;
    if (index == rookFrom(true, false)) return &rights->team2QueenSideLost;
    if (index == rookFrom(true, true)) return &rights->team2KingSideLost;
    return nullptr;
}

void castle(Board* board, CastlingRights* rights, const Move* move) {
    using namespace castlingSquares;
    bool team2 = isTeam_2(move->piece);
    // For a castling, toRow holds a mark and not a row. Anything but KING_SIDE_MARK is taken as
    // the queen side, and the squares come from the tables, not from the move.
    bool kingSide = move->toRow == KING_SIDE_MARK;
    board->squares[kingFrom(team2)] = 0;
    board->squares[rookFrom(team2, kingSide)] = 0;
    board->squares[kingTo(team2, kingSide)] = pieceCodeOf(team2, KING);
    board->squares[rookTo(team2, kingSide)] = team2 ? ROOK + TEAM_2_OFFSET : ROOK;
    loseBothCastlings(rights, team2);
}

// The previous move was the enemy pawn's double step beside this pawn, onto this move's column.
bool passedPawnBeside(const Move* move, const Move* previous, int8_t enemyPawn, int pawnRow) {
    return previous->piece == enemyPawn && previous->fromCol == previous->toCol &&
           previous->toRow == pawnRow &&
           (previous->toCol == move->fromCol - 1 || previous->toCol == move->fromCol + 1) &&
           move->toCol == previous->toCol;
}

// The square of the pawn this move takes en passant, else -1.
int passedPawnTaken(const Move* move, const Move* previous, int8_t piece) {
    // A pawn takes only diagonally, so a move within its column is never en passant.
    if (move->fromCol == move->toCol) return -1;
    if (piece == PAWN && move->fromRow == 4 && move->toRow == 5 &&
        passedPawnBeside(move, previous, PAWN + TEAM_2_OFFSET, 4)) {
        // A pawn going from row 4, column 3 to row 5, column 4 lands on square 44, but the pawn it
        // takes stands on 4 * 8 + 4 = 36.
        return 4 * 8 + previous->toCol;
    }
    if (piece == PAWN + TEAM_2_OFFSET && move->fromRow == 3 && move->toRow == 2 &&
        passedPawnBeside(move, previous, PAWN, 3)) {
        return 3 * 8 + previous->toCol;
    }
    return -1;
}

void keepBooks(Board* board, CastlingRights* rights, const Move* move, const Move* previous,
               int8_t piece) {
    if (piece == KING) {
        loseBothCastlings(rights, false);
    } else if (piece == KING + TEAM_2_OFFSET) {
        loseBothCastlings(rights, true);
    } else if (piece == ROOK || piece == ROOK + TEAM_2_OFFSET) {
        // Only a rook leaving a corner costs a right, and only that corner's; a rook that starts
        // elsewhere gets null.
        if (bool* flag = cornerFlag(rights, move->fromRow, move->fromCol)) *flag = true;
    } else {
        int passed = passedPawnTaken(move, previous, piece);
        // The taken pawn is not on the target square, so placing the moving pawn would not remove
        // it.
        if (passed >= 0) board->squares[passed] = 0;
    }
    // Whatever lands on a corner took or replaced its rook: that castling is gone for good.
    if (bool* flag = cornerFlag(rights, move->toRow, move->toCol)) *flag = true;
}

}  // namespace

// Checks no chess rule beyond the squares being on the board, so the caller has to pass a legal
// move.
void executeMove(Board* board, CastlingRights* rights, const Move* move, const Move* previousMove) {
    // Read before the board changes: the start square is emptied below, and the promotion test
    // still needs to know that a pawn moved.
    int8_t piece = getPieceAt(board, move->fromRow, move->fromCol);
    if (isCastlingMove(move)) {
        castle(board, rights, move);
    } else {
        // An ordinary move must stay on the board; anything else would write outside it.
        if (piece < 0 || getPieceAt(board, move->toRow, move->toCol) < 0) return;
        // Reached only after the check above, so a refused move leaves both board and rights as
        // they were.
        keepBooks(board, rights, move, previousMove, piece);
        setPieceAt(board, move->fromRow, move->fromCol, 0);
        setPieceAt(board, move->toRow, move->toCol, piece);
    }
    if (isPromotionMove(piece, move->toRow)) {
        // The pawn already stands on the last row here and is replaced by the chosen kind in its
        // own team's code.
        int8_t teamOffset = piece == PAWN ? 0 : TEAM_2_OFFSET;
        setPieceAt(board, move->toRow, move->toCol, teamOffset + promotionKind(move));
    }
}

MoveOutcome playMove(Position* position, const Move& move) {
    using namespace castlingSquares;
    bool team2 = position->team != TEAM_1;
    bool castling = isCastlingMove(&move);
    // A refused move returns early, so neither the side to move nor previousMove changes.
    if (!castling && (!onBoard(move.fromRow, move.fromCol) || !onBoard(move.toRow, move.toCol))) {
        return MoveOutcome{-1, -1, -1, 0, -1, -1, -1, 0};
    }
    MoveSquares squares = moveSquaresOf(move, team2);
    // Filled in before executeMove runs, because afterwards the moved and captured pieces can no
    // longer be read from their old squares.
    MoveOutcome outcome{
        position->board.squares[squares.from], squares.from, squares.to, 0, -1, -1, -1, 0};
    if (castling) {
        bool kingSide = move.toRow == KING_SIDE_MARK;
        outcome.rookFrom = rookFrom(team2, kingSide);
        outcome.rookTo = rookTo(team2, kingSide);
    } else {
        int passed = passedPawnTaken(&move, &position->previousMove, outcome.moved);
        // En passant is the one case where the captured piece is not on the target square; a quiet
        // move ends up with -1.
        outcome.capturedSquare = passed >= 0 ? passed : squares.to;
        outcome.captured = position->board.squares[outcome.capturedSquare];
        if (outcome.captured == 0) outcome.capturedSquare = -1;
        if (isPromotionMove(outcome.moved, move.toRow)) outcome.promotion = promotionKind(&move);
    }
    executeMove(&position->board, &position->castling, &move, &position->previousMove);
    // Must follow executeMove, which still needs the opponent's last move to recognise en passant.
    position->previousMove = move;
    position->team = opponentOf(position->team);
    return outcome;
}

void resetCastlingRights() { restoreCastlingRights(CastlingRights{false, false, false, false}); }

CastlingRights saveCastlingRights() {
    return CastlingRights{team1KingSideCastlingLost, team1QueenSideCastlingLost,
                          team2KingSideCastlingLost, team2QueenSideCastlingLost};
}

void restoreCastlingRights(const CastlingRights& rights) {
    team1KingSideCastlingLost = rights.team1KingSideLost;
    team1QueenSideCastlingLost = rights.team1QueenSideLost;
    team2KingSideCastlingLost = rights.team2KingSideLost;
    team2QueenSideCastlingLost = rights.team2QueenSideLost;
}

// Loads the flags, plays the move on a copy and writes them back. The flags are plain bools
// without a lock, so calls must not overlap on several threads; the form with its own
// CastlingRights has no such limit as long as each thread uses its own data.
void executeMove(Board* board, const Move* move, const Move* previousMove) {
    CastlingRights rights = saveCastlingRights();
    executeMove(board, &rights, move, previousMove);
    restoreCastlingRights(rights);
}
