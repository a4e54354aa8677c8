// Small builders shared by the chess-core tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "rules/board.h"
#include "rules/execute.h"
#include "rules/fen.h"
#include "tests/support/positions.h"
#include "tests/support/squares.h"

struct Placed {
    int row;
    int column;
    int8_t code;
};

// Value-initialised, so squares the list does not name hold zero rather than garbage.
inline Board boardWith(std::initializer_list<Placed> pieces) {
    Board board{};
    for (const Placed& p : pieces) setPieceAt(&board, p.row, p.column, p.code);
    return board;
}

using testsupport::fromFen;
using testsupport::sq;

// Brace initialisation rejects narrowing from int, hence the casts; arguments must fit in int8_t.
inline Move moveOf(int piece, int fromRow, int fromCol, int toRow, int toCol) {
    return Move{static_cast<int8_t>(piece),   static_cast<int8_t>(fromRow),
                static_cast<int8_t>(fromCol), static_cast<int8_t>(toRow),
                static_cast<int8_t>(toCol),   0};
}

// Stands for the previous move when none has been played. The coordinates of -1 lie off the board,
// so they match no square, and the static object keeps its address valid for the whole run.
inline const Move& emptyMove() {
    static const Move empty{0, -1, -1, -1, -1, 0};
    return empty;
}

// "B1C3", or "O-O" / "O-O-O" for castling.
inline std::string moveName(const Move* move) {
    // A castling move keeps a side mark in toRow instead of a row, so it must be handled before
    // positionString sees it.
    if (isCastlingMove(move)) return move->toRow == KING_SIDE_MARK ? "O-O" : "O-O-O";
    return std::string(positionString(move->fromRow, move->fromCol)) +
           positionString(move->toRow, move->toCol);
}

// Space-separated names of the set's moves, in order; releases the set.
inline std::string takeMoveNames(MoveSet* moves) {
    std::string names;
    for (int i = 0; i < moves->count; ++i) {
        if (i > 0) names += ' ';
        names += moveName(getMove(moves, i));
    }
    destroyMoveSet(moves);
    return names;
}

// The flags record what is lost, so four false values mean that all castlings are allowed.
inline bool sameRights(const CastlingRights& a, const CastlingRights& b) {
    return a.team1KingSideLost == b.team1KingSideLost &&
           a.team1QueenSideLost == b.team1QueenSideLost &&
           a.team2KingSideLost == b.team2KingSideLost &&
           a.team2QueenSideLost == b.team2QueenSideLost;
}

// Every test starts, and leaves, with all castlings allowed.
class RulesTest : public ::testing::Test {
  protected:
    // The rights outlive a test, so they are also reset afterwards for suites that do not use this
    // fixture.
    void SetUp() override { resetCastlingRights(); }
    void TearDown() override { resetCastlingRights(); }
};
