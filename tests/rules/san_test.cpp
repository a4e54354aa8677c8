#include "rules/san.h"

#include <algorithm>
#include <sstream>

#include "rules/pgn.h"
#include "rules_helpers.h"

namespace {

struct PublishedGame {
    const char* name;
    const char* movetext;
};

// Short games as they are printed in chess books, check and mate signs included.
const PublishedGame kPublishedGames[] = {
    {"Fool's mate", "1. f3 e5 2. g4 Qh4# 0-1"},
    // Morphy against the Duke of Brunswick and Count Isouard, Paris 1858: queen-side castling,
    // a knight told apart by its file, mate.
    {"Opera game",
     "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 "
     "9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 "
     "15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0"},
    // Ed. Lasker against Thomas, London 1912: king-side castling, the king hunted to g1.
    {"Lasker - Thomas",
     "1. d4 e6 2. Nf3 f5 3. Nc3 Nf6 4. Bg5 Be7 5. Bxf6 Bxf6 6. e4 fxe4 7. Nxe4 b6 8. Ne5 O-O "
     "9. Bd3 Bb7 10. Qh5 Qe7 11. Qxh7+ Kxh7 12. Nxf6+ Kh6 13. Neg4+ Kg5 14. h4+ Kf4 15. g3+ Kf3 "
     "16. Be2+ Kg2 17. Rh2+ Kg1 18. Kd2# 1-0"},
    // A French defence that ends in a mate by en passant.
    {"En passant mate",
     "1. e4 e6 2. d4 d5 3. e5 c5 4. c3 cxd4 5. cxd4 Bb4+ 6. Nc3 Nc6 7. Nf3 Nge7 8. Bd3 O-O "
     "9. Bxh7+ Kxh7 10. Ng5+ Kg6 11. h4 Nxd4 12. Qg4 f5 13. h5+ Kh6 14. Nxe6+ g5 15. hxg6# 1-0"},
    // The Lasker trap of the Albin counter-gambit: a promotion to a knight with check.
    {"Lasker trap",
     "1. d4 d5 2. c4 e5 3. dxe5 d4 4. e3 Bb4+ 5. Bd2 dxe3 6. Bxb4 exf2+ 7. Ke2 fxg1=N+ 8. Ke1 "
     "Qh4+ 9. Kd2 Nc6 10. Bc3 Bg4 *"},
};

// Splits at any whitespace, so line breaks put in by the writer make no difference to a
// comparison.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<std::string> readMoves(const std::string& text, std::string* result) {
    std::vector<PgnTag> tags;
    std::vector<std::string> san;
    std::string error;
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. After a
    // failure the caller still gets whatever was read.
    EXPECT_TRUE(readPgn(text, &tags, &san, result, &error)) << error;
    return san;
}

// Reads one move in the position. If reading fails the test is marked as failed and the caller
// gets what fromSan left in the zeroed move.
Move sanMove(const FenPosition& p, const std::string& text) {
    Move played{};
    restoreCastlingRights(p.castling);
    EXPECT_TRUE(fromSan(&p.board, p.team, &p.previousMove, text, RankNames::Team1OnRank1, &played))
        << text;
    return played;
}

std::string sanOf(const FenPosition& p, const Move& played) {
    // Loaded again here, so the text does not depend on what an earlier call left in the shared
    // rights.
    restoreCastlingRights(p.castling);
    return toSan(&p.board, p.team, &p.previousMove, played, RankNames::Team1OnRank1);
}

}  // namespace

TEST(San, PublishedGamesReadAndWriteUnchanged) {
    for (const PublishedGame& game : kPublishedGames) {
        SCOPED_TRACE(game.name);
        std::string result;
        std::vector<std::string> san = readMoves(game.movetext, &result);
        std::vector<Move> played;
        std::string error;
        // The final board is not needed here, so nullptr is passed in its place.
        ASSERT_TRUE(
            movesOfSan(startingPosition(), san, RankNames::Team1OnRank1, &played, nullptr, &error))
            << error;
        std::vector<std::string> written;
        ASSERT_TRUE(sanOfMoves(startingPosition(), played, RankNames::Team1OnRank1, &written));
        EXPECT_EQ(written, san);
        // The result that was read is handed back to the writer, because the printed text ends
        // with it and the word lists would otherwise differ at the end.
        EXPECT_EQ(words(writePgn({}, written, false, result)), words(game.movetext));
    }
}

TEST(San, SpecialMovesOnTheBoard) {
    // The en passant of the published game empties the passed pawn's square; the Lasker trap's
    // promotion leaves a Team 2 knight on g1.
    std::string result;
    Board end;
    std::vector<Move> played;
    std::string error;
    ASSERT_TRUE(movesOfSan(startingPosition(), readMoves(kPublishedGames[3].movetext, &result),
                           RankNames::Team1OnRank1, &played, &end, &error));
    // Rows and columns count from 0, starting at rank 1 and the a file, so g5 is row 4, column 6.
    EXPECT_EQ(getPieceAt(&end, 4, 6), EMPTY_SQUARE);  // g5
    EXPECT_EQ(getPieceAt(&end, 5, 6), PAWN);          // g6
    played.clear();
    ASSERT_TRUE(movesOfSan(startingPosition(), readMoves(kPublishedGames[4].movetext, &result),
                           RankNames::Team1OnRank1, &played, &end, &error));
    EXPECT_EQ(getPieceAt(&end, 0, 6), KNIGHT + TEAM_2_OFFSET);
    // Index 13 is the fourteenth half-move, Team 2's seventh: 7... fxg1=N+. The list was cleared
    // first so that indexes start with this game.
    EXPECT_EQ(promotionKind(&played[13]), KNIGHT);
    // Team 1's king moves in this game, which costs it both castlings. Four false flags show that
    // the replay's losses do not stay in the shared rights.
    EXPECT_TRUE(sameRights(saveCastlingRights(), CastlingRights{false, false, false, false}));
}

TEST(San, Disambiguation) {
    struct Case {
        const char* fen;
        const char* san;
    };
    // The written form must be the shortest that names one move. With queens on a1, a3 and c1 all
    // reaching b2, the file a also fits a3 and the rank 1 also fits c1, so both are written:
    // "Qa1b2". In the pinned case the rook on a1 holds the c1 knight to the first rank, which
    // leaves the g1 knight alone.
    const Case cases[] = {
        // Rank alone tells the a1 queen from the a3 one; c3 reaches b2 too.
        {"4k3/8/8/8/8/Q1Q5/8/Q3K3 w - - 0 1", "Q1b2"},
        // Neither file nor rank alone is enough.
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "Qa1b2"},
        {"4k3/8/8/8/8/8/4K3/R4R2 w - - 0 1", "Rad1"},
        {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "R1a2"},
        // A pinned knight is no rival: plain "Ne2".
        {"4k3/8/8/8/8/8/8/r1N1K1N1 w - - 0 1", "Ne2"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6"},
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "bxa8=R+"},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O"},
        {"8/8/8/8/8/5k2/4p3/7K b - - 0 1", "e1=Q+"},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        // Reading and then writing must give back the same text, which also catches a sign or
        // suffix that reading ignores but writing gets wrong.
        EXPECT_EQ(sanOf(p, sanMove(p, c.san)), c.san) << c.fen;
    }
}

TEST(San, ReadingRefusesWhatNamesNoSingleMove) {
    FenPosition twoKnights = fromFen("4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1");
    FenPosition promotion = fromFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    FenPosition start = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Why each is refused: not SAN at all, or the number of legal moves it fits.
    struct Case {
        const FenPosition* position;
        const char* text;
        bool readable;
        std::size_t fits;
    };
    const Case refused[] = {
        {&twoKnights, "Nd2", true, 2},  {&promotion, "a8", true, 1}, {&promotion, "a8=K", false, 0},
        {&start, "e5", true, 0},        {&start, "Nf4", true, 0},    {&start, "O-O", true, 0},
        {&start, "", false, 0},         {&start, "Zz9", false, 0},   {&start, "exd4", true, 0},
        {&start, "e4=Q", true, 1},      {&start, "Nxf3", true, 0},   {&start, "i4", false, 0},
        {&start, "Nf3extra", false, 0}, {&start, "e44", false, 0},
    };
    for (const Case& c : refused) {
        Move played{};
        restoreCastlingRights(c.position->castling);
        EXPECT_FALSE(fromSan(&c.position->board, c.position->team, &c.position->previousMove,
                             c.text, RankNames::Team1OnRank1, &played))
            << c.text;
        SanMatches found = matchSan(&c.position->board, c.position->team, &c.position->previousMove,
                                    c.text, RankNames::Team1OnRank1);
        EXPECT_EQ(found.readable, c.readable) << c.text;
        EXPECT_EQ(found.moves.size(), c.fits) << c.text;
    }
    // Counted text: a NUL byte is a character that no SAN holds, not the end of the text (it was
    // read as an eighth kind of piece in front, and dropped as a check sign behind).
    for (const std::string& text : {std::string("\0e4", 3), std::string("e4\0", 3),
                                    std::string("N\0f3", 4), std::string("e4+\0", 4)}) {
        Move played{};
        restoreCastlingRights(start.castling);
        EXPECT_FALSE(fromSan(&start.board, start.team, &start.previousMove, text,
                             RankNames::Team1OnRank1, &played))
            << testing::PrintToString(text);
        EXPECT_FALSE(
            matchSan(&start.board, start.team, &start.previousMove, text, RankNames::Team1OnRank1)
                .readable)
            << testing::PrintToString(text);
    }
    // What the text names, for the reason: the kind, the square and the promotion piece.
    SanMatches knights = matchSan(&twoKnights.board, twoKnights.team, &twoKnights.previousMove,
                                  "Nd2", RankNames::Team1OnRank1);
    EXPECT_EQ(knights.kind, KNIGHT);
    EXPECT_EQ(knights.to, 1 * 8 + 3);
    EXPECT_EQ(matchSan(&promotion.board, promotion.team, &promotion.previousMove, "a8=N",
                       RankNames::Team1OnRank1)
                  .promotion,
              KNIGHT);
    // Accepted: check signs and annotations, zeros for castling, promotion without "=".
    FenPosition castle = fromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(sanOf(castle, sanMove(castle, "0-0")), "O-O");
    EXPECT_EQ(sanOf(promotion, sanMove(promotion, "a8N")), "a8=N");
    EXPECT_EQ(sanOf(start, sanMove(start, "Nf3!?")), "Nf3");
    EXPECT_EQ(sanOf(twoKnights, sanMove(twoKnights, "Nbd2+")), "Nbd2");
}

TEST(San, RanksOfAGameWhoseFirstMoverIsBlack) {
    // Team 1 shown in black writes its ranks from the top, so its first pawn step is "e5".
    FenPosition start = fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Move played{};
    ASSERT_TRUE(fromCoordinates(&start.board, TEAM_1, &start.previousMove, "E2E4", &played));
    // Coordinates still count from Team 1's side, while the written rank r becomes 9 - r: the step
    // to E4 is written "e5". Files stay as they are.
    EXPECT_EQ(toSan(&start.board, TEAM_1, &start.previousMove, played, RankNames::Team1OnRank8),
              "e5");
    Move read{};
    ASSERT_TRUE(
        fromSan(&start.board, TEAM_1, &start.previousMove, "Nf6", RankNames::Team1OnRank8, &read));
    // Rank 6 turns into rank 3, which is row 2; the file f is column 5.
    EXPECT_EQ(read.toRow, 2);
    EXPECT_EQ(read.toCol, 5);
}

TEST(San, FromCoordinates) {
    FenPosition castle = fromFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    Move played{};
    restoreCastlingRights(castle.castling);
    // Castling is given as the king's two-square step, in lower case here, and comes back as a
    // move with a side mark in place of the target row.
    ASSERT_TRUE(fromCoordinates(&castle.board, TEAM_2, &castle.previousMove, "e8c8", &played));
    EXPECT_TRUE(isCastlingMove(&played));
    EXPECT_EQ(played.toRow, QUEEN_SIDE_MARK);
    FenPosition promotion = fromFen("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(
        fromCoordinates(&promotion.board, TEAM_1, &promotion.previousMove, "A7A8", &played));
    // Four characters on a promoting step mean a queen; a fifth one picks another piece, as the
    // "B" below does.
    EXPECT_EQ(promotionKind(&played), QUEEN);
    ASSERT_TRUE(
        fromCoordinates(&promotion.board, TEAM_1, &promotion.previousMove, "A7A8B", &played));
    EXPECT_EQ(promotionKind(&played), BISHOP);
    // The other team's king stepping is no castling of the side to move.
    FenPosition both = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // All four rights are present, so the refusal below must come from the side to move and not
    // from a lost right.
    restoreCastlingRights(both.castling);
    EXPECT_FALSE(fromCoordinates(&both.board, TEAM_1, &both.previousMove, "E8G8", &played));
    // In turn: a letter on a step that does not promote, a king as promotion piece, another
    // needless letter, too few characters, a king step of two rows, a file off the board, and too
    // many characters.
    for (const char* bad : {"E1E2K", "A7A8K", "E1F1N", "E1", "E1E3", "Z1A1", "E1E2E3"}) {
        EXPECT_FALSE(
            fromCoordinates(&promotion.board, TEAM_1, &promotion.previousMove, bad, &played))
            << bad;
    }
}

TEST(Pgn, WriterNumbersWrapsAndQuotes) {
    std::vector<std::string> moves;
    for (int i = 0; i < 60; ++i) moves.push_back(i % 2 == 0 ? "Nf3" : "Nf6");
    std::string text = writePgn({{"Event", "A \"quoted\" \\ name"}}, moves, true, "*");
    EXPECT_EQ(text.substr(0, text.find('\n')), "[Event \"A \\\"quoted\\\" \\\\ name\"]");
    EXPECT_NE(text.find("\n\n1... Nf3 2. Nf6 Nf3 3. Nf6"), std::string::npos) << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(text.substr(text.size() - 3), " *\n");

    std::vector<PgnTag> tags;
    std::vector<std::string> read;
    std::string result, error;
    ASSERT_TRUE(readPgn(text, &tags, &read, &result, &error)) << error;
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].value, "A \"quoted\" \\ name");
    EXPECT_EQ(read, moves);
    // A value read across lines is read as the writer writes it, on one line.
    tags.clear();
    ASSERT_TRUE(readPgn("[Event \"two\r\nlines\"]\n\n*\n", &tags, &read, &result, &error));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].value, "two  lines");
    EXPECT_EQ(writePgn(tags, {}, false, "*"), "[Event \"two  lines\"]\n\n*\n");
}

TEST(Pgn, ReaderSkipsCommentsAndVariationsAndRefusesBrokenText) {
    std::vector<PgnTag> tags;
    std::vector<std::string> san;
    std::string result, error;
    ASSERT_TRUE(
        readPgn("[White \"A\"]\n[Black \"B\"]\n1. e4 {best by test} e5 (1... c5 2. Nf3) "
                "2. Nf3 $1 ; a line comment\nNc6 3... a6 1/2-1/2\n",
                &tags, &san, &result, &error))
        << error;
    // Just the main line is left: the braces, the bracketed variation, the "$1" mark, the rest of
    // the line after ";" and the move numbers are all dropped.
    EXPECT_EQ(san, (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6", "a6"}));
    EXPECT_EQ(result, "1/2-1/2");
    EXPECT_EQ(tags.size(), 2u);
    // In turn: a tag value, a comment and a variation left open, a variation closed without being
    // opened, and a tag without a name.
    for (const char* broken :
         {"[Event \"open", "1. e4 {no end", "1. e4 (e5", "1. e4 )", "[ \"x\"]"}) {
        tags.clear();
        san.clear();
        EXPECT_FALSE(readPgn(broken, &tags, &san, &result, &error)) << broken;
        // Finding the prefix at position 0 means that the message starts with it.
        EXPECT_EQ(error.rfind("invalid PGN: ", 0), 0u) << error;
    }
}

// The review's comments and glyphs: written onto the moves, numbered again after a comment, and
// read back to the bare moves; no notes write the text without them.
TEST(Pgn, NotesAreWrittenAndReadBackToTheBareMoves) {
    std::vector<std::string> moves = {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7#"};
    std::vector<PgnMoveNote> notes(moves.size());
    notes[0].comment = "[%eval 0.30]";
    notes[2].glyph = "?!";
    notes[5] = {"??", "[%eval #1] better g6"};
    std::string text = writePgn({{"Event", "x"}}, moves, false, "1-0", notes);
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    EXPECT_NE(oneLine.find("1. e4 {[%eval 0.30]} 1... e5 2. Qh5?! Nc6 3. Bc4 Nf6?? "
                           "{[%eval #1] better g6} 4. Qxf7# 1-0"),
              std::string::npos)
        << text;
    EXPECT_EQ(writePgn({{"Event", "x"}}, moves, true, "*", {}),
              writePgn({{"Event", "x"}}, moves, true, "*"));

    for (const std::string& written :
         {text, std::string("1. e4 ?! e5 $2 2. Qh5!? {[%eval -0.4]} Nc6! 3. Bc4 !! Nf6?? "
                            "4. Qxf7# 1-0")}) {
        std::vector<PgnTag> tags;
        std::vector<std::string> read;
        std::string result, error;
        ASSERT_TRUE(readPgn(written, &tags, &read, &result, &error)) << error << "\n" << written;
        EXPECT_EQ(read, moves) << written;
        EXPECT_EQ(result, "1-0");
    }
}
