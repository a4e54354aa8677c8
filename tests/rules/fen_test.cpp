#include "tools/chess_console/fen.h"

#include <cstring>

#include "rules_helpers.h"

TEST(Fen, StartingPositionMatchesTheBuiltBoard) {
    FenPosition p = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Board* start = buildNewBoard();
    EXPECT_EQ(std::memcmp(p.board.squares, start->squares, 64), 0);
    destroyBoard(start);
    EXPECT_EQ(p.team, TEAM_1);
    EXPECT_EQ(p.previousMove.piece, 0);
    EXPECT_EQ(p.previousMove.fromRow, -1);
    EXPECT_EQ(p.previousMove.toCol, -1);
    EXPECT_TRUE(sameRights(p.castling, CastlingRights{false, false, false, false}));

    FenPosition defaults = startingPosition();
    EXPECT_EQ(std::memcmp(defaults.board.squares, p.board.squares, 64), 0);
}

TEST(Fen, CastlingLettersAndTeam) {
    struct Case {
        const char* fen;
        int team;
        CastlingRights lost;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", TEAM_1, {false, false, false, false}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b - -", TEAM_2, {true, true, true, true}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq -", TEAM_1, {false, true, true, false}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b kQ -", TEAM_2, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        EXPECT_EQ(p.team, c.team) << c.fen;
        EXPECT_TRUE(sameRights(p.castling, c.lost)) << c.fen;
    }
}

TEST(Fen, EnPassantSquareBecomesThePreviousDoubleStep) {
    FenPosition white = fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    EXPECT_EQ(white.previousMove.piece, 21);
    EXPECT_EQ(white.previousMove.fromRow, 6);
    EXPECT_EQ(white.previousMove.fromCol, 3);
    EXPECT_EQ(white.previousMove.toRow, 4);
    EXPECT_EQ(white.previousMove.toCol, 3);

    FenPosition black = fromFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3");
    EXPECT_EQ(black.previousMove.piece, 1);
    EXPECT_EQ(black.previousMove.fromRow, 1);
    EXPECT_EQ(black.previousMove.fromCol, 4);
    EXPECT_EQ(black.previousMove.toRow, 3);
    EXPECT_EQ(black.previousMove.toCol, 4);
}

TEST(Fen, MalformedTextIsRefusedAndChangesNothing) {
    const char* bad[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 9",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq -",
        "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq -",
        "rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/0/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkknr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "pnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KKq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i6",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e66",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1",
        "4k3/8/8/8/8/8/8/4K2r b - -",
    };
    for (const char* fen : bad) {
        FenPosition p = startingPosition();
        p.team = 77;
        std::string error;
        EXPECT_FALSE(parseFen(fen, &p, &error)) << fen;
        EXPECT_EQ(error.compare(0, 12, "invalid FEN:"), 0) << fen << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << fen;
        EXPECT_EQ(p.team, 77) << fen;
    }
}
