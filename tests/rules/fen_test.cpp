/*
 * Checks the conversion between FEN text and FenPosition in both directions. Fixed texts pin how
 * each field is read, which texts are refused, and that writing gives back the same text. Two
 * random tests go further: one sends every position of whole games through the writer and the
 * reader, the other damages valid texts and plays one move from whatever is still accepted. Those
 * two also call the move generator, which takes castling rights from global flags, so they restore
 * the flags from the position before generating and reset them at the end.
 */
#include "rules/fen.h"

#include <cstring>
#include <optional>

#include "rules/movegen.h"
#include "rules_helpers.h"
#include "tests/support/random_moves.h"

TEST(Fen, StartingPositionMatchesTheBuiltBoard) {
    FenPosition p = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Board* start = buildNewBoard();
    EXPECT_EQ(std::memcmp(p.board.squares, start->squares, 64), 0);
    destroyBoard(start);
    EXPECT_EQ(p.team, TEAM_1);
    // A dash in the en passant field gives an empty previous move, with piece 0 and coordinates of
    // -1.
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
    // The flags say what is lost, in the order K, Q, k, q. So "Kq" keeps the first and the last
    // and reads as false, true, true, false. The letters may come in another order, as "kQ" shows,
    // and the two counters may be left out.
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
    // FEN names the square the pawn passed over, and the reader turns it into the move that
    // crossed it. For d6 that is a team 2 pawn (21) going from row 6 to row 4 on column 3; for e3
    // below it is a team 1 pawn going from row 1 to row 3 on column 4.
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
    // The groups follow the fields: too few or too many fields, wrong ranks or squares, missing or
    // extra kings, a pawn on the last rank, a bad side, bad or repeated castling letters, en
    // passant squares that do not fit the position, and bad counters. In the last text the side
    // that is not to move stands in check.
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
        // No FEN text yields team 77, so finding it again afterwards shows that a refused text did
        // not write to the caller's position.
        p.team = 77;
        std::string error;
        EXPECT_FALSE(parseFen(fen, &p, &error)) << fen;
        // Twelve is the length of the prefix "invalid FEN:". The check after it keeps the message
        // to a single line.
        EXPECT_EQ(error.compare(0, 12, "invalid FEN:"), 0) << fen << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << fen;
        EXPECT_EQ(p.team, 77) << fen;
    }
}

TEST(Fen, WrittenTextReadsBackToTheSameText) {
    // These texts are already in the form the writer uses, with castling letters in KQkq order and
    // both counters present, so the strings can be compared exactly.
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 12 40",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
        "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 99 123456789",
    };
    for (const char* fen : fens) EXPECT_EQ(toFen(fromFen(fen)), fen);
    // Absent counters are written as a fresh game's.
    EXPECT_EQ(toFen(fromFen("4k3/8/8/8/8/8/8/R3K3 w Q -")), "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    EXPECT_EQ(toFen(startingPosition()), fens[0]);
}

// Along random games the writer and the reader agree on board, side, castling and en passant.
TEST(Fen, PositionsOfRandomGamesSurviveARoundTrip) {
    // A fixed starting state replays the same games on every run.
    unsigned state = 2024;
    for (int game = 0; game < 20; ++game) {
        resetCastlingRights();
        FenPosition position = startingPosition();
        for (int ply = 0; ply < 120; ++ply) {
            // executeMove records lost rights only in the global flags, so they are copied into
            // the position before it is written.
            position.castling = saveCastlingRights();
            std::string fen = toFen(position);
            FenPosition back = fromFen(fen);
            ASSERT_EQ(std::memcmp(back.board.squares, position.board.squares, 64), 0) << fen;
            EXPECT_EQ(back.team, position.team) << fen;
            EXPECT_TRUE(sameRights(back.castling, position.castling)) << fen;
            // The previous moves cannot be compared directly: the text keeps only an en passant
            // square, so after any other move the reader returns an empty one. Writing the result
            // again compares what the text does carry.
            EXPECT_EQ(toFen(back), fen);
            // The next move is generated with the rights that were read back. The original rights
            // are put in place again before the move is executed.
            restoreCastlingRights(back.castling);
            std::optional<Move> move = testsupport::randomLegalMove(
                &position.board, position.team, &position.previousMove, [&state] {
                    state = state * 1103515245u + 12345u;
                    // The low bits of such a generator repeat after short cycles, so the higher
                    // ones are used.
                    return state >> 16;
                });
            if (!move) break;
            Move chosen = *move;
            restoreCastlingRights(position.castling);
            executeMove(&position.board, &chosen, &position.previousMove);
            position.previousMove = chosen;
            position.team = opponentOf(position.team);
        }
    }
    resetCastlingRights();
}

// Damaged FEN text is either refused or gives a position the core can play from.
TEST(Fen, MutatedTextNeverBreaksTheCore) {
    const std::string seeds[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    };
    // Mostly characters that are valid somewhere in a FEN, so many edits give texts that are
    // nearly right. The 0 and the x add some that no piece field accepts.
    const char alphabet[] = "pnbrqkPNBRQK12345678/ -wabcdefgh36KQkq0x";
    unsigned state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = seeds[round % 3];
        // One to three edits for each text, each replacing, inserting or deleting one character.
        for (int edits = 1 + next() % 3; edits > 0; --edits) {
            size_t at = next() % text.size();
            // The size of the array includes the closing null character, which is left out here.
            char letter = alphabet[next() % (sizeof alphabet - 1)];
            switch (next() % 3) {
                case 0:
                    text[at] = letter;
                    break;
                case 1:
                    text.insert(at, 1, letter);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
            // The next edit takes a remainder by the length, so the text must not become empty.
            if (text.empty()) text = "x";
        }
        FenPosition p = startingPosition();
        std::string error;
        if (!parseFen(text, &p, &error)) continue;
        ++accepted;
        restoreCastlingRights(p.castling);
        // The generator must cope with any position the reader accepts. There is no expectation on
        // the moves; the test fails if generating or executing them breaks down.
        MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previousMove, 1 + round % 3);
        for (int i = 0; i < moves->count; ++i) {
            Board after = p.board;
            executeMove(&after, getMove(moves, i), &p.previousMove);
            // Each executed move may clear castling flags, and the next one must start from the
            // same rights.
            restoreCastlingRights(p.castling);
        }
        destroyMoveSet(moves);
    }
    resetCastlingRights();
    // If every damaged text were refused, the loop would pass without ever reaching the move
    // generator.
    EXPECT_GT(accepted, 0);
}
