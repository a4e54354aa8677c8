// The engine's review on the play screen: a game with a known blunder analysed to the end (marks,
// graph, better move, accuracy, notes in the PGN), "find the better move", the analysis kept with
// the saved game, and the analysis cancelled with the screen.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/label.h"
#include "game_fixture.h"
#include "play/board_geometry.h"
#include "play/computer_thinking.h"
#include "play/review_panel.h"
#include "play/review_state.h"

namespace playtest {
namespace {

// 1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6?? 4. Qxf7#: Black's third move allows the mate (Qe7 holds f7).
const char* const kScholarsMate = "E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7";
constexpr int kBlunder = 5;  // the half-move of Nf6

int threadsOfProcess() {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

class EngineReviewTest : public GameTest {
  protected:
    void TearDown() override {
        ComputerThinking::resetPacing();
        GameTest::TearDown();
    }

    ReviewPanel* panel() const {
        return dynamic_cast<ReviewPanel*>(host_->findByName(ReviewPanel::kName));
    }
    std::string message() const { return panel() == nullptr ? "" : panel()->message(); }

    // Taps the widget with the tag (a button of the panel or of the screen).
    void tapTag(int tag) {
        engine::Node* button = host_->findByTag(tag);
        ASSERT_NE(button, nullptr) << "tag " << tag;
        ASSERT_TRUE(button->isVisible()) << "tag " << tag;
        engine::Size size = button->getContentSize();
        engine::Vec2 centre =
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        host_->tap(centre.x, centre.y);
        host_->advance(0.05);
    }

    // Runs frames until the analysis (or a try's judgement) is over; bounded by the wall clock,
    // as a worker thread thinks in real time.
    void runAnalysis() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < end) {
            const EngineReview* review = screen()->getEngineReview();
            if (review != nullptr && !review->analysis && !review->judge) return;
            host_->advance(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FAIL() << "the analysis did not end";
    }

    // The scholar's mate, reviewed from the result page and analysed to the end.
    void reviewTheMate() {
        openScreen();
        playAll(kScholarsMate);
        ASSERT_FALSE(screen()->getGameRunning());
        tapTag(PlayingScene::kTagReview);
        ASSERT_NE(panel(), nullptr);
        host_->advance(0.6);  // the pages scroll to it where it is one of them
        tapTag(EngineReview::kTagAnalyse);
        EXPECT_EQ(message().rfind("Analysing ", 0), 0u) << message();
        runAnalysis();
    }

    // The class glyph of each half-move that has one, as "ply:glyph".
    std::vector<std::string> historyGlyphs() {
        std::vector<std::string> found;
        const std::vector<engine::Widget*>& lines = screen()->getHistoryList()->getItems();
        for (std::size_t line = 0; line < lines.size(); ++line) {
            for (int tag : {PlayingScene::kTagTeam1Entry, PlayingScene::kTagTeam2Entry}) {
                engine::Node* entry = lines[line]->getChildByTag(tag);
                if (entry == nullptr) continue;
                auto* glyph =
                    dynamic_cast<engine::Label*>(entry->getChildByTag(EngineReview::kTagClassMark));
                if (glyph != nullptr)
                    found.push_back(std::to_string(2 * line + (tag == 1 ? 1 : 0)) + ":" +
                                    glyph->getText());
            }
        }
        return found;
    }

    // The squares the board under review marks with the better move.
    std::vector<int> betterMoveSquares() const {
        std::vector<int> squares;
        engine::Node* board = screen()->getReviewBoard();
        if (board == nullptr) return squares;
        for (engine::Node* child : board->getChildren()) {
            if (child->getName() != EngineReview::kBetterMoveName) continue;
            engine::Rect box = child->getBoundingBox();
            for (int index = 0; index < 64; ++index) {
                engine::Vec2 centre = centreOf(index);
                if (std::abs(box.midX() - centre.x) < 1 && std::abs(box.midY() - centre.y) < 1)
                    squares.push_back(index);
            }
        }
        std::sort(squares.begin(), squares.end());
        return squares;
    }

    void shoot(const std::string& name) {
        const char* folder = std::getenv("PASSANT_SHOTS_DIR");
        if (folder == nullptr) return;
        host_->advance(0.6);  // the history's scroll
        EXPECT_TRUE(host_->saveScreenshot(std::string(folder) + "/" + name + ".png"));
    }
};

TEST_F(EngineReviewTest, TheBlunderIsMarkedWithTheBetterMoveOnTheBoardAndInTheHistory) {
    reviewTheMate();
    const EngineReview* review = screen()->getEngineReview();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(review->review.complete);
    // Nf6 alone is a blunder; the engine would have defended f7 with the queen.
    const MoveReview& blunder = review->review.moves[kBlunder];
    EXPECT_EQ(blunder.moveClass, MoveClass::Blunder);
    EXPECT_EQ(blunder.betterSan, "Qe7");
    std::vector<std::string> blunders;
    for (const std::string& glyph : historyGlyphs())
        if (glyph.size() > 2 && glyph.substr(glyph.size() - 2) == "??") blunders.push_back(glyph);
    EXPECT_EQ(blunders, std::vector<std::string>{"5:??"});
    // The mate's own position: each side's accuracy, White's the higher.
    EXPECT_EQ(screen()->getReviewPly(), 7);
    EXPECT_EQ(message().rfind("Accuracy: White ", 0), 0u) << message();
    EXPECT_GT(review->review.team1.accuracy, review->review.team2.accuracy);
    EXPECT_EQ(panel()->positionCount(), 8);

    // Back to the blunder: named, its better move on the board (d8 to e7) and beside its entry.
    press("Left");
    EXPECT_EQ(screen()->getReviewPly(), 6);
    EXPECT_EQ(message(), "Nf6?? blunder. Better: Qe7");
    EXPECT_EQ(betterMoveSquares(), (std::vector<int>{square("E7"), square("D8")}));
    engine::Node* note = host_->findByName(EngineReview::kBetterMoveNoteName);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(textsOf(note), std::vector<std::string>{"Qe7"});
    shoot("engine_review_blunder_1080x1920");

    // A move the engine agrees with shows no better move.
    press("Home");
    press("Right");
    EXPECT_EQ(screen()->getReviewPly(), 1);
    EXPECT_TRUE(betterMoveSquares().empty());
    EXPECT_EQ(host_->findByName(EngineReview::kBetterMoveNoteName), nullptr);

    // A tap on the graph steps there; n steps to the next marked move (Qh5?!, then Nf6??).
    engine::Vec2 column = panel()->columnCentre(3);
    host_->tap(column.x, column.y);
    host_->advance(0.05);
    EXPECT_EQ(screen()->getReviewPly(), 3);
    press("n");
    EXPECT_EQ(screen()->getReviewPly(), kBlunder);
    press("n");
    EXPECT_EQ(screen()->getReviewPly(), kBlunder + 1);
}

TEST_F(EngineReviewTest, CopyGameCarriesTheEvaluationsAndGlyphsOnceReviewed) {
    openScreen();
    playAll(kScholarsMate);
    std::string plain = screen()->gamePgn();
    EXPECT_EQ(plain.find("[%eval"), std::string::npos);
    tapTag(PlayingScene::kTagReview);
    tapTag(EngineReview::kTagAnalyse);
    runAnalysis();
    std::string annotated = screen()->gamePgn();
    // After Nf6 White mates in one; the line may break between a move and its comment.
    EXPECT_NE(annotated.find("3... Nf6??"), std::string::npos) << annotated;
    EXPECT_NE(annotated.find("{[%eval #1] better Qe7}"), std::string::npos) << annotated;
    EXPECT_NE(annotated.find("4. Qxf7# 1-0"), std::string::npos) << annotated;
    // The tags and moves are those of the plain game.
    EXPECT_EQ(annotated.substr(0, annotated.find("1. e4")), plain.substr(0, plain.find("1. e4")));
}

TEST_F(EngineReviewTest, FindTheBetterMoveAcceptsTheEnginesMoveAndRefusesABadOne) {
    reviewTheMate();
    press("Left");
    ASSERT_EQ(screen()->getReviewPly(), kBlunder + 1);
    struct Try {
        const char* from;
        const char* to;
        const char* verdict;
    };
    // a6 leaves the mate on f7, and the engine says how; tried again, Qe7 is its own move.
    tapTag(EngineReview::kTagFindBetter);
    for (const Try& t : {Try{"A7", "A6", "a6? The engine answers Qxf7#. Better: Qe7"},
                         Try{"D8", "E7", "Well found! Qe7 keeps the chances"}}) {
        SCOPED_TRACE(t.from);
        EXPECT_EQ(screen()->getReviewPly(), kBlunder);  // the position before the blunder
        EXPECT_EQ(message(), "Find a better move for Black");
        EXPECT_TRUE(betterMoveSquares().empty());  // not given away
        EXPECT_EQ(host_->findByName(EngineReview::kBetterMoveNoteName), nullptr);
        tapSquare(t.from);
        tapSquare(t.to);
        runAnalysis();
        EXPECT_EQ(message(), t.verdict);
        // The board under review shows the move tried; the live board is untouched.
        bool shown = false;
        for (engine::Node* child : screen()->getReviewBoard()->getChildren()) {
            auto* man = dynamic_cast<ChessMan*>(child);
            shown = shown || (man != nullptr && man->getIndex() == square(t.to));
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(codeAt(t.to), 0);
        if (t.verdict[0] == 'a') {
            // Refused: the better move is shown, and the player may try again.
            EXPECT_EQ(betterMoveSquares(), (std::vector<int>{square("E7"), square("D8")}));
            tapTag(EngineReview::kTagTryAgain);
        }
    }
    tapTag(EngineReview::kTagEndTry);
    EXPECT_EQ(screen()->getReviewPly(), kBlunder + 1);
    EXPECT_EQ(screen()->getEngineReview()->tryState, EngineReview::Try::None);

    // Stepping away ends a try.
    tapTag(EngineReview::kTagFindBetter);
    press("Left");
    EXPECT_EQ(screen()->getReviewPly(), kBlunder - 1);
    EXPECT_EQ(screen()->getEngineReview()->tryState, EngineReview::Try::None);
    press("Right");
    press("Right");

    // Hint shows the better move while trying.
    tapTag(EngineReview::kTagFindBetter);
    tapTag(EngineReview::kTagHint);
    EXPECT_EQ(message(), "Find a better move for Black. Hint: Qe7");
    EXPECT_EQ(betterMoveSquares(), (std::vector<int>{square("E7"), square("D8")}));
    shoot("engine_review_try_1080x1920");
    // Escape ends the try with the review; the finished game's result page comes back.
    press("Escape");
    EXPECT_EQ(screen()->getReviewPly(), -1);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(EngineReviewTest, TheAnalysisIsKeptWithTheSavedGameAndNotComputedTwice) {
    // A game in progress reviewed from its history and analysed.
    saveGameOf(gameModes::kTwoPlayers, "E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 A2A3");
    openScreen();
    ASSERT_TRUE(screen()->getGameRunning());
    screen()->reviewPosition(2);
    ASSERT_NE(screen()->getEngineReview(), nullptr);
    tapTag(EngineReview::kTagAnalyse);
    // Half way, the review is left: what was found is kept.
    for (int i = 0; i < 400 && screen()->getEngineReview()->positionsDone() < 3; ++i)
        host_->advance(0.05);
    press("Escape");
    EXPECT_EQ(screen()->getReviewPly(), -1);
    screen()->reviewPosition(2);
    int done = screen()->getEngineReview()->positionsDone();
    EXPECT_GE(done, 3);
    EXPECT_EQ(message(), "Analysed " + std::to_string(done) + "/8");
    tapTag(EngineReview::kTagAnalyse);
    runAnalysis();
    EXPECT_TRUE(screen()->getEngineReview()->review.complete);
    game()->saveGame();

    // The same game resumed on a new screen shows the review at once.
    openScreen();
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 7u);
    screen()->reviewPosition(kBlunder + 1);
    const EngineReview* review = screen()->getEngineReview();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->analysis, nullptr);
    EXPECT_EQ(review->positionsDone(), 8);
    EXPECT_EQ(message(), "Nf6?? blunder. Better: Qe7");

    // The game goes on: the positions both games share keep their verdicts (all but the old
    // last one, which was judged as the end), the new ones wait for Analyse.
    screen()->leaveReview();
    play("H7", "H6");
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 8u);
    screen()->reviewPosition(2);
    EXPECT_EQ(screen()->getEngineReview()->positionsDone(), 7);
    EXPECT_EQ(message(), "Analysed 7/9");
    screen()->leaveReview();
    ASSERT_TRUE(screen()->getUndoButton()->isVisible());
    tapUndo();
    host_->advance(1.2);
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 7u);

    // A damaged text is left aside: the review starts afresh, the game is the same.
    game()->saveGame();
    engine::PersistentStore::shared().setString("SAVE_ANALYSIS", "analysis 1 8 0:Qe7:3 ? x");
    openScreen();
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 7u);
    screen()->reviewPosition(kBlunder + 1);
    EXPECT_EQ(screen()->getEngineReview()->positionsDone(), 0);
    EXPECT_EQ(message(), "");

    // Another game of the same length finds nothing of it.
    screen()->leaveReview();
    saveGameOf(gameModes::kTwoPlayers, "D2D4 D7D5 C1F4 C8F5 E2E3 E7E6");
    openScreen();
    screen()->reviewPosition(3);
    EXPECT_EQ(screen()->getEngineReview()->positionsDone(), 0);
    EXPECT_EQ(message(), "");
}

TEST_F(EngineReviewTest, LeavingTheScreenEndsTheWorkerWithNoFrameLost) {
    ComputerThinking::setPacing(ComputerThinking::Pacing::WorkerThread);
    openScreen();
    std::mt19937 random(11);
    for (int ply = 0; ply < 40; ++ply) {
        ASSERT_TRUE(playRandomMove(random)) << "ply " << ply;
        host_->advance(1.2);
    }
    ASSERT_TRUE(screen()->getGameRunning());
    int threadsBefore = threadsOfProcess();
    screen()->reviewPosition(20);
    ASSERT_NE(screen()->getEngineReview(), nullptr);
    tapTag(EngineReview::kTagAnalyse);
    ASSERT_NE(screen()->getEngineReview()->analysis, nullptr);
    // The worker's thread (a sanitizer may start one of its own with the first thread).
    int threadsDuring = threadsOfProcess();
    EXPECT_GT(threadsDuring, threadsBefore);
    long framesBefore = engine::runtime().getFrameCount();
    host_->advanceFrames(30);
    EXPECT_EQ(engine::runtime().getFrameCount(), framesBefore + 30);
    EXPECT_LT(screen()->getEngineReview()->positionsDone(), 41);
    // The menu replaces the screen: the worker is stopped and its thread joined.
    SceneHandler::getInstance()->runSceneWithID(1);
    host_->advanceFrames(2);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(threadsOfProcess(), threadsDuring - 1);
}

// The desktop's way: the worker thread with the timed bound finds the same blunder, and a try is
// judged on a thread too.
TEST_F(EngineReviewTest, TheWorkerThreadFindsTheBlunderAndJudgesATry) {
    ComputerThinking::setPacing(ComputerThinking::Pacing::WorkerThread);
    reviewTheMate();
    ASSERT_TRUE(screen()->getEngineReview()->review.complete);
    press("Left");
    // Timed, the engine may defend f7 with the queen or shut the diagonal with g6.
    EXPECT_EQ(message().rfind("Nf6?? blunder. Better: ", 0), 0u) << message();
    tapTag(EngineReview::kTagFindBetter);
    tapSquare("A7");
    tapSquare("A6");
    runAnalysis();
    EXPECT_EQ(message().rfind("a6? The engine answers Qxf7#. Better: ", 0), 0u) << message();
}

class EngineReviewShapeTest : public EngineReviewTest,
                              public ::testing::WithParamInterface<std::tuple<int, int, int>> {
  protected:
    void SetUp() override {
        width_ = std::get<0>(GetParam());
        height_ = std::get<1>(GetParam());
        // Before the atlases are loaded.
        engine::PersistentStore::shared().setInt("KEY_THEME", std::get<2>(GetParam()));
        EngineReviewTest::SetUp();
    }
};

// The panel, the graph and the marks at each shape and theme: on the screen, clear of the board
// and the pages, with its buttons inside it.
TEST_P(EngineReviewShapeTest, ThePanelStaysClearOfTheBoard) {
    reviewTheMate();
    press("Left");
    ReviewPanel* shown = panel();
    ASSERT_NE(shown, nullptr);
    engine::Rect box = shown->getBoundingBox();
    engine::Vec2 origin = shown->convertToWorldSpace(engine::Vec2(0, 0));
    float boardBottom = centreOf(0).y - boardGeometry::squareHeight() / 2;
    if (shown->getParent() == screen()) {
        EXPECT_LE(origin.y + box.size.height, boardBottom);
        EXPECT_GE(origin.y, screen()->getPageList()->getPositionY() +
                                screen()->getPageList()->getContentSize().height);
    } else {
        // A page of its own under the board where there is no room beside it.
        auto* page = dynamic_cast<engine::Widget*>(shown->getParent());
        ASSERT_NE(page, nullptr);
        EXPECT_GE(screen()->getPageList()->getIndex(page), 0);
    }
    EXPECT_EQ(historyGlyphs().empty(), false);
    shoot("engine_review_" + std::to_string(width_) + "x" + std::to_string(height_) + "_theme" +
          std::to_string(std::get<2>(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EngineReviewShapeTest,
                         ::testing::Values(std::make_tuple(1080, 1920, 1),
                                           std::make_tuple(1536, 2048, 1),
                                           std::make_tuple(1080, 2400, 7),
                                           std::make_tuple(1080, 1920, 5)));

}  // namespace
}  // namespace playtest
