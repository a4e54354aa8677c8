// The history lines, the captured rows, the page buttons and a restored game.
#include "engine/persistent_store.h"
#include "engine/widgets.h"
#include "play_fixture.h"
#include "state/game_history.h"
#include "state/move_undo.h"

namespace playtest {
namespace {

using Strings = std::vector<std::string>;

// Finds the page and replay buttons by tag and taps them through the host, as a finger would.
class HistoryTest : public PlayScreenTest {
  protected:
    void tapButton(int tag) {
        engine::Node* button = host_->findByTag(tag);
        // A failed assert leaves only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        engine::Size size = button->getContentSize();
        // The position of a button is relative to its parent, while the tap needs a point in world
        // coordinates, so the button's own centre is converted.
        engine::Vec2 centre =
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        host_->tap(centre.x, centre.y);
    }
    void settle() { host_->advance(1.0); }
};

TEST_F(HistoryTest, CapturedRowsFitFifteenPiecesAndWidenAgainOnUndo) {
    openScreen();
    engine::ListView* row = screen()->getCapturedTeam2Row();
    // 8 + 2 + 2 + 2 + 1 = 15 pieces, as many as a side can lose, its king being the one that
    // stays.
    const int8_t codes[] = {21, 21, 21, 21, 21, 21, 21, 21, 22, 22, 23, 23, 24, 24, 25};
    for (int8_t code : codes) screen()->addChessManToDead(screen()->createChessManWithValue(code));
    ASSERT_EQ(row->getItemCount(), 15);
    // Starts far to the left so that the first holder passes; from then on each one must stand
    // more than 20 to the right of its neighbour.
    float x = -100;
    for (engine::Widget* holder : row->getItems()) {
        EXPECT_GT(holder->getPositionX(), x + 20) << "each piece shows a good part of itself";
        x = holder->getPositionX();
    }
    engine::Widget* last = row->getItems().back();
    // Captured pictures are drawn at 0.7 of their size. In a crowded row the holders are narrower
    // than that and the pictures overlap, but nothing covers the last one, so its holder keeps the
    // full width.
    float pictureWidth = last->getChildren()[0]->getContentSize().width * 0.7f;
    EXPECT_LE(last->getPositionX() + pictureWidth, 650.5f) << "the last piece is cut off";
    EXPECT_NEAR(last->getContentSize().width, pictureWidth, 0.01f);

    // Fewer pieces stand side by side without overlapping.
    for (int i = 0; i < 10; ++i) row->removeLastItem();
    // The pieces were taken straight out of the list, so the row has to be fitted again by hand.
    // The five left have room for their full width.
    screen()->fitCapturedRow(row);
    for (engine::Widget* holder : row->getItems()) {
        EXPECT_NEAR(holder->getContentSize().width,
                    holder->getChildren()[0]->getContentSize().width * 0.7f, 0.01f);
    }
}

TEST_F(HistoryTest, OneLinePerPairOfMovesLaidOutInTwoColumns) {
    openScreen();
    playAll("E2E4 E7E5");
    ASSERT_EQ(screen()->getHistoryList()->getItemCount(), 1);
    engine::Widget* line = screen()->getHistoryList()->getItem(0);
    // In this notation the x stands between the two squares of any move; neither pawn captured
    // anything here.
    EXPECT_EQ(textsOf(line), (Strings{"1.", "E2xE4", "E7xE5"}));
    EXPECT_FLOAT_EQ(line->getContentSize().height, 37.5f);

    engine::Node* white = line->getChildByTag(PlayingScene::kTagTeam1Entry);
    engine::Node* black = line->getChildByTag(PlayingScene::kTagTeam2Entry);
    ASSERT_NE(white, nullptr);
    ASSERT_NE(black, nullptr);
    auto* whitePawn = dynamic_cast<ChessMan*>(white->getChildByTag(PlayingScene::kTagMovedPicture));
    auto* blackPawn = dynamic_cast<ChessMan*>(black->getChildByTag(PlayingScene::kTagMovedPicture));
    ASSERT_NE(whitePawn, nullptr);
    ASSERT_NE(blackPawn, nullptr);
    EXPECT_FLOAT_EQ(whitePawn->getPositionX(), 92.5f);
    EXPECT_FLOAT_EQ(blackPawn->getPositionX(), 370);
    EXPECT_EQ(whitePawn->getValue(), PAWN);
    EXPECT_EQ(blackPawn->getValue(), PAWN + TEAM_2_OFFSET);
    // History pictures stand upright in both colours.
    EXPECT_EQ(blackPawn->getRotation(), 0);
    EXPECT_FLOAT_EQ(blackPawn->getScale(), 0.4f);
    // The picture of a captured piece is added to an entry only when the move took one.
    EXPECT_EQ(white->getChildByTag(PlayingScene::kTagCapturedPicture), nullptr);
    // One icon for each half-move, while the line number goes up only once for the pair.
    EXPECT_EQ(screen()->getHistoryIcons().size(), 2u);
    EXPECT_EQ(screen()->getNextMoveNumber(), 2);
}

TEST_F(HistoryTest, StandardNotationWritesEveryKindOfMove) {
    // The moves are given as pairs of squares, castling as the king's own step (E1G1), and lines
    // holds the expected texts. After an odd number of half-moves the last line has one move only:
    // seven of them make three full lines and "4.", "O-O".
    struct Case {
        const char* moves;
        std::vector<Strings> lines;
    };
    const Case cases[] = {
        {"E2E4 E7E5 G1F3 B8C6 F1C4 G8F6 E1G1",
         {{"1.", "e4", "e5"}, {"2.", "Nf3", "Nc6"}, {"3.", "Bc4", "Nf6"}, {"4.", "O-O"}}},
        {"D2D4 D7D5 B1C3 B8C6 C1F4 C8F5 D1D2 D8D7 E1C1 E8C8",
         {{"1.", "d4", "d5"},
          {"2.", "Nc3", "Nc6"},
          {"3.", "Bf4", "Bf5"},
          {"4.", "Qd2", "Qd7"},
          {"5.", "O-O-O", "O-O-O"}}},
        {"E2E4 D7D5 F1B5", {{"1.", "e4", "d5"}, {"2.", "Bb5+"}}},
        // En passant, and two knights that could go to the same square.
        {"E2E4 A7A6 E4E5 D7D5 E5D6 E8D7 G1F3 D7E6 B1C3 E6F6 F3D4 F6G6 C3E2",
         {{"1.", "e4", "a6"},
          {"2.", "e5", "d5"},
          {"3.", "exd6", "Kd7"},
          {"4.", "Nf3", "Ke6"},
          {"5.", "Nc3", "Kf6"},
          {"6.", "Nd4", "Kg6"},
          {"7.", "Nce2"}}},
        {"A2A4 B7B5 A4B5 A7A6 B5A6 C8B7 A6B7 B8C6 B7A8",
         {{"1.", "a4", "b5"},
          {"2.", "axb5", "a6"},
          {"3.", "bxa6", "Bb7"},
          {"4.", "axb7", "Nc6"},
          {"5.", "bxa8=Q"}}},
        {"E2E4 E7E5 F1C4 B8C6 D1H5 G8F6 H5F7",
         {{"1.", "e4", "e5"}, {"2.", "Bc4", "Nc6"}, {"3.", "Qh5", "Nf6"}, {"4.", "Qxf7#"}}},
    };
    // Stored once before the first screen opens; it stays on for all the cases and for the
    // restored game.
    engine::PersistentStore::shared().setBool("KEY_STANDARD_NOTATION", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        openScreen();
        playAll(c.moves);
        EXPECT_EQ(historyLines(), c.lines);
    }
    // A restored game is written the same way.
    openScreen();
    playAll(cases[0].moves);
    game()->saveGame();
    // The new screen picks up the game just saved, so its lines are written from the stored
    // records and not from moves played on it.
    openScreen();
    host_->advance(0.1);
    EXPECT_EQ(historyLines(), cases[0].lines);
}

// An en-passant capture takes a pawn from beside its target square: the entry shows that pawn,
// as played and once restored, for either side.
TEST_F(HistoryTest, AnEnPassantEntryShowsThePawnItTook) {
    struct Case {
        const char* moves;
        int line;
        int entryTag;
        int taken;
    };
    const Case cases[] = {
        {"E2E4 A7A6 E4E5 D7D5 E5D6", 2, PlayingScene::kTagTeam1Entry, PAWN + TEAM_2_OFFSET},
        {"A2A3 D7D5 A3A4 D5D4 E2E4 D4E3", 2, PlayingScene::kTagTeam2Entry, PAWN},
    };
    auto takenPicture = [this](const Case& c) {
        engine::Widget* line = screen()->getHistoryList()->getItem(c.line);
        engine::Node* entry = line == nullptr ? nullptr : line->getChildByTag(c.entryTag);
        auto* picture =
            entry == nullptr
                ? nullptr
                : dynamic_cast<ChessMan*>(entry->getChildByTag(PlayingScene::kTagCapturedPicture));
        return picture == nullptr ? 0 : picture->getValue();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        openScreen();
        playAll(c.moves);
        EXPECT_EQ(takenPicture(c), c.taken) << "as played";
        game()->saveGame();
        openScreen();
        host_->advance(1.2);
        EXPECT_EQ(takenPicture(c), c.taken) << "restored";
        const engine::ListView* row =
            isTeam_1(c.taken) ? screen()->getCapturedTeam1Row() : screen()->getCapturedTeam2Row();
        EXPECT_EQ(rowCodes(row), std::vector<int>{c.taken}) << "restored";
    }
}

TEST_F(HistoryTest, PageButtonsStopAtBothEndsAndTheResultPageComesFirst) {
    openScreen();
    ASSERT_EQ(screen()->getPageList()->getItemCount(), 2);
    tapButton(PlayingScene::kTagPreviousPage);
    EXPECT_EQ(screen()->getPageIndex(), 0);
    // The button sounds although there is no page before the first to go to.
    EXPECT_EQ(effects(), Strings{"button.mp3"});
    tapButton(PlayingScene::kTagNextPage);
    // The second tap finds no further page, so the index stays at 1.
    tapButton(PlayingScene::kTagNextPage);
    EXPECT_EQ(screen()->getPageIndex(), 1);
    settle();
    // The history page is in view.
    engine::ListView* pages = screen()->getPageList();
    // A page is 650 wide, so showing the second one moves the container 650 to the left.
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -650, 0.5);

    // The mate puts the result page in front of the two others and brings it into view, although
    // the history was showing.
    playAll("F2F3 E7E5 G2G4 D8H4");
    EXPECT_EQ(pages->getItemCount(), 3);
    EXPECT_EQ(screen()->getPageIndex(), 0);
    EXPECT_NEAR(pages->getInnerContainerPosition().x, 0, 0.5);
    tapButton(PlayingScene::kTagNextPage);
    tapButton(PlayingScene::kTagNextPage);
    // One tap more than there are pages to turn: 0, 1, 2 and still 2.
    tapButton(PlayingScene::kTagNextPage);
    EXPECT_EQ(screen()->getPageIndex(), 2);
    // Touches on the page buttons never reach the board.
    EXPECT_EQ(screen()->getSelectedPiece(), nullptr);
}

TEST_F(HistoryTest, ReplayButtonStartsANewGameOfTheSameMode) {
    openScreen();
    playAll("F2F3 E7E5 G2G4 D8H4");
    // Kept only to compare addresses; the ended screen is not used again.
    PlayingScene* ended = screen();
    engine::Node* replay = host_->findByTag(PlayingScene::kTagReplay);
    ASSERT_NE(replay, nullptr);
    host_->advance(0.6);
    tapButton(PlayingScene::kTagReplay);
    host_->advance(0.1);
    ASSERT_NE(screen(), nullptr);
    EXPECT_NE(screen(), ended);
    EXPECT_TRUE(screen()->getGameRunning());
    // The queen that gave mate on H4 is back on its starting square.
    EXPECT_EQ(codeAt("D8"), QUEEN + TEAM_2_OFFSET);
    EXPECT_FALSE(game()->getTurn());
    expectSpritesMatchBoard();
}

TEST_F(HistoryTest, RestoredGameIsRedrawnFromTheStore) {
    openScreen();
    // Nine half-moves with three captures and a castling.
    playAll("E2E4 D7D5 E4D5 D8D5 G1F3 D5A5 F1E2 A5A2 E1G1");
    std::vector<std::vector<std::string>> linesBefore = historyLines();
    std::vector<int> team1Before = rowCodes(screen()->getCapturedTeam1Row());
    std::vector<int> team2Before = rowCodes(screen()->getCapturedTeam2Row());
    // A copy, because getChessBroad points at the live board, which the next screen fills anew.
    Board boardBefore = *game()->getChessBroad();
    game()->saveGame();

    openScreen();
    host_->advance(0.1);
    // Restoring uses the saved game up: it no longer counts as saved once the screen has taken it
    // over.
    EXPECT_FALSE(game()->checkGameSaved());
    EXPECT_TRUE(game()->getTurn());
    for (int index = 0; index < 64; ++index) {
        EXPECT_EQ(getPieceAt(game()->getChessBroad(), index), boardBefore.squares[index]) << index;
    }
    expectSpritesMatchBoard();
    EXPECT_EQ(historyLines(), linesBefore);
    EXPECT_EQ(historyLines().back(), (Strings{"5.", "E1xG1"}));
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam1Row()), team1Before);
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam2Row()), team2Before);
    // A row holds the pieces its own team has lost: White's pawns fell on D5 and A2, Black's on
    // D5.
    EXPECT_EQ(team1Before, (std::vector<int>{PAWN, PAWN}));
    EXPECT_EQ(team2Before, (std::vector<int>{PAWN + TEAM_2_OFFSET}));
    // Team 1 has moved five times, so the sixth line is next.
    EXPECT_EQ(screen()->getNextMoveNumber(), 6);

    // The game goes on from there: Black answers into the line of White's castling.
    play("A2", "B1");
    // The reply completes the fifth line instead of opening a sixth, and the knight taken on B1
    // joins Team 1's row.
    EXPECT_EQ(historyLines().back(), (Strings{"5.", "E1xG1", "A2xB1"}));
    EXPECT_EQ(rowCodes(screen()->getCapturedTeam1Row()), (std::vector<int>{PAWN, PAWN, KNIGHT}));
}

// A restored game of 10,000 half-moves costs a few replays of its records in all, not one per
// history entry (50 million records), and rows for the lines near the view, not 5,000 lines.
TEST_F(HistoryTest, ALongRestoredGameIsReplayedAFewTimesAndHoldsAFewRows) {
    const std::size_t plies = 10000;
    openScreen();
    game()->saveGame();  // the starting position, to take its board text
    // Knights out and back: a game as long as wanted that never ends.
    const MoveUndo cycle[] = {{KNIGHT, 0, 6, 0, 2, 5, 0},
                              {KNIGHT + TEAM_2_OFFSET, 7, 6, 0, 5, 5, 0},
                              {KNIGHT, 2, 5, 0, 0, 6, 0},
                              {KNIGHT + TEAM_2_OFFSET, 5, 5, 0, 7, 6, 0}};
    std::string records;
    for (std::size_t ply = 0; ply < plies; ++ply)
        records += GameData::convertMoveUndoToString(&cycle[ply % 4]);
    engine::PersistentStore::shared().setString("SAVE_MOVE_UNDO", records);
    engine::PersistentStore::shared().flush();

    const std::size_t replayedBefore = recordsReplayed();
    openScreen();
    host_->advance(0.1);
    ASSERT_EQ(game()->getVectorMoveUndo().size(), plies);
    EXPECT_LT(recordsReplayed() - replayedBefore, 10 * plies);
    engine::RecyclingListView* list = screen()->getHistoryList();
    EXPECT_EQ(list->getItemCount(), static_cast<int>(plies / 2));
    // Only the lines near the view have rows; the others get theirs as they scroll in.
    host_->advance(1.0);
    EXPECT_GT(list->getRowWidgetCount(), 0);
    EXPECT_LE(list->getRowWidgetCount(), 16);
    ASSERT_NE(list->getItem(4999), nullptr);
    EXPECT_FALSE(list->getItem(4999)->getChildren().empty());
    EXPECT_EQ(historyLines().back(), (Strings{"5000.", "F3xG1", "F6xG8"}));
}

// A restored game of knights out and back: four hundred half-moves, the history at its end.
class LongHistoryTest : public HistoryTest {
  protected:
    void SetUp() override {
        HistoryTest::SetUp();
        openScreen();
        game()->saveGame();  // the starting position, to take its board text
        const MoveUndo cycle[] = {{KNIGHT, 0, 6, 0, 2, 5, 0},
                                  {KNIGHT + TEAM_2_OFFSET, 7, 6, 0, 5, 5, 0},
                                  {KNIGHT, 2, 5, 0, 0, 6, 0},
                                  {KNIGHT + TEAM_2_OFFSET, 5, 5, 0, 7, 6, 0}};
        std::string records;
        for (std::size_t ply = 0; ply < 400; ++ply)
            records += GameData::convertMoveUndoToString(&cycle[ply % 4]);
        engine::PersistentStore::shared().setString("SAVE_MOVE_UNDO", records);
        engine::PersistentStore::shared().flush();
        openScreen();
        host_->advance(1.2);  // the history has scrolled to its end
    }
    // The lines that have rows now, every row filled; each entry's picture is among the history
    // icons, and the list owns no more row widgets than it shows.
    int builtLines() const {
        engine::RecyclingListView* list = screen()->getHistoryList();
        int built = 0, entries = 0;
        for (int index = list->itemsBuilt().first; index <= list->itemsBuilt().second; ++index) {
            engine::Widget* line = list->getItem(index);
            EXPECT_FALSE(line->getChildren().empty()) << "line " << index;
            ++built;
            for (int tag : {PlayingScene::kTagTeam1Entry, PlayingScene::kTagTeam2Entry})
                if (line->getChildByTag(tag) != nullptr) ++entries;
        }
        EXPECT_EQ(screen()->getHistoryIcons().size(), static_cast<std::size_t>(entries));
        EXPECT_LE(list->getRowWidgetCount(), 16);
        return built;
    }
    void tapUndo() {
        engine::Button* undo = screen()->getUndoButton();
        engine::Size size = undo->getContentSize();
        engine::Vec2 centre =
            undo->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        host_->tap(centre.x, centre.y);
        settle();
    }
    Strings builtLine(int index) const {
        engine::Widget* line = screen()->getHistoryList()->getItem(index);
        return line == nullptr ? Strings{} : textsOf(line);
    }
};

TEST_F(LongHistoryTest, TheLinesNearTheViewAreBuiltAsItScrolls) {
    engine::RecyclingListView* list = screen()->getHistoryList();
    ASSERT_EQ(list->getItemCount(), 200);
    int atEnd = builtLines();
    EXPECT_GT(atEnd, 3);
    EXPECT_LE(atEnd, 16);
    EXPECT_EQ(builtLine(199), (Strings{"200.", "F3xG1", "F6xG8"}));
    EXPECT_EQ(builtLine(0), Strings{});

    // Scrolled to the top at once, and back down over time: the lines come as they show.
    list->scrollToTop(0, false);
    EXPECT_EQ(builtLine(0), (Strings{"1.", "G1xF3", "G8xF6"}));
    EXPECT_EQ(builtLine(1), (Strings{"2.", "F3xG1", "F6xG8"}));
    EXPECT_EQ(builtLine(199), Strings{});
    EXPECT_LE(builtLines(), 16);
    list->scrollToBottom(1.0f, true);
    for (int frame = 0; frame < 60; ++frame) {
        host_->advanceFrames(1);
        std::pair<int, int> shown = list->itemsInView(0);
        for (int line = shown.first; line <= shown.second; ++line) {
            ASSERT_NE(list->getItem(line), nullptr) << "frame " << frame;
            ASSERT_FALSE(list->getItem(line)->getChildren().empty()) << "frame " << frame;
        }
        ASSERT_LE(builtLines(), 16) << "frame " << frame;
    }
    EXPECT_EQ(builtLine(199), (Strings{"200.", "F3xG1", "F6xG8"}));

    // In standard notation, lines built later are written so too.
    game()->setStandardNotation(true);
    screen()->settingsNotation(nullptr);
    EXPECT_EQ(builtLine(199), (Strings{"200.", "Ng1", "Ng8"}));
    list->scrollToTop(0, false);
    EXPECT_EQ(builtLine(0), (Strings{"1.", "Nf3", "Nf6"}));
}

TEST_F(LongHistoryTest, UndoTakesOutTheLastMoveWhereverTheHistoryIsScrolled) {
    ASSERT_TRUE(screen()->getGameRunning());
    engine::RecyclingListView* list = screen()->getHistoryList();
    list->scrollToTop(0, false);
    ASSERT_EQ(builtLine(199), Strings{});
    tapUndo();
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 399u);
    EXPECT_EQ(list->getItemCount(), 200);
    EXPECT_EQ(historyLines().back(), (Strings{"200.", "F3xG1"}));

    list->scrollToTop(0, false);
    tapUndo();
    ASSERT_EQ(game()->getVectorMoveUndo().size(), 398u);
    EXPECT_EQ(list->getItemCount(), 199);
    EXPECT_EQ(screen()->getNextMoveNumber(), 200);
    list->scrollToBottom(0, false);
    EXPECT_EQ(builtLine(198), (Strings{"199.", "G1xF3", "G8xF6"}));
    builtLines();

    // The next move goes on a new line of its own (it repeats a position for the third time,
    // which ends this game).
    play("F3", "G1");
    EXPECT_EQ(historyLines().back(), (Strings{"200.", "F3xG1"}));
    builtLines();
}

}  // namespace
}  // namespace playtest
