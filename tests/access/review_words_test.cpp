// The accessible layer and the engine's review: each position says its move's class and the
// engine's better move, n and p step from mistake to mistake, the panel's buttons are named
// controls, and a move tried again is judged aloud.
#include "access/announcements.h"
#include "access/keyboard_play.h"
#include "access/narrator.h"
#include "play/review_panel.h"
#include "play/review_state.h"
#include "tests/play/play_fixture.h"

namespace {

// Both tests play the same mate in seven plies, open a review and let runAnalysis drive the clock
// until the engine is done. One then steps through the positions by keys and compares ply and
// speech at each stop; the other follows the panel's button as its name changes and plays a better
// move in place of a mistake. The analysis advances only while the host's clock does, so the
// classes and better moves are read after runAnalysis returns.
class ReviewWordsTest : public playtest::PlayScreenTest {
  protected:
    void TearDown() override {
        keyboardPlay::remove();
        PlayScreenTest::TearDown();
    }
    void runAnalysis() {
        // At most 400 steps of 0.1 seconds, 40 seconds of host time. The review is finished when
        // it holds neither an analysis nor a judge.
        for (int i = 0; i < 400; ++i) {
            const EngineReview* review = screen()->getEngineReview();
            if (review != nullptr && !review->analysis && !review->judge) return;
            host_->advance(0.1);
        }
        FAIL() << "the analysis did not end";
    }
};

TEST_F(ReviewWordsTest, EachPositionSaysItsClassAndTheBetterMove) {
    narrator::install();
    keyboardPlay::install();
    openScreen();
    host_->advance(0.1);
    // 3... Nf6?? allows the mate; 3. Qh5 is an inaccuracy.
    playAll("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7");
    screen()->reviewPosition(7);
    screen()->startEngineReview();
    announcements::clear();
    runAnalysis();
    std::vector<std::string> said = announcements::take();
    // The feed was emptied after the analysis started, so exactly one sentence may come from its
    // whole run.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Analysis done. Accuracy: White ", 0), 0u) << said[0];

    struct Step {
        const char* key;
        int ply;
        const char* said;
    };
    // Each row starts at the ply the row before reached. From 0, n passes over the first four
    // plies to 5, White's third move; at 6 it finds nothing further, since the mating move is no
    // mistake, and the ply stays.
    const Step steps[] = {
        {"Left", 6, "Move 3: Black knight from g8 to f6. Blunder. Better was Qe7"},
        {"p", 5, "Move 3: White queen from d1 to h5. Inaccuracy. Better was Nf3"},
        {"p", 5, "No more mistakes"},
        {"Home", 0, "Start position"},
        {"n", 5, "Move 3: White queen from d1 to h5. Inaccuracy. Better was Nf3"},
        {"n", 6, "Move 3: Black knight from g8 to f6. Blunder. Better was Qe7"},
        {"n", 6, "No more mistakes"},
        {"Right", 7, "Move 4: White queen from h5 to f7, takes black pawn. Checkmate"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        press(step.key);
        EXPECT_EQ(screen()->getReviewPly(), step.ply);
        EXPECT_EQ(announcements::take(), std::vector<std::string>{step.said});
    }
}

TEST_F(ReviewWordsTest, ThePanelsButtonsAreNamedAndATryIsJudgedAloud) {
    narrator::install();
    openScreen();
    host_->advance(0.1);
    playAll("E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7");
    screen()->reviewPosition(6);
    auto* panel = dynamic_cast<ReviewPanel*>(host_->findByName(ReviewPanel::kName));
    ASSERT_NE(panel, nullptr);
    // The widget is looked up at each call because the panel's button changes with the review. A
    // missing one gives an empty name, which fails the comparison.
    auto named = [this](int tag) {
        auto* widget = dynamic_cast<engine::Widget*>(host_->findByTag(tag));
        return widget == nullptr ? std::string() : widget->accessible().name;
    };
    EXPECT_EQ(named(EngineReview::kTagAnalyse), "Analyse");
    screen()->startEngineReview();
    runAnalysis();
    EXPECT_EQ(named(EngineReview::kTagFindBetter), "Find the better move");
    announcements::clear();
    // The review stands at ply 6, after Black's knight move, so the try is for Black.
    screen()->tryBetterMove();
    EXPECT_EQ(announcements::take().back(), "Find a better move for Black");
    // Squares pressed as keyboard play and the move box press them.
    screen()->pressSquare(playtest::square("D8"));
    // The second press completes Qe7, the move the review names as better, and the verdict is
    // expected without the clock advancing.
    screen()->pressSquare(playtest::square("E7"));
    EXPECT_EQ(announcements::take().back(), "Well found! Qe7 keeps the chances");
}

}  // namespace
