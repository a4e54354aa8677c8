/*
 * Sets up positions from FEN text and compares the generated moves with one expected string, so
 * the order of generation is checked together with the moves. The board forms called here take
 * castling rights from process-wide flags, not from the board, so a test that needs some rights
 * gone sets the flags before generating, and executing a move can change them. Scores are checked
 * against an evaluation of the board after the move. The last test plays seeded random games and
 * holds the generator for one target square and the single-move check against the full list of a
 * square's moves.
 */
#include "rules/movegen.h"

#include <optional>
#include <random>
#include <sstream>

#include "rules/evaluate.h"
#include "rules/execute.h"
#include "rules_helpers.h"
#include "tests/support/random_moves.h"

namespace {

// Some tests, such as CastlingComesLastKingSideFirst, expect castlings without setting the flags
// themselves, so they need every right still allowed when they start.
class MoveGeneration : public RulesTest {};

// The names keep the generator's order but drop the scores, so a test of scores has to walk the
// MoveSet itself.
std::string legalMoveNames(const FenPosition& p, int level = 1) {
    return takeMoveNames(getLegalMoves(&p.board, p.team, &p.previousMove, level));
}

// The previous move is a separate argument so that a test can keep the board and change only the
// history, which is what decides en passant.
std::string squareMoveNames(const FenPosition& p, const char* square, const Move* previous) {
    return takeMoveNames(getSimpleLegaMoves(&p.board, p.team, previous, sq(square).index()));
}

std::string squareMoveNames(const FenPosition& p, const char* square) {
    return squareMoveNames(p, square, &p.previousMove);
}

// Only the castling moves of a list of names.
std::string castlingsIn(const std::string& names) {
    std::istringstream stream(names);
    std::string found;
    for (std::string name; stream >> name;) {
        // Castlings are named O-O and O-O-O, while other names start with a square such as E1, so
        // two characters tell them apart. The space goes before every name but the first, so the
        // result compares equal to a literal with no trailing space.
        if (name.compare(0, 2, "O-") == 0) found += (found.empty() ? "" : " ") + name;
    }
    return found;
}

}  // namespace

TEST_F(MoveGeneration, StartingPositionOrderForBothTeams) {
    FenPosition start = startingPosition();
    // Pieces come in rising square index, row * 8 + column: B1 is 1, G1 is 6 and A2 is 8, so both
    // knights precede the pawns.
    EXPECT_EQ(legalMoveNames(start),
              "B1C3 B1A3 G1H3 G1F3 A2A3 A2A4 B2B3 B2B4 C2C3 C2C4 D2D3 D2D4 E2E3 E2E4 "
              "F2F3 F2F4 G2G3 G2G4 H2H3 H2H4");
    // The scan is not mirrored for the second team: A7 is 48 and B8 is 57, so here the pawns come
    // before the knights.
    start.team = TEAM_2;
    EXPECT_EQ(legalMoveNames(start),
              "A7A6 A7A5 B7B6 B7B5 C7C6 C7C5 D7D6 D7D5 E7E6 E7E5 F7F6 F7F5 G7G6 G7G5 "
              "H7H6 H7H5 B8C6 B8A6 G8H6 G8F6");
}

TEST_F(MoveGeneration, PinsChecksAndEvasions) {
    struct Case {
        const char* name;
        const char* fen;
        const char* square;  // null: every legal move of the side to move
        const char* moves;
    };
    // A pinned piece may still move along the line of the pin. The rook on E3 keeps E2 and E4 to
    // E6 and may take the pinning rook on E7, but a knight pinned on a file has no move at all. In
    // the rook block case the only rook move left is A5E5, which lands between E8 and E1.
    const Case cases[] = {
        {"knight pinned on the file", "k3r3/8/8/8/8/8/4N3/4K3 w - -", "E2", ""},
        {"rook pinned on the file keeps the file", "k7/4r3/8/8/8/4R3/8/4K3 w - -", "E3",
         "E3E4 E3E5 E3E6 E3E7 E3E2"},
        {"bishop pinned on the diagonal", "k7/8/8/8/7b/8/5B2/4K3 w - -", "F2", "F2G3 F2H4"},
        {"rook blocks farther along its ray", "4r2k/8/8/R7/8/8/8/4K3 w - -", nullptr,
         "E1D1 E1F1 E1D2 E1F2 A5E5"},
        {"knight check: capture it or step away", "4k3/8/8/8/8/3n4/8/R3K2R w KQ -", nullptr,
         "E1E2 E1D1 E1F1 E1D2"},
        {"team 2 evades a queen check", "4k3/8/8/7Q/8/8/8/4K3 b - -", nullptr,
         "E8E7 E8D8 E8F8 E8D7"},
        {"checkmate leaves nothing", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -",
         nullptr, ""},
        {"stalemate leaves nothing", "7k/5Q2/6K1/8/8/8/8/8 b - -", nullptr, ""},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        // The flags must match the FEN before generating, because the previous case may have left
        // other rights in them.
        restoreCastlingRights(p.castling);
        EXPECT_EQ(c.square ? squareMoveNames(p, c.square) : legalMoveNames(p), c.moves) << c.name;
    }
}

TEST_F(MoveGeneration, EnPassantOnlyRightAfterTheDoubleStep) {
    FenPosition p = fromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
    EXPECT_EQ(squareMoveNames(p, "E5"), "E5E6 E5D6");
    // The team 2 king going from E8 to F8 stands in as the last move. The pawns are still side by
    // side on D5 and E5, yet the capture on D6 is gone.
    Move later = moveOf(26, 7, 4, 7, 5);
    EXPECT_EQ(squareMoveNames(p, "E5", &later), "E5E6");
    // Here the pawn did arrive on D5, but from D6. The board is the same as after a double step,
    // so only the starting row of the previous move can rule the capture out.
    Move singleStep = moveOf(21, 5, 3, 4, 3);
    EXPECT_EQ(squareMoveNames(p, "E5", &singleStep), "E5E6");

    // Taking en passant would remove both pawns from the fifth row at once and open the line from
    // the rook on H5 to the king on A5. Moving to E6 is fine because the pawn on D5 still blocks
    // that line.
    FenPosition pinned = fromFen("8/8/8/K2pP2r/8/8/8/4k3 w - d6");
    EXPECT_EQ(squareMoveNames(pinned, "E5"), "E5E6");

    FenPosition team2 = fromFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3");
    EXPECT_EQ(squareMoveNames(team2, "D4"), "D4D3 D4E3");
}

TEST_F(MoveGeneration, ScoresAreTheEvaluationAfterTheMove) {
    FenPosition p = fromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    for (int level = 1; level <= 3; ++level) {
        MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previousMove, level);
        // The level changes how moves are scored, not which are legal, so the count is 48 at
        // levels 1, 2 and 3.
        ASSERT_EQ(moves->count, 48);
        for (int i = 0; i < moves->count; ++i) {
            const Move* move = getMove(moves, i);
            // Each move is played on a fresh copy, so p.board stays the position that the moves
            // were generated from.
            Board after = p.board;
            executeMove(&after, move, &p.previousMove);
            // Executing a king or rook move can mark castling rights as lost in the process-wide
            // flags. Without this reset the next level would generate fewer than 48 moves.
            resetCastlingRights();
            EXPECT_EQ(move->score, evaluateBoard(&after, level)) << moveName(move);
        }
        destroyMoveSet(moves);
    }
}

TEST_F(MoveGeneration, PromotionIsAnOrdinaryMoveScoredWithThePawn) {
    FenPosition p = fromFen("7k/P7/8/8/8/8/8/K7 w - -");
    // Index 48 is row 6, column 0, the pawn's square A7.
    MoveSet* moves = getSimpleLegaMoves(&p.board, p.team, &p.previousMove, 48);
    ASSERT_EQ(moves->count, 1);
    EXPECT_EQ(moveName(getMove(moves, 0)), "A7A8");
    destroyMoveSet(moves);

    moves = getLegalMoves(&p.board, p.team, &p.previousMove, 3);
    ASSERT_GE(moves->count, 1);
    // Entries are row, column and piece, so {7, 0, 1} leaves the pawn standing on A8 while the
    // next board has a queen there.
    Board pawnOnTop = boardWith({{7, 7, 26}, {7, 0, 1}, {0, 0, 6}});
    Board queenOnTop = boardWith({{7, 7, 26}, {7, 0, 5}, {0, 0, 6}});
    // The king on A1 has index 0, so its moves come before those of the pawn on A7.
    EXPECT_EQ(moveName(getMove(moves, 0)), "A1A2");
    bool found = false;
    for (int i = 0; i < moves->count; ++i) {
        const Move* move = getMove(moves, i);
        if (moveName(move) != "A7A8") continue;
        found = true;
        EXPECT_EQ(move->score, evaluateBoard(&pawnOnTop, 3));
        // The two boards must evaluate differently at this level, or the equality above would not
        // show which piece was scored.
        EXPECT_NE(move->score, evaluateBoard(&queenOnTop, 3));
    }
    EXPECT_TRUE(found);
    destroyMoveSet(moves);
}

TEST_F(MoveGeneration, CastlingComesLastKingSideFirst) {
    FenPosition white = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    EXPECT_EQ(squareMoveNames(white, "E1"), "E1E2 E1D1 E1F1 E1D2 E1F2 O-O O-O-O");
    FenPosition black = fromFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq -");
    EXPECT_EQ(squareMoveNames(black, "E8"), "E8E7 E8D8 E8F8 E8D7 E8F7 O-O O-O-O");

    MoveSet* moves = getLegalMoves(&white.board, white.team, &white.previousMove, 1);
    const Move* queenSide = nullptr;
    for (int i = 0; i < moves->count; ++i) {
        // A castling carries marks in place of squares, so it is recognised by toRow and not by a
        // destination such as C1.
        if (getMove(moves, i)->toRow == QUEEN_SIDE_MARK) queenSide = getMove(moves, i);
    }
    ASSERT_NE(queenSide, nullptr);
    EXPECT_EQ(queenSide->piece, 6);
    EXPECT_EQ(queenSide->fromRow, -2);
    EXPECT_EQ(queenSide->fromCol, -2);
    EXPECT_EQ(queenSide->toCol, -4);
    // The score must count both pieces as moved: the king on C1 (0, 2) and the rook on D1 (0, 3),
    // with A1 empty and the other rook still on H1.
    Board castled =
        boardWith({{7, 0, 22}, {7, 4, 26}, {7, 7, 22}, {0, 2, 6}, {0, 3, 2}, {0, 7, 2}});
    EXPECT_EQ(queenSide->score, evaluateBoard(&castled, 1));
    destroyMoveSet(moves);
}

TEST_F(MoveGeneration, CastlingConditions) {
    struct Case {
        const char* name;
        const char* fen;
        const char* castlings;
    };
    // The king may not start on, cross or land on an attacked square, while the rook's path only
    // has to be empty. So an attack on B1 or H1 changes nothing, a piece on B1 stops the queen
    // side, and an attack on D1 or C1 does too. A right without its rook on the corner gives no
    // castling.
    const Case cases[] = {
        {"king in check", "r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq -", ""},
        {"b1 attacked but empty", "r3k2r/8/8/8/1r6/8/8/R3K2R w KQkq -", "O-O O-O-O"},
        {"h1 attacked", "r3k2r/8/8/8/7r/8/8/R3K2R w KQkq -", "O-O O-O-O"},
        {"b1 occupied", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq -", "O-O"},
        {"c1 attacked", "r3k2r/8/8/8/2r5/8/8/R3K2R w KQkq -", "O-O"},
        {"d1 attacked", "r3k2r/8/8/8/3r4/8/8/R3K2R w KQkq -", "O-O"},
        {"f1 attacked", "r3k2r/8/8/8/5r2/8/8/R3K2R w KQkq -", "O-O-O"},
        {"g1 attacked", "r3k2r/8/8/8/6r1/8/8/R3K2R w KQkq -", "O-O-O"},
        {"g1 occupied", "r3k2r/8/8/8/8/8/8/R3K1NR w KQkq -", "O-O-O"},
        {"king side lost", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", "O-O-O"},
        {"queen side lost", "r3k2r/8/8/8/8/8/8/R3K2R w Kkq -", "O-O"},
        {"rook missing", "r3k2r/8/8/8/8/8/8/4K2R w KQkq -", "O-O"},
        {"team 2 in check", "r3k2r/8/8/8/4R3/8/8/4K3 b kq -", ""},
        {"team 2 b8 attacked", "r3k2r/8/8/8/1R6/8/8/4K3 b kq -", "O-O O-O-O"},
        {"team 2 f8 attacked", "r3k2r/8/8/8/5R2/8/8/4K3 b kq -", "O-O-O"},
        {"team 2 d8 attacked", "r3k2r/8/8/8/3R4/8/8/4K3 b kq -", "O-O"},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        restoreCastlingRights(p.castling);
        const char* king = p.team == TEAM_1 ? "E1" : "E8";
        EXPECT_EQ(castlingsIn(squareMoveNames(p, king)), c.castlings) << c.name;
        // The list for the whole side must hold the same castlings as the list for the king's
        // square, so the two entry points cannot drift apart.
        EXPECT_EQ(castlingsIn(legalMoveNames(p)), c.castlings) << c.name;
    }
}

TEST_F(MoveGeneration, CastlingStaysGoneAfterTheRookComesHome) {
    FenPosition p = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    Move away = moveOf(2, 0, 7, 1, 7);
    Move back = moveOf(2, 1, 7, 0, 7);
    // The rook goes from H1 to H2 and back, so the board ends up identical to the start. Only the
    // flags changed by executeMove remember the trip, and p.castling still holds the old rights.
    executeMove(&p.board, &away, &emptyMove());
    executeMove(&p.board, &back, &away);
    EXPECT_EQ(castlingsIn(squareMoveNames(p, "E1", &back)), "O-O-O");
}

TEST_F(MoveGeneration, SquareMovesOfOnePiece) {
    FenPosition start = startingPosition();
    MoveSet* knight = getSimpleLegaMoves(&start.board, TEAM_1, &emptyMove(), 1);
    ASSERT_EQ(knight->count, 2);
    EXPECT_EQ(getMove(knight, 0)->score, 1);
    EXPECT_EQ(getMove(knight, 1)->score, 1);
    EXPECT_EQ(takeMoveNames(knight), "B1C3 B1A3");
    // 28 is E4 and 57 is B8, while 64 and -1 lie just past either end of the board. These must
    // give an empty set, not a failure.
    for (int index : {28, 57, 64, -1}) {  // empty, other team, off the board
        EXPECT_EQ(takeMoveNames(getSimpleLegaMoves(&start.board, TEAM_1, &emptyMove(), index)), "")
            << index;
    }
    EXPECT_EQ(takeMoveNames(getSimpleLegaMoves(&start.board, TEAM_2, &emptyMove(), 57)),
              "B8C6 B8A6");
}

// Asked for the moves onto one square, the generator gives exactly the piece's legal moves onto
// it and its castlings, in random positions with pins, checks, en passant and castling about;
// and isLegalMove says yes to exactly those moves.
TEST_F(MoveGeneration, TheMovesOntoOneSquareAreThePiecesLegalMovesOntoIt) {
    auto text = [](const Move* m) {
        return std::to_string(m->fromRow) + std::to_string(m->fromCol) + "-" +
               std::to_string(m->toRow) + "," + std::to_string(m->toCol);
    };
    int castlings = 0, enPassants = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // The previous game may have used up castling rights, and the new board needs them all
        // back.
        resetCastlingRights();
        std::mt19937 random(seed);
        Board* board = buildNewBoard();
        Move previous{};
        for (int ply = 0; ply < 80; ++ply) {
            int team = teamSelector(ply % 2 == 1);
            for (int from = 0; from < 64; ++from) {
                MoveSet* all = getSimpleLegaMoves(board, team, &previous, from);
                // The target -1 matches no square, so that round expects the castlings alone.
                for (int to = -1; to < 64; ++to) {
                    std::string want, got;
                    for (int i = 0; i < all->count; ++i) {
                        const Move* m = getMove(all, i);
                        if (isCastlingMove(m) || m->toRow * 8 + m->toCol == to)
                            want += text(m) + " ";
                    }
                    Position position;
                    position.board = *board;
                    position.team = team;
                    // The flags are copied into the value at this ply, so the value forms and the
                    // board forms judge the same rights.
                    position.castling = saveCastlingRights();
                    position.previousMove = previous;
                    MoveSet* onto = legalMovesOfSquareTo(position, from, to);
                    for (int i = 0; i < onto->count; ++i) got += text(getMove(onto, i)) + " ";
                    destroyMoveSet(onto);
                    ASSERT_EQ(got, want)
                        << "seed " << seed << " ply " << ply << " from " << from << " to " << to;
                    // isLegalMove says the same of the square's piece going there (a castling
                    // given by its marks), and no for any other piece.
                    std::vector<Move> candidates;
                    // This may be 0 or a piece of the other team. The list is then empty, and
                    // isLegalMove has to refuse the candidate.
                    int8_t piece = getPieceAt(board, from);
                    if (to >= 0) {
                        candidates.push_back(Move{
                            piece, static_cast<int8_t>(from / 8), static_cast<int8_t>(from % 8),
                            static_cast<int8_t>(to / 8), static_cast<int8_t>(to % 8), 0});
                    } else {
                        for (int8_t mark : {KING_SIDE_MARK, QUEEN_SIDE_MARK})
                            candidates.push_back(
                                Move{piece, CASTLING_FROM_MARK, CASTLING_FROM_MARK, mark, mark, 0});
                    }
                    for (const Move& candidate : candidates) {
                        bool listed = false;
                        for (int i = 0; i < all->count; ++i) {
                            const Move* m = getMove(all, i);
                            // The score is left out of the comparison, since the candidates are
                            // built with 0.
                            listed =
                                listed ||
                                (m->piece == candidate.piece && m->fromRow == candidate.fromRow &&
                                 m->fromCol == candidate.fromCol && m->toRow == candidate.toRow &&
                                 m->toCol == candidate.toCol);
                        }
                        ASSERT_EQ(isLegalMove(position, candidate), listed)
                            << "seed " << seed << " ply " << ply << " " << text(&candidate);
                        if (candidate.fromRow == CASTLING_FROM_MARK) continue;
                        Move other = candidate;
                        // The substitute always differs from the real piece: a queen becomes a
                        // rook and anything else becomes a queen.
                        other.piece = static_cast<int8_t>(piece == QUEEN ? ROOK : QUEEN);
                        ASSERT_FALSE(isLegalMove(position, other))
                            << "seed " << seed << " ply " << ply << " " << text(&other);
                    }
                }
                destroyMoveSet(all);
            }
            std::optional<Move> move = testsupport::randomLegalMove(board, team, &previous, random);
            if (!move) break;
            if (isCastlingMove(&*move)) ++castlings;
            bool pawn = pieceKind(move->piece) == PAWN;
            // A pawn that changes column onto an empty square is taking en passant. This has to be
            // tested before executeMove, while the target is still empty.
            if (pawn && move->fromCol != move->toCol &&
                getPieceAt(board, move->toRow, move->toCol) == 0)
                ++enPassants;
            executeMove(board, &*move, &previous);
            // Updated only after executeMove, which needs the move before this one.
            previous = *move;
        }
        destroyBoard(board);
    }
    resetCastlingRights();
    // If no game ever reached a castling or an en passant capture, the comparisons above would
    // pass without covering them.
    EXPECT_GT(castlings, 0);
    EXPECT_GT(enPassants, 0);
}
