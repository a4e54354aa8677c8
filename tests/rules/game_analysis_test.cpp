// The engine's review of a finished game: the blunder is marked on the move that made it with a
// move that saves the game, the engine's own moves are never marked, the verdicts repeat however
// the work is sliced or cancelled, and they survive their text.
#include "rules/review/game_analysis.h"

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rules/review/analysis_text.h"
#include "rules/review/analysis_worker.h"
#include "rules/review/game_review.h"
#include "rules/review/review_pgn.h"
#include "rules/san.h"
#include "rules_helpers.h"

namespace {

// Node limit for the analyses built with testLimits(). Verdicts are compared between runs, so both
// sides of a comparison have to use the same limit.
constexpr uint64_t kTestNodes = 60000;

DeepLimits testLimits() {
    DeepLimits limits;
    limits.nodes = kTestNodes;
    return limits;
}

// Reads the game with EXPECT rather than ASSERT, because ASSERT cannot be used in a function that
// returns a value. After a failed read the caller still gets whatever plan the game holds.
AnalysisPlan planOf(const std::string& pgn) {
    PgnGame game;
    std::string error;
    EXPECT_TRUE(readPgnGame(pgn, &game, &error)) << error << "\n" << pgn;
    return game.plan;
}

// Steps until step() answers that the analysis is finished. Each call builds a fresh GameAnalysis,
// so two calls share no search results and can be compared to show that verdicts repeat.
std::vector<PositionVerdict> analysed(const AnalysisPlan& plan, uint64_t slice = 0) {
    GameAnalysis analysis(plan, testLimits());
    while (!analysis.step(slice)) {
    }
    return analysis.verdicts();
}

GameReview reviewOf(const std::string& pgn) {
    AnalysisPlan plan = planOf(pgn);
    return reviewGame(plan, analysed(plan), RankNames::Team1OnRank1);
}

// Exact equality, depth included, so a search that reached the same move by another amount of work
// counts as different. The score is compared even for positions that were not evaluated.
bool sameVerdicts(const std::vector<PositionVerdict>& a, const std::vector<PositionVerdict>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const PositionVerdict &x = a[i], &y = b[i];
        if (x.evaluated != y.evaluated || x.score != y.score || x.hasBestMove != y.hasBestMove ||
            x.depth != y.depth)
            return false;
        // The best move is looked at only where there is one; what bestMove holds otherwise does
        // not matter. Both sides agree on hasBestMove by now, so testing x is enough.
        if (x.hasBestMove &&
            (x.bestMove.piece != y.bestMove.piece || x.bestMove.fromRow != y.bestMove.fromRow ||
             x.bestMove.fromCol != y.bestMove.fromCol || x.bestMove.toRow != y.bestMove.toRow ||
             x.bestMove.toCol != y.bestMove.toCol ||
             promotionKind(&x.bestMove) != promotionKind(&y.bestMove)))
            return false;
    }
    return true;
}

// Linux lists one entry per thread in this directory. Names starting with a dot are the
// directory's own "." and "..", which are skipped. Answers 0 where the directory cannot be opened.
int threadsOfThisProcess() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// A game with one move that throws it away, and the moves that would have kept it.
struct BlunderCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // characters GoogleTest accepts there.
    const char* name;
    const char* pgn;
    // Counts half-moves, so even numbers are team 1's moves and odd ones team 2's. In "1. e4 e5 2.
    // Bc4 Nc6 3. Qh5 Nf6" the move Nf6 has index 5.
    int blunderIndex;                      // 0 for the first move
    std::vector<std::string> savingMoves;  // empty: any move the engine names
};

class BlunderMarked : public ::testing::TestWithParam<BlunderCase> {};

// Checks the review from both ends: move by move, then through the totals of each side and the
// list of blunders. The totals catch a blunder booked to the wrong side even when the marks on the
// moves are right.
TEST_P(BlunderMarked, OnTheMoveThatMadeItWithAMoveThatSaves) {
    const BlunderCase& c = GetParam();
    GameReview review = reviewOf(c.pgn);
    ASSERT_TRUE(review.complete);
    for (std::size_t i = 0; i < review.moves.size(); ++i) {
        const MoveReview& move = review.moves[i];
        SCOPED_TRACE(move.san);
        ASSERT_TRUE(move.evaluated);
        // The other moves may still be inaccuracies or mistakes; the case only promises that none
        // of them is a blunder.
        if (static_cast<int>(i) != c.blunderIndex) {
            EXPECT_NE(move.moveClass, MoveClass::Blunder);
            continue;
        }
        EXPECT_EQ(move.moveClass, MoveClass::Blunder) << "loss " << move.loss;
        ASSERT_TRUE(move.hasBetterMove);
        if (c.savingMoves.empty()) continue;
        // Compared as text, so savingMoves must be spelled exactly as the review writes SAN.
        EXPECT_NE(std::find(c.savingMoves.begin(), c.savingMoves.end(), move.betterSan),
                  c.savingMoves.end())
            << move.betterSan;
    }
    // Relies on the game starting with team 1 to move, as the games below do. Index 5 gives 5 % 2
    // = 1, so team 2 is the blunderer.
    const SideReview& blunderer = c.blunderIndex % 2 == 0 ? review.team1 : review.team2;
    const SideReview& other = c.blunderIndex % 2 == 0 ? review.team2 : review.team1;
    EXPECT_EQ(blunderer.blunders, 1);
    EXPECT_EQ(other.blunders, 0);
    EXPECT_LT(blunderer.accuracy, other.accuracy);
    EXPECT_EQ(movesOfClass(review, MoveClass::Blunder), std::vector<int>{c.blunderIndex});
}

INSTANTIATE_TEST_SUITE_P(
    Games, BlunderMarked,
    ::testing::Values(
        // Nf6 lets the queen take f7 with mate; g6, Qe7 or Qf6 cover it.
        BlunderCase{
            "ScholarsMate", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0", 5, {"g6", "Qe7", "Qf6"}},
        // The queen steps where the knight takes it.
        BlunderCase{"QueenLeftToTheKnight", "1. e4 e5 2. Nf3 Qg5 3. Nxg5 *", 3, {}},
        // A bishop given for the pawn on e4, which d5 covers.
        BlunderCase{
            "BishopForAPawn", "1. g3 e5 2. Bg2 d5 3. b3 e4 4. Bb2 Nf6 5. Bxe4 dxe4 *", 8, {}}),
    [](const ::testing::TestParamInfo<BlunderCase>& info) { return info.param.name; });

TEST(MoveClasses, ByTheLossInTheMoversExpectedScore) {
    struct Case {
        double loss;
        MoveClass moveClass;
    };
    // The pairs sit on both sides of each limit. A limit belongs to the graver class: 0.099 is
    // still an inaccuracy, 0.10 already a mistake.
    for (const Case& c : {Case{0.0, MoveClass::None}, Case{0.049, MoveClass::None},
                          Case{0.05, MoveClass::Inaccuracy}, Case{0.099, MoveClass::Inaccuracy},
                          Case{0.10, MoveClass::Mistake}, Case{0.199, MoveClass::Mistake},
                          Case{0.20, MoveClass::Blunder}, Case{1.0, MoveClass::Blunder}}) {
        EXPECT_EQ(classOfLoss(c.loss), c.moveClass) << c.loss;
    }
    // Even is even; a side's chances and its opponent's add up to one; mates are certain.
    EXPECT_DOUBLE_EQ(expectedScore(0), 0.5);
    // The curve must keep rising and stay below 1.0 even at 5000, where it is nearly flat: 5000
    // still has to beat 4970. A rounding or clamping that reached 1.0 would make a big advantage
    // look like a mate.
    for (int cp : {35, 100, 300, 900, 5000}) {
        EXPECT_NEAR(expectedScore(cp) + expectedScore(-cp), 1.0, 1e-12) << cp;
        EXPECT_GT(expectedScore(cp), expectedScore(cp - 30)) << cp;
        EXPECT_LT(expectedScore(cp), 1.0) << cp;
    }
    // Exact comparison on purpose. A mate a few half-moves away counts as fully certain, so taking
    // a slower mate costs the mover no expected score.
    EXPECT_EQ(expectedScore(DEEP_MATE_SCORE - 3), 1.0);
    EXPECT_EQ(expectedScore(-DEEP_MATE_SCORE), 0.0);
    // A knight given away from an even position is a blunder, a pawn at least an inaccuracy.
    EXPECT_EQ(classOfLoss(expectedScore(0) - expectedScore(-300)), MoveClass::Blunder);
    EXPECT_NE(classOfLoss(expectedScore(0) - expectedScore(-100)), MoveClass::None);
    // Together with the line before, this pins the loss of a pawn from an even position between
    // the inaccuracy and blunder limits.
    EXPECT_NE(classOfLoss(expectedScore(0) - expectedScore(-100)), MoveClass::Blunder);
    // Far ahead, a pawn more or less changes nothing.
    EXPECT_EQ(classOfLoss(expectedScore(1500) - expectedScore(1400)), MoveClass::None);
    EXPECT_DOUBLE_EQ(moveAccuracy(0), 100.0);
    EXPECT_GT(moveAccuracy(kInaccuracyLoss), moveAccuracy(kMistakeLoss));
    EXPECT_GT(moveAccuracy(kMistakeLoss), moveAccuracy(kBlunderLoss));
    // Even throwing away the whole expected score leaves an accuracy above zero.
    EXPECT_GT(moveAccuracy(1.0), 0.0);
}

TEST(MoveClasses, ScoresAsChessProgramsWriteThem) {
    struct Case {
        int score;
        const char* text;
    };
    // Mate scores lie below DEEP_MATE_SCORE by the distance in half-moves, and the text gives full
    // moves, rounded up: 5 half-moves are #3, and so are 6, here with the minus of the side being
    // mated. At distance 0 the sign still tells who is mated, hence "#-0".
    for (const Case& c : {Case{35, "0.35"}, Case{-120, "-1.20"}, Case{0, "0.00"}, Case{-5, "-0.05"},
                          Case{DEEP_MATE_SCORE - 5, "#3"}, Case{-(DEEP_MATE_SCORE - 6), "#-3"},
                          Case{DEEP_MATE_SCORE - 1, "#1"}, Case{DEEP_MATE_SCORE, "#0"},
                          Case{-DEEP_MATE_SCORE, "#-0"}}) {
        EXPECT_EQ(scoreText(c.score), c.text) << c.score;
    }
}

// The engine's own move is never marked, whatever its two searches disagree by; the move the
// engine would play instead is named only where the played move is another.
TEST(GameReview, TheEnginesOwnMoveLosesNothing) {
    // A game without moves still has one position, the start, so verdicts[0] is the engine's
    // choice for the first move.
    AnalysisPlan first = planOf("*");
    std::vector<PositionVerdict> verdicts = analysed(first);
    ASSERT_TRUE(verdicts[0].hasBestMove);
    // Castling flags live outside the board and are shared by the whole process. They are put back
    // after toSan so that writing the move cannot affect the review that follows.
    CastlingRights kept = saveCastlingRights();
    std::string engines = toSan(&first.start.board, TEAM_1, &first.start.previousMove,
                                verdicts[0].bestMove, RankNames::Team1OnRank1);
    restoreCastlingRights(kept);
    GameReview review = reviewOf("1. " + engines + " *");
    ASSERT_EQ(review.moves.size(), 1u);
    // Exactly zero, not nearly. The loss must not be taken from the difference of two searches,
    // which can disagree slightly about the same move.
    EXPECT_EQ(review.moves[0].loss, 0.0);
    EXPECT_FALSE(review.moves[0].hasBetterMove);
    EXPECT_EQ(review.moves[0].accuracy, 100.0);
}

// With one legal move the deep search gives no score of its own; the position takes the score
// of the one after it, in the game and past its end.
TEST(GameAnalysis, AForcedPositionTakesTheScoreOfTheNext) {
    const std::string fen = "7k/8/8/8/8/8/5PP1/r5K1 w - - 0 1";  // Kh2 only, a rook down
    // Without moves, the position after Kh2 is not part of the plan, so its score must come from
    // beyond the game's end. With "1. Kh2" it is positions[1], and the two verdicts can be
    // compared.
    for (const char* moves : {"", "1. Kh2"}) {
        SCOPED_TRACE(moves);
        AnalysisPlan plan = planOf("[SetUp \"1\"]\n[FEN \"" + fen + "\"]\n\n" + moves + " *");
        ASSERT_TRUE(plan.positions[0].forced);
        std::vector<PositionVerdict> verdicts = analysed(plan);
        ASSERT_TRUE(verdicts[0].evaluated);
        EXPECT_LT(verdicts[0].score, -300);
        ASSERT_TRUE(verdicts[0].hasBestMove);
        // Rows and columns count from 0 at a1, so row 1 and column 7 are h2.
        EXPECT_EQ(verdicts[0].bestMove.toRow, 1);
        EXPECT_EQ(verdicts[0].bestMove.toCol, 7);
        if (verdicts.size() > 1) {
            // No change of sign although the other side is to move: scores are from team 1's view
            // throughout.
            EXPECT_EQ(verdicts[0].score, verdicts[1].score);
        }
    }
}

TEST(GameAnalysis, EndsOfTheGameAreScoredWithoutASearch) {
    struct Case {
        const char* pgn;
        int lastScore;
    };
    // Mate by team 2, mate by team 1, stalemate, and the start standing for the third time after
    // eight half-moves. Both mates are worth the full DEEP_MATE_SCORE, negative when team 1 is
    // mated.
    for (const Case& c :
         {Case{"1. f3 e5 2. g4 Qh4# 0-1", -DEEP_MATE_SCORE},
          Case{"1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0", DEEP_MATE_SCORE},
          Case{"[SetUp \"1\"]\n[FEN \"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1\"]\n\n1. Qf7 *", 0},
          Case{"1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 *", 0}}) {
        SCOPED_TRACE(c.pgn);
        AnalysisPlan plan = planOf(c.pgn);
        GameAnalysis analysis(plan, testLimits());
        // step() is never called here, so what counts as done was settled by the constructor
        // alone.
        int before = analysis.positionsDone();
        EXPECT_GE(before, 1);
        EXPECT_TRUE(analysis.verdicts().back().evaluated);
        EXPECT_EQ(analysis.verdicts().back().score, c.lastScore);
        EXPECT_FALSE(analysis.verdicts().back().hasBestMove);
    }
}

TEST(GameAnalysis, PlanRefusesAnIllegalMoveAndKeepsTheCastlingFlags) {
    // A pattern unlike that of a fresh game, so that flags reset or overwritten by planning would
    // show.
    restoreCastlingRights(CastlingRights{true, false, false, true});
    AnalysisPlan plan;
    std::string error;
    Move e4 = moveOf(PAWN, 1, 4, 3, 4), e5 = moveOf(PAWN + TEAM_2_OFFSET, 6, 4, 4, 4);
    // The third move starts from e2, which the first one emptied. The error counts moves from 1.
    EXPECT_FALSE(planAnalysis(startingPosition(), {e4, e5, e4}, &plan, &error));
    EXPECT_EQ(error, "move 3 is not legal where it stands");
    EXPECT_TRUE(planAnalysis(startingPosition(), {e4, e5}, &plan, &error));
    EXPECT_EQ(plan.positions.size(), 3u);
    // Read after a refused plan and an accepted one, so neither may leave its own flags behind.
    CastlingRights now = saveCastlingRights();
    EXPECT_TRUE(now.team1KingSideLost && !now.team1QueenSideLost && !now.team2KingSideLost &&
                now.team2QueenSideLost);
    // The flags outlive this test; without the reset the next one would start with castlings lost.
    resetCastlingRights();
}

// Headless runs slice the work, always the same way; the desktop's worker and the console run
// it whole.
TEST(GameAnalysis, VerdictsRepeatForTheSameSlicing) {
    AnalysisPlan plan = planOf("1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 *");
    // Each slice size is compared with itself only. Whether 1500 and 7777 lead to equal verdicts
    // is not asked.
    for (uint64_t slice : {1500u, 7777u}) {
        EXPECT_TRUE(sameVerdicts(analysed(plan, slice), analysed(plan, slice))) << slice;
    }
    // Atomic because the worker's thread writes it and this one reads it.
    std::atomic<bool> startedOnItsThread{false};
    std::thread::id caller = std::this_thread::get_id();
    AnalysisWorker worker(std::make_unique<GameAnalysis>(plan, testLimits()),
                          [&]() { startedOnItsThread = std::this_thread::get_id() != caller; });
    // take() has to wait for the worker to finish, otherwise the verdicts would be incomplete.
    EXPECT_TRUE(sameVerdicts(worker.take()->verdicts(), analysed(plan)));
    EXPECT_TRUE(startedOnItsThread);

    GameAnalysis analysis(plan, testLimits());
    int steps = 0;
    // Counts only the calls that left work over, so more than one means the analysis really was
    // interrupted. Progress may stand still during a slice but never go back.
    for (int last = analysis.positionsDone(); !analysis.step(5000); ++steps) {
        EXPECT_GE(analysis.positionsDone(), last);
        last = analysis.positionsDone();
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(analysis.positionsDone(), analysis.positionCount());
}

TEST(AnalysisWorker, CancelEndsTheThreadAndKeepsWhatWasDone) {
    AnalysisPlan plan = planOf("1. d4 Nf6 2. c4 e6 3. Nc3 Bb4 4. e3 O-O 5. Bd3 d5 *");
    // Must be taken before the worker exists, so that the count after cancel() shows whether its
    // thread is gone.
    int threadsBefore = threadsOfThisProcess();
    DeepLimits slow;
    // More nodes than the other tests use, which gives cancel() time to land before the last
    // position is finished.
    slow.nodes = 150000;
    AnalysisWorker worker(std::make_unique<GameAnalysis>(plan, slow));
    // Turns a worker that makes no progress into a failed check instead of a test that hangs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (worker.positionsDone() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.cancel();
    // Counted directly after cancel(), so cancel() must not return before the thread has ended.
    EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
    EXPECT_FALSE(worker.finished());
    std::unique_ptr<GameAnalysis> analysis = worker.take();
    int done = analysis->positionsDone();
    EXPECT_GE(done, 2);
    EXPECT_LT(done, analysis->positionCount());
    int evaluated = 0;
    // Adds the flags as 0 or 1. A position cut off halfway must not be flagged as evaluated, or
    // the sum would exceed positionsDone().
    for (const PositionVerdict& v : analysis->verdicts()) evaluated += v.evaluated;
    EXPECT_EQ(evaluated, done);

    // Going on where it stopped, through a new worker, ends as a run that was never stopped.
    AnalysisWorker again(std::move(analysis));
    std::unique_ptr<GameAnalysis> finished = again.take();
    EXPECT_TRUE(finished->done());
    GameAnalysis straight(plan, slow);
    straight.step();
    // Holds only if the position that was being searched at the cancel leaves no trace in the
    // later verdicts.
    EXPECT_TRUE(sameVerdicts(finished->verdicts(), straight.verdicts()));
}

TEST(AnalysisText, RoundTripsWholeAndUnfinished) {
    AnalysisPlan plan = planOf(
        "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O *");
    GameAnalysis analysis(plan, testLimits());
    analysis.step(200000);
    // Guards the test itself: if the first step finished all 17 positions, part would equal whole
    // and the unfinished case would go untested.
    ASSERT_FALSE(analysis.done());
    std::vector<PositionVerdict> part = analysis.verdicts();
    analysis.step();
    std::vector<PositionVerdict> whole = analysis.verdicts();
    for (const std::vector<PositionVerdict>* verdicts : {&part, &whole}) {
        std::string text = analysisText(plan, *verdicts);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        std::vector<PositionVerdict> read;
        std::string error;
        ASSERT_TRUE(readAnalysisText(text, plan, &read, &error)) << error << "\n" << text;
        EXPECT_TRUE(sameVerdicts(read, *verdicts)) << text;
    }
    // An unfinished analysis read back goes on to the same end.
    std::vector<PositionVerdict> read;
    std::string error;
    ASSERT_TRUE(readAnalysisText(analysisText(plan, part), plan, &read, &error));
    GameAnalysis resumed(plan, testLimits(), read);
    // The verdicts read back count as done from the start, so the resumed run searches only what
    // is left.
    EXPECT_EQ(resumed.positionsDone(),
              static_cast<int>(std::count_if(
                  part.begin(), part.end(), [](const PositionVerdict& v) { return v.evaluated; })));
    resumed.step();
    EXPECT_TRUE(sameVerdicts(resumed.verdicts(), whole));
}

TEST(AnalysisText, DamagedTextIsRefusedAndChangesNothing) {
    AnalysisPlan plan = planOf("1. e4 e5 *");
    // 12345 is a marker: if it is still there after a refused text, the reader has not overwritten
    // the caller's verdicts.
    std::vector<PositionVerdict> kept(plan.positions.size());
    kept[0].evaluated = true;
    kept[0].score = 12345;
    std::vector<PositionVerdict> good;
    std::string error;
    // The intact text is accepted first, so the refusals below come from the damage. After the
    // word, a version and the number of positions, each entry gives score, best move and depth,
    // with "-" where there is no move.
    ASSERT_TRUE(readAnalysisText("analysis 1 3 1:e4:1 2:e5:1 3:-:0", plan, &good, &error)) << error;
    // Covers the word, the version, a count that disagrees with the plan, missing and surplus
    // entries, moves not legal in their position, and numbers that are malformed, out of range,
    // negative or too long to convert. "1:e5:1" fails in first place because team 1 is to move
    // there.
    for (const char* damaged : {
             "",
             "analysis",
             "analysis 2 3 1:e4:1 2:e5:1 3:-:0",
             "review 1 3 1:e4:1 2:e5:1 3:-:0",
             "analysis 1 4 1:e4:1 2:e5:1 3:-:0 ?",
             "analysis 1 3 1:e4:1 2:e5:1",
             "analysis 1 3 1:e4:1 2:e5:1 3:-:0 ?",
             "analysis 1 3 1:e5:1 2:e5:1 3:-:0",
             "analysis 1 3 1:O-O:1 2:e5:1 3:-:0",
             "analysis 1 3 x:e4:1 2:e5:1 3:-:0",
             "analysis 1 3 99999999:e4:1 2:e5:1 3:-:0",
             "analysis 1 3 1:e4:-1 2:e5:1 3:-:0",
             "analysis 1 3 1:e4 2:e5:1 3:-:0",
             "analysis 1 3 1::1 2:e5:1 3:-:0",
             "analysis 1 -3 ? ? ?",
             "analysis 1 99999999999999999999 ? ? ?",
         }) {
        std::vector<PositionVerdict> verdicts = kept;
        std::string error;
        EXPECT_FALSE(readAnalysisText(damaged, plan, &verdicts, &error)) << damaged;
        // rfind with position 0 can match only at the beginning, so this tests for the prefix.
        EXPECT_EQ(error.rfind("damaged analysis: ", 0), 0u) << error;
        EXPECT_EQ(verdicts[0].score, 12345) << damaged;
    }
}

}  // namespace
