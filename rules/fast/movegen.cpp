/*
 * Lists the moves of the side to move from square sets, plays them on copies of the position and
 * tells which were legal. generateCandidates may list moves that leave the own king attacked; the
 * caller applies one with applyForScoring or applyMove and passes the resulting sets to
 * isLegalAfter. Entry 0 of a team's byKind holds all its pieces and must change with the entry of
 * the kind, while occupied is rebuilt after each move. A full position also keeps piece codes by
 * square, which applyMove updates in step.
 */
#include "rules/fast/movegen.h"

#include <cassert>

#include "rules/castling.h"

namespace {

void push(FastMoveList* list, int from, int to, FastMoveType type, int kind, int captured) {
    // The list has a fixed size and the assert vanishes when NDEBUG is defined, so the capacity
    // must cover the longest list.
    assert(list->count < FAST_MOVE_CAPACITY);
    FastMove& move = list->moves[list->count++];
    move.from = static_cast<uint8_t>(from);
    move.to = static_cast<uint8_t>(to);
    move.type = type;
    move.kind = static_cast<uint8_t>(kind);
    move.captured = static_cast<uint8_t>(captured);
    move.order = 0;
}

int capturedKindAt(const FastPosition& position, int square) {
    int8_t code = position.squares[square];
    return code == 0 ? 0 : kindOfCode(code);
}

void pushTargets(const FastPosition& position, FastMoveList* list, int from, int kind,
                 Bitboard targets) {
    // Subtracting 1 and masking clears the lowest set bit, so each target is visited once, from
    // low to high index.
    for (; targets; targets &= targets - 1) {
        int to = lowestSquare(targets);
        push(list, from, to, ORDINARY_MOVE, kind, capturedKindAt(position, to));
    }
}

// Pawn moves shifted by `delta` squares (from = to - delta).
void pushPawnTargets(const FastPosition& position, FastMoveList* list, Bitboard targets, int delta,
                     FastMoveType type) {
    for (; targets; targets &= targets - 1) {
        int to = lowestSquare(targets);
        // delta is negative for pawns moving down: a target of 40 with delta -8 comes from 48. A
        // step onto the last row is listed once, without a promotion kind, which applyMove
        // receives separately.
        push(list, to - delta, to, type, PAWN, capturedKindAt(position, to));
    }
}

void generatePawnMoves(const FastPosition& position, FastMoveList* list) {
    const PieceSets& s = position.sets;
    int side = position.side;
    Bitboard pawns = s.byKind[side][PAWN];
    if (pawns == 0) return;
    Bitboard empty = ~s.occupied;
    Bitboard enemies = s.byKind[1 - side][0];
    if (side == FAST_TEAM_1) {
        Bitboard singles = (pawns << 8) & empty;
        pushPawnTargets(position, list, singles, 8, ORDINARY_MOVE);
        pushPawnTargets(position, list, (pawns << 9) & NOT_COLUMN_0 & enemies, 9, ORDINARY_MOVE);
        pushPawnTargets(position, list, (pawns << 7) & NOT_COLUMN_7 & enemies, 7, ORDINARY_MOVE);
        // A single step that ended on row 2 began on row 1, so the pawn has not moved and the
        // square in between is already known to be empty. A pawn on 12 gives 20, then 28, and 28 -
        // 16 leads back to 12.
        pushPawnTargets(position, list, ((singles & rowMask(2)) << 8) & empty, 16, DOUBLE_STEP);
    } else {
        Bitboard singles = (pawns >> 8) & empty;
        pushPawnTargets(position, list, singles, -8, ORDINARY_MOVE);
        pushPawnTargets(position, list, (pawns >> 7) & NOT_COLUMN_0 & enemies, -7, ORDINARY_MOVE);
        pushPawnTargets(position, list, (pawns >> 9) & NOT_COLUMN_7 & enemies, -9, ORDINARY_MOVE);
        pushPawnTargets(position, list, ((singles & rowMask(5)) >> 8) & empty, -16, DOUBLE_STEP);
    }
    // A negative column means there is nothing to take en passant. With column 3 and Team 1 to
    // move, the target is 43 and the capturing pawn stands on 34 or 36.
    if (position.passedColumn >= 0) {
        int column = position.passedColumn;
        int row = side == FAST_TEAM_1 ? 4 : 3;
        int target = (side == FAST_TEAM_1 ? 5 : 2) * 8 + column;
        // Without the edge test, column 0 would look at square 31, at the far end of the row
        // below.
        if (column > 0 && (pawns & squareBit(row * 8 + column - 1))) {
            push(list, row * 8 + column - 1, target, PASSING_CAPTURE, PAWN, PAWN);
        }
        if (column < 7 && (pawns & squareBit(row * 8 + column + 1))) {
            push(list, row * 8 + column + 1, target, PASSING_CAPTURE, PAWN, PAWN);
        }
    }
}

void generateCastling(const FastPosition& position, FastMoveList* list) {
    using namespace castlingSquares;
    int side = position.side;
    int enemy = 1 - side;
    bool team2 = side != FAST_TEAM_1;
    int8_t king = codeOf(side, KING);
    int8_t rook = codeOf(side, ROOK);
    int kingSquare = kingFrom(team2);
    // The king and rook are looked up on the board as well as in the lost-rights bits, so castling
    // is not offered when either is absent from its start square.
    if (position.squares[kingSquare] != king) return;
    uint8_t kingSideBit = team2 ? LOST_TEAM_2_KING_SIDE : LOST_TEAM_1_KING_SIDE;
    uint8_t queenSideBit = team2 ? LOST_TEAM_2_QUEEN_SIDE : LOST_TEAM_1_QUEEN_SIDE;
    const PieceSets& s = position.sets;
    Bitboard kingSideGap = squareBit(rookTo(team2, true)) | squareBit(kingTo(team2, true));
    // On the queen side three squares must be empty. The one that only the rook passes may be
    // attacked, so it is missing from the attack tests below.
    Bitboard queenSideGap = squareBit(rookPasses(team2)) | squareBit(kingTo(team2, false)) |
                            squareBit(rookTo(team2, false));
    bool kingSide = !(position.castlingLost & kingSideBit) &&
                    position.squares[rookFrom(team2, true)] == rook && !(s.occupied & kingSideGap);
    bool queenSide = !(position.castlingLost & queenSideBit) &&
                     position.squares[rookFrom(team2, false)] == rook &&
                     !(s.occupied & queenSideGap);
    // The cheap tests come first; the attack tests run only when at least one castling is
    // otherwise possible.
    if (!kingSide && !queenSide) return;
    if (squareAttacked(s, kingSquare, enemy)) return;
    // The rook's target is the square the king crosses, so it must be unattacked like the king's
    // own target. Since start, crossing and target squares are all tested here, isLegalAfter
    // accepts castlings without another look.
    if (kingSide && !squareAttacked(s, rookTo(team2, true), enemy) &&
        !squareAttacked(s, kingTo(team2, true), enemy)) {
        push(list, kingSquare, kingTo(team2, true), KING_SIDE_CASTLING, KING, 0);
    }
    if (queenSide && !squareAttacked(s, kingTo(team2, false), enemy) &&
        !squareAttacked(s, rookTo(team2, false), enemy)) {
        push(list, kingSquare, kingTo(team2, false), QUEEN_SIDE_CASTLING, KING, 0);
    }
}

// Flipping both bits moves the piece, provided from is set and to is clear in this team's sets; an
// enemy piece on to does not matter, as its bits are in other sets. occupied is left stale for the
// caller to rebuild.
void movePiece(PieceSets* s, int team, int kind, int from, int to) {
    Bitboard change = squareBit(from) | squareBit(to);
    s->byKind[team][kind] ^= change;
    s->byKind[team][0] ^= change;
}

void removePiece(PieceSets* s, int team, int kind, int square) {
    s->byKind[team][kind] &= ~squareBit(square);
    s->byKind[team][0] &= ~squareBit(square);
}

void castleRook(PieceSets* s, int side, const FastMove& move) {
    bool team2 = side != FAST_TEAM_1;
    bool kingSide = move.type == KING_SIDE_CASTLING;
    movePiece(s, side, ROOK, castlingSquares::rookFrom(team2, kingSide),
              castlingSquares::rookTo(team2, kingSide));
}

// The castling that a rook on this corner square still allows.
uint8_t cornerBit(int square) {
    using namespace castlingSquares;
    // The squares serve as case labels, so rookFrom must stay constexpr and its four results
    // distinct.
    switch (square) {
        case rookFrom(false, false):
            return LOST_TEAM_1_QUEEN_SIDE;
        case rookFrom(false, true):
            return LOST_TEAM_1_KING_SIDE;
        case rookFrom(true, false):
            return LOST_TEAM_2_QUEEN_SIDE;
        case rookFrom(true, true):
            return LOST_TEAM_2_KING_SIDE;
        default:
            return 0;
    }
}

}  // namespace

// Looks outwards from the square: a piece attacks it if the same kind of piece placed there would
// reach the attacker.
bool squareAttacked(const PieceSets& s, int square, int attacker) {
    const Bitboard* a = s.byKind[attacker];
    // Pawn captures are not symmetric, so the other team's table is used. A Team 1 pawn on 12
    // attacks 21, and a Team 2 pawn on 21 would capture on 12.
    if (STEPS.pawnCaptures[1 - attacker][square] & a[PAWN]) return true;
    if (STEPS.knight[square] & a[KNIGHT]) return true;
    if (STEPS.king[square] & a[KING]) return true;
    Bitboard diagonal = a[BISHOP] | a[QUEEN];
    // Rays are computed only when the attacker has a piece that moves along them.
    if (diagonal && (diagonalAttacks(square, s.occupied) & diagonal)) return true;
    Bitboard straight = a[ROOK] | a[QUEEN];
    return straight && (straightAttacks(square, s.occupied) & straight);
}

bool sideInCheck(const PieceSets& s, int side) {
    Bitboard king = s.byKind[side][KING];
    // A side without a king counts as not in check, and the test keeps highestSquare from getting
    // an empty set.
    return king && squareAttacked(s, highestSquare(king), 1 - side);
}

void generateCandidates(const FastPosition& position, FastMoveList* list) {
    // Resetting the count lets the caller reuse one list; old entries beyond the new count stay in
    // memory and must not be read.
    list->count = 0;
    const PieceSets& s = position.sets;
    int side = position.side;
    Bitboard own = s.byKind[side][0];
    // Slider and step sets include the first piece met, so own pieces are removed here while enemy
    // pieces remain as captures.
    Bitboard notOwn = ~own;
    generatePawnMoves(position, list);
    for (Bitboard set = s.byKind[side][KNIGHT]; set; set &= set - 1) {
        int from = lowestSquare(set);
        pushTargets(position, list, from, KNIGHT, STEPS.knight[from] & notOwn);
    }
    for (Bitboard set = s.byKind[side][BISHOP]; set; set &= set - 1) {
        int from = lowestSquare(set);
        pushTargets(position, list, from, BISHOP, diagonalAttacks(from, s.occupied) & notOwn);
    }
    for (Bitboard set = s.byKind[side][ROOK]; set; set &= set - 1) {
        int from = lowestSquare(set);
        pushTargets(position, list, from, ROOK, straightAttacks(from, s.occupied) & notOwn);
    }
    for (Bitboard set = s.byKind[side][QUEEN]; set; set &= set - 1) {
        int from = lowestSquare(set);
        Bitboard targets =
            (straightAttacks(from, s.occupied) | diagonalAttacks(from, s.occupied)) & notOwn;
        pushTargets(position, list, from, QUEEN, targets);
    }
    for (Bitboard set = s.byKind[side][KING]; set; set &= set - 1) {
        int from = lowestSquare(set);
        pushTargets(position, list, from, KING, STEPS.king[from] & notOwn);
    }
    generateCastling(position, list);
}

// Produces only the square sets: rights, side to move and piece codes are not carried over, and a
// pawn reaching the last row stays a pawn. That is enough for isLegalAfter, but playing on from
// the position needs applyMove.
void applyForScoring(const FastPosition& position, const FastMove& move, PieceSets* after) {
    *after = position.sets;
    int side = position.side;
    int enemy = 1 - side;
    movePiece(after, side, move.kind, move.from, move.to);
    // This case must come before the plain capture, because a passing capture also has captured
    // set while its target square is empty. The taken pawn is on the mover's row and the target's
    // column: from 36 to 43 gives 32 + 3 = 35.
    if (move.type == PASSING_CAPTURE) {
        removePiece(after, enemy, PAWN, (move.from & ~7) | (move.to & 7));
    } else if (move.captured) {
        removePiece(after, enemy, move.captured, move.to);
    } else if (move.type == KING_SIDE_CASTLING || move.type == QUEEN_SIDE_CASTLING) {
        castleRook(after, side, move);
    }
    after->occupied = after->byKind[0][0] | after->byKind[1][0];
}

// promotion is a piece kind without a team offset and is read only when a pawn reaches its last
// row. The source position is copied first, so it remains available for trying other moves.
void applyMove(const FastPosition& position, const FastMove& move, FastPosition* after,
               int promotion) {
    *after = position;
    int side = position.side;
    int enemy = 1 - side;
    PieceSets* s = &after->sets;
    int8_t* squares = after->squares;
    int8_t piece = squares[move.from];
    if (move.type == KING_SIDE_CASTLING || move.type == QUEEN_SIDE_CASTLING) {
        bool team2 = side != FAST_TEAM_1;
        bool kingSide = move.type == KING_SIDE_CASTLING;
        movePiece(s, side, KING, move.from, move.to);
        castleRook(s, side, move);
        squares[move.from] = 0;
        squares[move.to] = piece;
        squares[castlingSquares::rookFrom(team2, kingSide)] = 0;
        squares[castlingSquares::rookTo(team2, kingSide)] = codeOf(side, ROOK);
        after->castlingLost |= side == FAST_TEAM_1
                                   ? (LOST_TEAM_1_KING_SIDE | LOST_TEAM_1_QUEEN_SIDE)
                                   : (LOST_TEAM_2_KING_SIDE | LOST_TEAM_2_QUEEN_SIDE);
    } else {
        if (move.kind == KING) {
            after->castlingLost |= side == FAST_TEAM_1
                                       ? (LOST_TEAM_1_KING_SIDE | LOST_TEAM_1_QUEEN_SIDE)
                                       : (LOST_TEAM_2_KING_SIDE | LOST_TEAM_2_QUEEN_SIDE);
        } else if (move.kind == ROOK) {
            // A rook leaving a square that is not a corner adds 0 and keeps the rights as they
            // are.
            after->castlingLost |= cornerBit(move.from);
        }
        // Whatever lands on a corner ends the castling tied to it, which covers the capture of a
        // rook that has not moved.
        after->castlingLost |= cornerBit(move.to);
        if (move.type == PASSING_CAPTURE) {
            int passed = (move.from & ~7) | (move.to & 7);
            removePiece(s, enemy, PAWN, passed);
            squares[passed] = 0;
        } else if (move.captured) {
            removePiece(s, enemy, move.captured, move.to);
        }
        movePiece(s, side, move.kind, move.from, move.to);
        squares[move.from] = 0;
        squares[move.to] = piece;
        bool lastRow = side == FAST_TEAM_1 ? move.to >= 56 : move.to < 8;
        if (move.kind == PAWN && lastRow) {
            // Only the kind sets change: the square still belongs to the same team, so entry 0 is
            // already right after movePiece.
            s->byKind[side][PAWN] ^= squareBit(move.to);
            s->byKind[side][promotion] ^= squareBit(move.to);
            squares[move.to] = codeOf(side, promotion);
        }
    }
    s->occupied = s->byKind[0][0] | s->byKind[1][0];
    after->side = static_cast<uint8_t>(enemy);
    // passedColumnFor gets the sets as they stand after the move, so this must follow the updates
    // above. Any move other than a double step clears the column, because the right to take en
    // passant lasts one move.
    after->passedColumn = move.type == DOUBLE_STEP ? passedColumnFor(*s, enemy, move.to & 7) : -1;
}

bool isLegalAfter(const PieceSets& after, int side, const FastMove& move) {
    if (move.type == KING_SIDE_CASTLING || move.type == QUEEN_SIDE_CASTLING) return true;
    // A king move needs just its target tested, with the king already gone from its old square in
    // after, so a slider's line through that square is open. Other moves look up the king, as they
    // may uncover an attack on it.
    if (move.kind == KING) return !squareAttacked(after, move.to, 1 - side);
    return !sideInCheck(after, side);
}

Move toMove(const FastMove& move, int side) {
    Move m{};
    m.piece = codeOf(side, move.kind);
    m.score = 0;
    if (move.type == KING_SIDE_CASTLING || move.type == QUEEN_SIDE_CASTLING) {
        int8_t mark = move.type == KING_SIDE_CASTLING ? KING_SIDE_MARK : QUEEN_SIDE_MARK;
        // A castling is written with marks in place of coordinates, the form in which executeMove
        // recognises it and reads the side from toRow; the king's real squares are not passed on.
        m.fromRow = m.fromCol = CASTLING_FROM_MARK;
        m.toRow = m.toCol = mark;
    } else {
        m.fromRow = static_cast<int8_t>(move.from / 8);
        m.fromCol = static_cast<int8_t>(move.from % 8);
        m.toRow = static_cast<int8_t>(move.to / 8);
        m.toCol = static_cast<int8_t>(move.to % 8);
    }
    return m;
}
