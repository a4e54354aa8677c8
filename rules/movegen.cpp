/*
 * Generates legal moves by trying candidates on a scratch copy of the board and keeping those that
 * leave the mover's king unattacked. An entry function sets up a Generator, whose pieceMoves picks
 * the rules for the piece on a square; those rules write the candidate into scratch and pass the
 * verdict to keepIf. keepIf adds the move to a set or, when one move is sought, only notes that it
 * came up. Castlings differ: their squares are tested before scratch is changed. The functions
 * taking a bare board read the castling rights from the process-wide flags.
 */
#include "rules/movegen.h"

#include <initializer_list>

#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/evaluate.h"
#include "rules/execute.h"

namespace {

struct Step {
    int row;
    int column;
};

// The order of the entries in these tables sets the order of the generated moves, so reordering
// them changes the result sequence.
const Step KNIGHT_STEPS[8] = {{2, 1},  {2, -1},  {1, 2},  {1, -2},
                              {-2, 1}, {-2, -1}, {-1, 2}, {-1, -2}};
const Step ROOK_RAYS[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
const Step BISHOP_RAYS[4] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
const Step QUEEN_RAYS[8] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
const Step KING_STEPS[8] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};

// One generator run: the position, the mover, and where candidates are tried and kept.
struct Generator {
    // Borrowed, like previousMove: both must outlive the run, and neither is written to.
    const Board* board;
    int8_t team;  // 0 or 20
    const Move* previousMove;
    CastlingRights castling;
    int level;
    bool scored;  // false: every move scores 1 and nothing is evaluated
    // Holds the candidate being tried. Each rule copies the board into it first, so nothing
    // carries over from one piece to the next.
    Board scratch;
    // Null when a single move is sought. Otherwise the set is made in makeGenerator and handed to
    // the caller, and the generator does not free it.
    MoveSet* moves;
    int onlyTo = -1;  // a square index: only moves onto it are tried (castlings always)
    // Looking for this one move: nothing is kept, found tells whether it is legal.
    const Move* sought = nullptr;
    bool found = false;

    // The highest index is 7 * 8 + 7 = 63, so onlyTo = 64 matches no square, while a negative
    // onlyTo lets every square through.
    bool wanted(int toRow, int toCol) const { return onlyTo < 0 || toRow * 8 + toCol == onlyTo; }

    bool mine() const { return team == 0; }

    // Has no range check: the row and column must be known to be on the board before the call.
    int8_t at(int row, int column) const { return board->squares[row * 8 + column]; }

    // For Team 2, "not Team 2" would also be true of an empty square, so code 0 is excluded
    // separately.
    bool isEnemy(int8_t code) const {
        return mine() ? isTeam_2(code) : (code != 0 && !isTeam_2(code));
    }

    // The scratch board holds the position after the candidate; keep it if it passes.
    void keepIf(bool legal, int8_t piece, int fromRow, int fromCol, int toRow, int toCol) {
        if (!legal) return;
        // Has to return before addMove, because moves is null in this mode. The promotion field
        // takes no part in the comparison.
        if (sought != nullptr) {
            found = found || (sought->piece == piece && sought->fromRow == fromRow &&
                              sought->fromCol == fromCol && sought->toRow == toRow &&
                              sought->toCol == toCol);
            return;
        }
        // The score is taken from scratch, so scratch must hold the finished position when keepIf
        // is called.
        int32_t score = scored ? evaluateBoard(&scratch, level) : 1;
        addMove(moves, piece, fromRow, fromCol, toRow, toCol, score);
    }

    // Writing the piece onto the target square also removes whatever it captures. Testing the king
    // afterwards covers pinned pieces and unanswered checks alike. wanted() comes first so that an
    // unwanted square costs no board copy.
    void tryOrdinary(int8_t piece, int fromRow, int fromCol, int toRow, int toCol) {
        if (!wanted(toRow, toCol)) return;
        cloneBoard(board, &scratch);
        setPieceAt(&scratch, fromRow, fromCol, 0);
        setPieceAt(&scratch, toRow, toCol, piece);
        keepIf(!kingInCheck(&scratch, team), piece, fromRow, fromCol, toRow, toCol);
    }

    // Tries the single step, the captures on c + 1 and c - 1, the double step and en passant, in
    // that order. A pawn reaching the last row gives one candidate that still carries the pawn's
    // code; no promotion piece is chosen here.
    void pawnMoves(int8_t piece, int r, int c) {
        int f = mine() ? 1 : -1;
        int startRow = mine() ? 1 : 6;
        if (onBoard(r + f, c) && at(r + f, c) == 0) tryOrdinary(piece, r, c, r + f, c);
        if (onBoard(r + f, c + 1) && isEnemy(at(r + f, c + 1))) {
            tryOrdinary(piece, r, c, r + f, c + 1);
        }
        if (onBoard(r + f, c - 1) && isEnemy(at(r + f, c - 1))) {
            tryOrdinary(piece, r, c, r + f, c - 1);
        }
        // Needs no onBoard test: from row 1 the squares read are on rows 2 and 3, from row 6 on
        // rows 5 and 4.
        if (r == startRow && at(r + f, c) == 0 && at(r + 2 * f, c) == 0) {
            tryOrdinary(piece, r, c, r + 2 * f, c);
        }
        enPassant(piece, r, c, f);
    }

    // For a Team 1 pawn on (4, 4) and a previous move of an enemy pawn from (6, 3) to (4, 3),
    // passedCol is 3: both pawns leave row 4 and the mover lands on (5, 3). The empty previous
    // move has piece 0 and fails the first test.
    void enPassant(int8_t piece, int r, int c, int f) {
        int passingRow = mine() ? 4 : 3;
        int8_t enemyPawn = mine() ? PAWN + TEAM_2_OFFSET : PAWN;
        int enemyStartRow = mine() ? 6 : 1;
        const Move* p = previousMove;
        if (r != passingRow || p->piece != enemyPawn || p->fromRow != enemyStartRow ||
            p->toRow != r) {
            return;
        }
        int passedCol;
        if (p->toCol == c - 1) {
            passedCol = c - 1;
        } else if (p->toCol == c + 1) {
            passedCol = c + 1;
        } else {
            return;
        }
        if (!wanted(r + f, passedCol)) return;
        cloneBoard(board, &scratch);
        setPieceAt(&scratch, r, c, 0);
        // The captured pawn stands beside the mover, not on the landing square, so tryOrdinary
        // would leave it on the board. Both pawns must be gone before the king is tested, as their
        // leaving can open the row.
        setPieceAt(&scratch, r, passedCol, 0);
        setPieceAt(&scratch, r + f, passedCol, piece);
        keepIf(!kingInCheck(&scratch, team), piece, r, c, r + f, passedCol);
    }

    void knightMoves(int8_t piece, int r, int c) {
        for (Step s : KNIGHT_STEPS) {
            int tr = r + s.row, tc = c + s.column;
            if (!onBoard(tr, tc)) continue;
            int8_t target = at(tr, tc);
            if (target == 0 || isEnemy(target)) tryOrdinary(piece, r, c, tr, tc);
        }
    }

    // One copy serves a whole ray: the piece walks forward over the empty squares.
    // Whether the ray from (r, c) along step can reach the one wanted square (any ray when every
    // square is wanted).
    bool rayReaches(int r, int c, Step step) const {
        if (onlyTo < 0) return true;
        // From (0, 0), square 24 gives dr = 3 and dc = 0 and passes only for step (1, 0); square
        // 10 gives dr = 1 and dc = 2 and fails for every ray. The value 64 can look aligned, here
        // with dr = 8, but wanted() then refuses each square of the walk.
        int dr = onlyTo / 8 - r, dc = onlyTo % 8 - c;
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        bool aligned = dr == 0 || dc == 0 || dr == dc || dr == -dc;
        return aligned && (dr != 0 || dc != 0) && sign(dr) == step.row && sign(dc) == step.column;
    }

    void rayMoves(int8_t piece, int r, int c, const Step* rays, int rayCount) {
        for (int i = 0; i < rayCount; ++i) {
            if (!rayReaches(r, c, rays[i])) continue;
            cloneBoard(board, &scratch);
            setPieceAt(&scratch, r, c, 0);
            int tr = r + rays[i].row, tc = c + rays[i].column;
            while (onBoard(tr, tc)) {
                int8_t target = at(tr, tc);
                // Blockers are read from the real board, since scratch changes during the walk. An
                // own piece stops the ray before its square; an enemy piece stops it after the
                // capture has been tried.
                if (target != 0 && !isEnemy(target)) break;
                if (wanted(tr, tc)) {
                    setPieceAt(&scratch, tr, tc, piece);
                    keepIf(!kingInCheck(&scratch, team), piece, r, c, tr, tc);
                }
                if (target != 0) break;
                // Lifts the piece again, or it would stand on two squares at the next step.
                // Writing 0 restores the square, because a capture has already left the loop.
                setPieceAt(&scratch, tr, tc, 0);
                tr += rays[i].row;
                tc += rays[i].column;
            }
        }
    }

    void kingMoves(int8_t piece, int r, int c) {
        for (Step s : KING_STEPS) {
            int tr = r + s.row, tc = c + s.column;
            if (!onBoard(tr, tc)) continue;
            int8_t target = at(tr, tc);
            if (target != 0 && !isEnemy(target)) continue;
            if (!wanted(tr, tc)) continue;
            cloneBoard(board, &scratch);
            setPieceAt(&scratch, r, c, 0);
            setPieceAt(&scratch, tr, tc, piece);
            // The king is the piece that moved, so its new square is tested directly. Its old
            // square was cleared first, or the king could screen the new square from a ray coming
            // from behind it.
            keepIf(pieceSafe(&scratch, tr, tc), piece, r, c, tr, tc);
        }
        // Castlings ignore onlyTo, so a run limited to one square can still return them and
        // moveBetween has to filter. When an ordinary move is sought they could not match, so they
        // are skipped.
        if (sought == nullptr || sought->fromRow == CASTLING_FROM_MARK) castlings();
    }

    // Both castlings are tested on a copy of the current position, king side first.
    void castlings() {
        using namespace castlingSquares;
        bool team2 = !mine();
        int8_t king = mine() ? KING : KING + TEAM_2_OFFSET;
        int8_t rook = mine() ? ROOK : ROOK + TEAM_2_OFFSET;
        bool kingSideLost = mine() ? castling.team1KingSideLost : castling.team2KingSideLost;
        bool queenSideLost = mine() ? castling.team1QueenSideLost : castling.team2QueenSideLost;
        // The flags alone do not show that king and rook stand on their squares: parseFen accepts
        // castling letters without looking at the board. The rook is looked up for each side
        // below.
        if (board->squares[kingFrom(team2)] != king) return;
        cloneBoard(board, &scratch);
        // No castling out of check.
        if (!pieceSafe(&scratch, kingFrom(team2) / 8, kingFrom(team2) % 8)) return;

        for (bool kingSide : {true, false}) {
            if (kingSide ? kingSideLost : queenSideLost) continue;
            if (board->squares[rookFrom(team2, kingSide)] != rook) continue;
            // The square next to the rook only has to be empty: the king never crosses it.
            if (!kingSide && board->squares[rookPasses(team2)] != 0) continue;
            // The king crosses the rook's new square and lands beside it.
            int crossed = rookTo(team2, kingSide), landing = kingTo(team2, kingSide);
            if (!spaceSafe(&scratch, team, crossed / 8, crossed % 8) ||
                !spaceSafe(&scratch, team, landing / 8, landing % 8)) {
                continue;
            }
            // Written only after the tests for this side, which need the position as it is before
            // castling.
            scratch.squares[kingFrom(team2)] = 0;
            scratch.squares[rookFrom(team2, kingSide)] = 0;
            scratch.squares[kingTo(team2, kingSide)] = king;
            scratch.squares[rookTo(team2, kingSide)] = rook;
            int8_t mark = kingSide ? KING_SIDE_MARK : QUEEN_SIDE_MARK;
            // The verdict is true because the landing square was tested above. The marks fill both
            // row and column, and soughtMoveLegal expects this same form.
            keepIf(true, king, CASTLING_FROM_MARK, CASTLING_FROM_MARK, mark, mark);
            // Takes this castling back, so that the queen side is tested on the current position.
            cloneBoard(board, &scratch);
        }
    }

    void pieceMoves(int index) {
        int8_t piece = board->squares[index];
        // One range check refuses both empty squares and the other side's pieces. In a Team 2 run
        // an empty square gives 0 - 20 = -20, below PAWN; in a Team 1 run a Team 2 code lies above
        // KING.
        int8_t kind = mine() ? piece : piece - TEAM_2_OFFSET;
        if (kind < PAWN || kind > KING) return;
        int r = index / 8, c = index % 8;
        switch (kind) {
            case PAWN:
                pawnMoves(piece, r, c);
                break;
            case ROOK:
                rayMoves(piece, r, c, ROOK_RAYS, 4);
                break;
            case KNIGHT:
                knightMoves(piece, r, c);
                break;
            case BISHOP:
                rayMoves(piece, r, c, BISHOP_RAYS, 4);
                break;
            case QUEEN:
                rayMoves(piece, r, c, QUEEN_RAYS, 8);
                break;
            case KING:
                kingMoves(piece, r, c);
                break;
        }
    }
};

Generator makeGenerator(const Board* board, int team, const Move* previousMove,
                        const CastlingRights& castling, int level, bool scored) {
    // Any nonzero team becomes TEAM_2_OFFSET. The values follow the order of Generator's members,
    // here and in soughtMoveLegal, so moving a member means changing both.
    return Generator{board,        static_cast<int8_t>(team == 0 ? 0 : TEAM_2_OFFSET),
                     previousMove, castling,
                     level,        scored,
                     Board{},      newMoveSet()};
}

MoveSet* allLegalMoves(const Board* board, int team, const Move* previousMove,
                       const CastlingRights& castling, int level) {
    Generator generator = makeGenerator(board, team, previousMove, castling, level, true);
    for (int index = 0; index < 64; ++index) generator.pieceMoves(index);
    return generator.moves;
}

MoveSet* squareLegalMoves(const Board* board, int team, const Move* previousMove,
                          const CastlingRights& castling, int squareIndex) {
    Generator generator = makeGenerator(board, team, previousMove, castling, 0, false);
    // A square off the board gives an empty set, which the caller still has to destroy.
    if (squareIndex >= 0 && squareIndex < 64) generator.pieceMoves(squareIndex);
    return generator.moves;
}

MoveSet* squareLegalMovesTo(const Board* board, int team, const Move* previousMove,
                            const CastlingRights& castling, int from, int to) {
    Generator generator = makeGenerator(board, team, previousMove, castling, 0, false);
    // An invalid target becomes 64, which matches no square. Passing on a negative value would
    // instead mean every square.
    generator.onlyTo = to >= 0 && to < 64 ? to : 64;
    if (from >= 0 && from < 64) generator.pieceMoves(from);
    return generator.moves;
}

bool soughtMoveLegal(const Position& position, const Move& move) {
    using namespace castlingSquares;
    bool castling = move.fromRow == CASTLING_FROM_MARK;
    // A castling carries marks instead of a row and column, so its origin is taken from the king's
    // starting square.
    int from = castling ? kingFrom(position.team != 0) : move.fromRow * 8 + move.fromCol;
    if (from < 0 || from > 63 || position.board.squares[from] != move.piece) return false;
    Generator generator{&position.board,
                        static_cast<int8_t>(position.team == 0 ? 0 : TEAM_2_OFFSET),
                        &position.previousMove,
                        position.castling,
                        0,
                        false,
                        Board{},
                        nullptr};
    // A castling is tried with the king's moves onto no square.
    generator.onlyTo = castling ? 64 : move.toRow * 8 + move.toCol;
    // If the target index came out negative, every square would be wanted, but keepIf still
    // compares row and column, so such a move is not found.
    generator.sought = &move;
    generator.pieceMoves(from);
    return generator.found;
}

bool moveBetween(const Board* board, int team, const Move* previousMove,
                 const CastlingRights& castling, int from, int to, Move* move) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return false;
    MoveSet* moves = squareLegalMovesTo(board, team, previousMove, castling, from, to);
    bool found = false;
    for (int i = 0; i < moves->count && !found; ++i) {
        const Move* m = getMove(moves, i);
        // The set can also hold castlings that end elsewhere. moveSquaresOf turns their marks into
        // real squares, so a castling matches only when the king lands on `to`.
        if (castlingSquares::moveSquaresOf(*m, isTeam_2(m->piece)).to == to) {
            *move = *m;
            found = true;
        }
    }
    // The match was copied into move above, so destroying the set does not affect it. Without a
    // match, move is left unchanged.
    destroyMoveSet(moves);
    return found;
}

}  // namespace

MoveSet* legalMoves(const Position& position, int level) {
    return allLegalMoves(&position.board, position.team, &position.previousMove, position.castling,
                         level);
}

MoveSet* legalMovesOfSquare(const Position& position, int squareIndex) {
    return squareLegalMoves(&position.board, position.team, &position.previousMove,
                            position.castling, squareIndex);
}

MoveSet* legalMovesOfSquareTo(const Position& position, int from, int to) {
    return squareLegalMovesTo(&position.board, position.team, &position.previousMove,
                              position.castling, from, to);
}

bool isLegalMove(const Position& position, const Move& move) {
    return soughtMoveLegal(position, move);
}

bool legalMoveBetween(const Position& position, int from, int to, Move* move) {
    return moveBetween(&position.board, position.team, &position.previousMove, position.castling,
                       from, to, move);
}

// The flags are read once, at the call, and the whole run uses that copy.
MoveSet* getLegalMoves(const Board* board, int team, const Move* previousMove, int level) {
    return allLegalMoves(board, team, previousMove, saveCastlingRights(), level);
}

MoveSet* getSimpleLegaMoves(const Board* board, int team, const Move* previousMove,
                            int squareIndex) {
    return squareLegalMoves(board, team, previousMove, saveCastlingRights(), squareIndex);
}

bool legalMoveBetween(const Board* board, int team, const Move* previousMove, int from, int to,
                      Move* move) {
    return moveBetween(board, team, previousMove, saveCastlingRights(), from, to, move);
}
