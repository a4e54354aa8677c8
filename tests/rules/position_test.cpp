// The rules on a position value: what playing each kind of move does and reports, and that the
// value forms agree with the board forms while reading none of the process-wide flags.
#include "rules/position.h"

#include <random>
#include <string>
#include <vector>

#include "rules/attacks.h"
#include "rules/draws.h"
#include "rules/execute.h"
#include "rules/fast/perft.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/san.h"
#include "rules_helpers.h"
#include "tests/support/random_moves.h"

namespace {

// A true flag means the right is gone, so these flags contradict any position that still allows
// castling.
const CastlingRights ALL_LOST{true, true, true, true};

// The first four fields of the position's FEN: pieces, side, castling, en passant.
std::string placementOf(const Position& position) {
    FenPosition fen;
    // Only the Position part is copied in. The last two fields that toFen writes do not come from
    // the position, so they are cut off one at a time from the end.
    static_cast<Position&>(fen) = position;
    std::string text = toFen(fen);
    for (int fields = 0; fields < 2; ++fields) text.erase(text.rfind(' '));
    return text;
}

// The dash becomes -1, the value a MoveOutcome holds where no square applies.
int squareOf(const char* name) { return name[0] == '-' ? -1 : sq(name).index(); }

// One move with the position it leads to and the report expected from playMove. Castling is
// written as the king's own step, such as E1G1, and the rook's squares are listed apart.
struct PlayCase {
    const char* name;
    const char* fen;
    const char* move;  // from-to, a fifth letter for a promotion
    const char* after;
    // The piece number with its team offset, or 0 when nothing was taken.
    int8_t captured;
    const char* capturedSquare;  // "-" for none
    const char* rookFrom;
    const char* rookTo;
    // The new piece, or 0 when the move does not promote.
    int8_t promotion;
};

// The rows fix some less obvious rules. A double step records its en passant square even when no
// pawn can use it, as E2E4 gives e3. An en passant capture reports the taken pawn's square, D5,
// and not the target D6. When A1 takes A8 both sides lose their queen side right, so KQkq becomes
// Kk. A promotion without a fifth letter makes a queen.
const PlayCase PLAY_CASES[] = {
    {"quiet", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "G1F3",
     "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -", 0, "-", "-", "-", 0},
    {"double step", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "E2E4",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", 0, "-", "-", "-", 0},
    {"capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", "E4D5", "4k3/8/8/3P4/8/8/8/4K3 b - -",
     PAWN + TEAM_2_OFFSET, "D5", "-", "-", 0},
    {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "E5D6", "4k3/8/3P4/8/8/8/8/4K3 b - -",
     PAWN + TEAM_2_OFFSET, "D5", "-", "-", 0},
    {"black en passant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "E4D3", "4k3/8/8/8/8/3p4/8/4K3 w - -",
     PAWN, "D4", "-", "-", 0},
    {"king side castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "E1G1",
     "r3k2r/8/8/8/8/8/8/R4RK1 b kq -", 0, "-", "H1", "F1", 0},
    {"queen side castling", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "E8C8",
     "2kr3r/8/8/8/8/8/8/R3K2R w KQ -", 0, "-", "A8", "D8", 0},
    {"rook takes the corner rook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "A1A8",
     "R3k2r/8/8/8/8/8/8/4K2R b Kk -", ROOK + TEAM_2_OFFSET, "A8", "-", "-", 0},
    {"promotion to a queen", "8/P7/8/8/8/8/k7/4K3 w - -", "A7A8", "Q7/8/8/8/8/8/k7/4K3 b - -", 0,
     "-", "-", "-", QUEEN},
    {"capture promoting to a knight", "1r6/P7/8/8/8/8/k7/4K3 w - -", "A7B8N",
     "1N6/8/8/8/8/8/k7/4K3 b - -", ROOK + TEAM_2_OFFSET, "B8", "-", "-", KNIGHT},
};

class PlayMove : public ::testing::TestWithParam<PlayCase> {};

// The value changes alone: the process-wide flags, set to something else, stay as they are.
TEST_P(PlayMove, ChangesThePositionAndReportsWhatItDid) {
    const PlayCase& c = GetParam();
    Position position = fromFen(c.fen);
    Move move{};
    ASSERT_TRUE(fromCoordinates(position, c.move, &move));
    // Set after the move is parsed and just before it is played, so a playMove that used the flags
    // would give wrong rights in the castling rows.
    restoreCastlingRights(ALL_LOST);
    MoveOutcome outcome = playMove(&position, move);
    EXPECT_TRUE(sameRights(saveCastlingRights(), ALL_LOST));
    // Restored before the checks so that later tests start with every right allowed.
    resetCastlingRights();

    EXPECT_EQ(placementOf(position), c.after);
    EXPECT_EQ(outcome.from, sq(std::string(c.move, 2)).index());
    EXPECT_EQ(outcome.to, sq(std::string(c.move + 2, 2)).index());
    // Read from a newly parsed FEN because position has already changed. For a promotion this is
    // the pawn, not the piece it became.
    EXPECT_EQ(outcome.moved, fromFen(c.fen).board.squares[outcome.from]);
    EXPECT_EQ(outcome.captured, c.captured);
    EXPECT_EQ(outcome.capturedSquare, squareOf(c.capturedSquare));
    EXPECT_EQ(outcome.rookFrom, squareOf(c.rookFrom));
    EXPECT_EQ(outcome.rookTo, squareOf(c.rookTo));
    EXPECT_EQ(outcome.promotion, c.promotion);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayMove, ::testing::ValuesIn(PLAY_CASES));

// A damaged record can name any squares: nothing is written outside the board, nothing changes.
TEST(PlayMove, AMoveOffTheBoardChangesNothing) {
    // Row 8 gives index 64, one past the last square, and column -1 on row 0 gives -1. The king
    // move starts from the -2 castling mark but goes to -1, -1, and it must not castle even though
    // both castlings are open here.
    const Move moves[] = {emptyMove(), moveOf(PAWN, 1, 0, 8, 0), moveOf(KING, -2, -2, -1, -1),
                          moveOf(ROOK, 0, 0, 0, -1)};
    for (const Move& move : moves) {
        Position position = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
        MoveOutcome outcome = playMove(&position, move);
        // A refused move is reported by -1, which cannot be mistaken for a piece or for 0, an
        // empty square.
        EXPECT_EQ(outcome.moved, -1);
        EXPECT_EQ(placementOf(position), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    }
}

// Adds the scores to the names, so two lists match only if moves, order and evaluation all agree.
// It destroys the set, so the caller must not use it afterwards.
std::string scoredNames(MoveSet* moves) {
    std::string names;
    for (int i = 0; i < moves->count; ++i) {
        names += moveName(getMove(moves, i)) + ":" + std::to_string(getMove(moves, i)->score) + " ";
    }
    destroyMoveSet(moves);
    return names;
}

// Along seeded random games from positions with castlings and en passant near, the value forms
// give what the board forms give with the flags set to the value's rights, and they do so with
// the flags set to the opposite of it.
TEST(PositionValue, AgreesWithTheBoardFormsAndReadsNoFlags) {
    const char* starts[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
        "r3k2r/8/8/8/8/8/8/R3K2R b Kq -",
    };
    for (const char* fen : starts) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            std::mt19937 draw(seed);
            Position position = fromFen(fen);
            // Grows by one key per ply, so gameStatus can see repeated positions along the game.
            std::vector<PlayedPosition> played;
            for (int ply = 0; ply < 30; ++ply) {
                const Board* board = &position.board;
                const Move* previous = &position.previousMove;
                // Every flag is inverted, so a value form that read even one of them would be
                // using the wrong right. For the start with rights Kq, the flags then say Q and k.
                CastlingRights flipped{
                    !position.castling.team1KingSideLost, !position.castling.team1QueenSideLost,
                    !position.castling.team2KingSideLost, !position.castling.team2QueenSideLost};
                // The board forms run first, under the position's own rights, and their results
                // are kept for comparison once the flags are flipped.
                restoreCastlingRights(position.castling);
                std::string boardMoves =
                    scoredNames(getLegalMoves(board, position.team, previous, 2));
                PositionKey boardKey =
                    positionKeyOf(board, position.team, position.castling, previous);
                // The current position is added before the status is asked for, so both forms
                // judge the same history with this position in it.
                played.push_back(PlayedPosition{boardKey, 0});
                GameStatus boardStatus = gameStatus(board, position.team, previous, played);
                std::string boardSquare = takeMoveNames(
                    getSimpleLegaMoves(board, position.team, previous, sq("E1").index()));

                restoreCastlingRights(flipped);
                SCOPED_TRACE(placementOf(position));
                EXPECT_EQ(scoredNames(legalMoves(position, 2)), boardMoves);
                EXPECT_TRUE(positionKeyOf(position) == boardKey);
                EXPECT_EQ(gameStatus(position, played), boardStatus);
                EXPECT_EQ(takeMoveNames(legalMovesOfSquare(position, sq("E1").index())),
                          boardSquare);
                EXPECT_EQ(inCheck(position),
                          kingInCheck(board, static_cast<int8_t>(position.team)));
                // Comparing the flags after all the calls shows that the value forms did not write
                // to them either.
                EXPECT_TRUE(sameRights(saveCastlingRights(), flipped));
                resetCastlingRights();

                std::optional<Move> move =
                    testsupport::randomLegalMove(board, position.team, previous, draw);
                // Mate or stalemate ends the game early, after the final position has already been
                // compared.
                if (!move) break;
                playMove(&position, *move);
            }
        }
    }
}

TEST(PositionValue, PerftCountsOnAValue) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t leaves;
        uint64_t allPromotions;
    };
    // No promotion fits within three plies of the first position, so both counts are 97862. The
    // second has a pawn on a7, one step from promoting, and its 0 means that the plain count is
    // skipped and only the count with all promotions is checked.
    const Case cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862, 97862},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 3, 0, 9467},
    };
    // Both positions still have castling rights, so a counter that took its rights from these
    // flags would miss the castling moves and come out with a different total.
    restoreCastlingRights(ALL_LOST);
    for (const Case& c : cases) {
        Position position = fromFen(c.fen);
        if (c.leaves) {
            EXPECT_EQ(perft(position, c.depth), c.leaves) << c.fen;
            // The fast counter has to reach the same total as the plain one, which checks each
            // against the other as well as against the table.
            EXPECT_EQ(fastPerft(position, c.depth), c.leaves) << c.fen;
        }
        EXPECT_EQ(perftAllPromotions(position, c.depth), c.allPromotions) << c.fen;
        EXPECT_EQ(fastPerftAllPromotions(position, c.depth), c.allPromotions) << c.fen;
    }
    EXPECT_TRUE(sameRights(saveCastlingRights(), ALL_LOST));
    resetCastlingRights();
}

}  // namespace
