// What the board and the clock panel tell at a glance, on both screens: the side to move, a king
// in check, the selection apart from its destinations, and both squares of the last move.
#include <algorithm>
#include <tuple>

#include "assets/resources.h"
#include "game_fixture.h"

namespace playtest {
namespace {

using Squares = std::vector<int>;

class AtAGlanceTest : public GameTest {
  protected:
    static Squares squaresOf(const char* a, const char* b) {
        Squares s{square(a), square(b)};
        std::sort(s.begin(), s.end());
        return s;
    }

    // The squares that glow red, as (Team 1's, Team 2's); -1 where none glows.
    std::pair<int, int> glowingSquares() const {
        auto at = [this](engine::Sprite* glow) {
            if (!glow->isVisible()) return -1;
            for (int index = 0; index < 64; ++index) {
                if (glow->getPosition() == centreOf(index)) return index;
            }
            return -2;
        };
        return {at(screen()->getTeam1CheckGlow()), at(screen()->getTeam2CheckGlow())};
    }

    // The side the clock panel marks: 1 or 2, 0 for none. The marked side's king and time are
    // bright and the other side's dimmed; with none marked all four are bright.
    int markedSide() const {
        const PlayingScene* s = screen();
        bool team1Bright = s->getTeam1ClockIcon()->getOpacity() == 255 &&
                           s->getTeam1ClockLabel()->getOpacity() == 255;
        bool team2Bright = s->getTeam2ClockIcon()->getOpacity() == 255 &&
                           s->getTeam2ClockLabel()->getOpacity() == 255;
        bool team1Dim = s->getTeam1ClockIcon()->getOpacity() < 160 &&
                        s->getTeam1ClockLabel()->getOpacity() < 160;
        bool team2Dim = s->getTeam2ClockIcon()->getOpacity() < 160 &&
                        s->getTeam2ClockLabel()->getOpacity() < 160;
        engine::Sprite* mark = s->getTurnMarker();
        if (!mark->isVisible()) return team1Bright && team2Bright ? 0 : -1;
        if (mark->getPosition() == s->getTeam1ClockIcon()->getPosition() && team1Bright && team2Dim)
            return 1;
        if (mark->getPosition() == s->getTeam2ClockIcon()->getPosition() && team2Bright && team1Dim)
            return 2;
        return -1;
    }

    // The picture of the move block on a square, or "" without one.
    std::string blockFrameOn(const char* name) const {
        for (ChessMan* block : screen()->getMoveBlocks()) {
            if (block->getIndex() == square(name)) return block->getFrameName();
        }
        return "";
    }
};

// The selection ring, a dot on each empty destination, a ring around each piece to take; the
// hint's block follows the same rule.
TEST_F(AtAGlanceTest, TheSelectionLooksUnlikeItsDestinations) {
    openScreen();
    playAll("E2E4 D7D5");
    tapSquare("E4");
    ASSERT_NE(screen()->getChoiceBlock(), nullptr);
    EXPECT_EQ(screen()->getChoiceBlock()->getFrameName(), assets::frames::kSquareHighlight);
    EXPECT_EQ(blockFrameOn("E5"), assets::frames::kMoveDot);
    EXPECT_EQ(blockFrameOn("D5"), assets::frames::kCaptureRing);
    // The en-passant square is empty: a dot.
    playAll("E4E5 F7F5");
    tapSquare("E5");
    EXPECT_EQ(blockFrameOn("F6"), assets::frames::kMoveDot);
    EXPECT_EQ(blockFrameOn("E6"), assets::frames::kMoveDot);

    tapHint();
    ASSERT_EQ(screen()->getMoveBlocks().size(), 1u);
    ChessMan* hinted = screen()->getMoveBlocks().members()[0];
    EXPECT_EQ(hinted->getFrameName(),
              hinted->getValue() != 0 ? assets::frames::kCaptureRing : assets::frames::kMoveDot);
    EXPECT_EQ(screen()->getChoiceBlock()->getFrameName(), assets::frames::kSquareHighlight);
}

struct LastMoveCase {
    const char* name;
    const char* before;  // moves played first
    const char* from;    // the last move, played by taps or by drag
    const char* to;
    bool byDrag;
};

void PrintTo(const LastMoveCase& c, std::ostream* out) { *out << c.name; }

class LastMoveTest : public AtAGlanceTest, public ::testing::WithParamInterface<LastMoveCase> {};

// Once the next side may move, exactly the two squares of the last move are marked; a dragged
// piece's marked origin is its square, not where the finger let go.
TEST_P(LastMoveTest, MarksBothSquaresOfTheLastMoveOnly) {
    const LastMoveCase& c = GetParam();
    openScreen();
    playAll(c.before);
    const Squares before = markedSquares();
    if (c.byDrag) {
        dragSquare(c.from, c.to);
    } else {
        tapSquare(c.from);
        tapSquare(c.to);
    }
    host_->advance(1.2);
    ASSERT_NE(codeAt(c.to), 0) << "the move was not played";
    EXPECT_EQ(markedSquares(), squaresOf(c.from, c.to));
    EXPECT_EQ(screen()->getTeam1LastMoveFromMarker()->getFrameName(), assets::frames::kLastMove);
    // Taken back, the move before it is the last move again.
    tapUndo();
    EXPECT_EQ(markedSquares(), before);
}

INSTANTIATE_TEST_SUITE_P(
    ByEitherSide, LastMoveTest,
    ::testing::Values(LastMoveCase{"Team1Taps", "", "E2", "E4", false},
                      LastMoveCase{"Team2Taps", "E2E4", "G8", "F6", false},
                      LastMoveCase{"Team1Drag", "", "G1", "F3", true},
                      LastMoveCase{"Team2CaptureByDrag", "E2E4 D7D5 B1C3", "D5", "E4", true},
                      LastMoveCase{"Team1Castling", "E2E4 E7E5 G1F3 B8C6 F1C4 F8C5", "E1", "G1",
                                   false}),
    [](const ::testing::TestParamInfo<LastMoveCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(AtAGlanceTest, AgainstTheComputerItsMoveIsMarkedOnBothSquares) {
    openComputerScreen();
    play("E2", "E4");
    host_->advance(2.0);
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 2u);
    const Move* answer = game()->getPrevMove();
    ASSERT_NE(answer, nullptr);
    Squares expected{answer->fromRow * 8 + answer->fromCol, answer->toRow * 8 + answer->toCol};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(markedSquares(), expected);
}

// The checked king's square glows from the move that gives check until a move ends it, through
// an undo that brings the check back, on the king's new square after it has moved, and at a mate.
TEST_F(AtAGlanceTest, TheCheckedKingGlowsForAsLongAsTheCheckLasts) {
    const std::pair<int, int> none(-1, -1);
    openScreen();
    playAll("E2E4 E7E5 F1C4 D7D6");
    EXPECT_EQ(glowingSquares(), none);
    tapSquare("C4");
    tapSquare("F7");
    EXPECT_EQ(glowingSquares(), std::make_pair(-1, square("E8")));
    host_->advance(1.2);
    EXPECT_EQ(glowingSquares(), std::make_pair(-1, square("E8")));
    // Picked up, the king still glows: the glow is drawn over its selection ring.
    tapSquare("E8");
    ASSERT_NE(screen()->getChoiceBlock(), nullptr);
    const std::vector<engine::Node*>& drawn = screen()->getChildren();
    EXPECT_GT(std::find(drawn.begin(), drawn.end(), screen()->getTeam2CheckGlow()),
              std::find(drawn.begin(), drawn.end(), screen()->getChoiceBlock()));
    play("E8", "F7");  // the king takes the bishop
    EXPECT_EQ(glowingSquares(), none);
    tapUndo();
    EXPECT_EQ(glowingSquares(), std::make_pair(-1, square("E8")));
    playAll("E8E7 D1G4 A7A6");
    EXPECT_EQ(glowingSquares(), none);
    play("G4", "G5");
    EXPECT_EQ(glowingSquares(), std::make_pair(-1, square("E7")));

    // Fool's mate: Team 1's king glows on after the end.
    openScreen();
    playAll("F2F3 E7E5 G2G4 D8H4");
    ASSERT_FALSE(screen()->getGameRunning());
    host_->advance(2.0);
    EXPECT_EQ(glowingSquares(), std::make_pair(square("E1"), -1));
}

// A restored game shows at once its side to move, its check and both squares of its newest move.
TEST_F(AtAGlanceTest, ARestoredGameShowsItsSideToMoveItsCheckAndItsLastMove) {
    struct Case {
        int mode;
        const char* moves;
        int side;
        const char* glowing;  // or null
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {2, "E2E4 D7D5 F1B5", 2, "E8", "F1", "B5"},
        {2, "E2E4 E7E5 G1F3 G8F6 F1C4 F8C5 O-O O-O", 1, nullptr, "E8", "G8"},
        {3, "D2D4 D7D5 C2C4 E7E5 D4E5", 2, nullptr, "D4", "E5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        saveGameOf(c.mode, c.moves);
        if (c.mode == 3) {
            openComputerScreen();
        } else {
            openScreen();
        }
        EXPECT_EQ(markedSide(), c.side);
        EXPECT_EQ(glowingSquares().second, c.glowing ? square(c.glowing) : -1);
        EXPECT_EQ(markedSquares(), squaresOf(c.from, c.to));
    }
}

// mode (2 or 3), timed, Team 1 plays White.
class TurnMarkTest : public AtAGlanceTest,
                     public ::testing::WithParamInterface<std::tuple<int, bool, bool>> {};

// The clock panel marks the side to move from the moment the turn passes, whether the clocks run
// or show "--", whichever colour Team 1 plays; an undo marks the side it gives the move back to;
// once the game is over no side is marked.
TEST_P(TurnMarkTest, MarksTheSideToMoveUntilTheEnd) {
    int mode = std::get<0>(GetParam());
    bool timed = std::get<1>(GetParam()), team1White = std::get<2>(GetParam());
    storeInt("KEY_GAMEDATA_TIME_LIMIT", timed ? 5 : -1);
    storeBool("KEY_GAMEDATA_COLOR", team1White);
    if (mode == 3) {
        openComputerScreen();
    } else {
        openScreen();
    }
    EXPECT_EQ(markedSide(), 1);
    tapSquare("F2");
    tapSquare("F3");
    EXPECT_EQ(markedSide(), 2);  // the computer thinks, or the other player moves
    if (mode == 3) {
        host_->advance(2.0);
        ASSERT_EQ(game()->getVectorMoveUndo().size(), 2u);
        EXPECT_EQ(markedSide(), 1);
        tapUndo();  // both moves
        EXPECT_EQ(markedSide(), 1);
        return;
    }
    host_->advance(1.2);
    tapUndo();
    EXPECT_EQ(markedSide(), 1);
    playAll("F2F3 E7E5");
    EXPECT_EQ(markedSide(), 1);
    play("G2", "G4");
    EXPECT_EQ(markedSide(), 2);
    play("D8", "H4");
    ASSERT_FALSE(screen()->getGameRunning());
    EXPECT_EQ(markedSide(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TurnMarkTest,
                         ::testing::Combine(::testing::Values(2, 3), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) == 3 ? "Computer"
                                                                             : "TwoPlayers") +
                                    (std::get<1>(info.param) ? "Timed" : "Untimed") +
                                    (std::get<2>(info.param) ? "Team1White" : "Team1Black");
                         });

}  // namespace
}  // namespace playtest
