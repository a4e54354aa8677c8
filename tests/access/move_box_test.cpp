// The move box and the spoken feed on a two-player screen: moves by squares and castling, the
// commands, the reason given for each refused line, and every announcement of a game in order.
#include "access/move_box.h"

#include "access/announcements.h"
#include "access/board_access.h"
#include "access/narrator.h"
#include "tests/play/play_fixture.h"

namespace {

// Each test types lines into moveBox::run and checks two outputs: the reply it returns, empty for
// an accepted move, and the feed drained by announcements::take. The helper type also advances the
// clock, so a following line meets a board at rest; a test that needs the moment in between calls
// run itself. take empties the feed, so each expected list covers only what was said since the
// last take or clear.
class MoveBoxTest : public playtest::PlayScreenTest {
  protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        narrator::install();
        openScreen();
        host_->advance(0.1);
        // Opening the screen may already have spoken; the feed is emptied so that a test's first
        // take starts with its own lines.
        announcements::clear();
    }
    void TearDown() override {
        // The observer is set through a namespace function and outlives the fixture, so it is
        // removed before the base class takes the screen down.
        playObserver::set(nullptr);
        PlayScreenTest::TearDown();
    }
    // Runs a line and lets the move and the pause after it run out.
    std::string type(const std::string& line) {
        std::string reply = moveBox::run(line);
        // Without this wait the next move would be answered with "Wait: a move is being shown".
        host_->advance(1.2);
        return reply;
    }
};

TEST_F(MoveBoxTest, ScholarsMateIsSaidInOrder) {
    // The lines also vary the separator: none, a hyphen, a space and an x all join two squares.
    for (const char* move : {"e2e4", "e7-e5", "f1c4", "b8 c6", "d1h5", "g8f6", "h5xf7"})
        EXPECT_EQ(type(move), "") << move;
    EXPECT_FALSE(screen()->getGameRunning());
    EXPECT_EQ(announcements::take(), (std::vector<std::string>{
                                         "White pawn from e2 to e4",
                                         "Black pawn from e7 to e5",
                                         "White bishop from f1 to c4",
                                         "Black knight from b8 to c6",
                                         "White queen from d1 to h5",
                                         "Black knight from g8 to f6",
                                         "White queen from h5 to f7, takes black pawn",
                                         "Checkmate. White wins",
                                     }));
    // Typed after the take above, so this refusal is not part of the expected feed.
    EXPECT_EQ(type("a7a6"), "The game is over");
}

TEST_F(MoveBoxTest, ADrawIsSaidWithItsReason) {
    // The shortest known stalemate, Loyd's ten moves.
    for (const char* move :
         {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7",
          "e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"})
        EXPECT_EQ(type(move), "") << move;
    std::vector<std::string> said = announcements::take();
    // back() on an empty vector is undefined, so the emptiness check has to be fatal.
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "Stalemate. Draw");
    EXPECT_FALSE(screen()->getGameRunning());
}

TEST_F(MoveBoxTest, CommandsAnswer) {
    EXPECT_EQ(type("l"), "No move yet");
    EXPECT_EQ(type("e2e4"), "");
    struct Case {
        const char* line;
        const char* reply;
    };
    // Every row is asked of the position after e2e4 with Black to move, and none of them changes
    // it. That is why e4 lists no moves, the queen on d8 is shut in by her own pieces, and O-O is
    // read as Black's king going from e8 to g8. The case of the letter after p chooses the colour.
    const Case cases[] = {
        {"l", "Last move: White pawn from e2 to e4"},
        {"c", "No time limit. Black to move"},
        {"p N", "White knights: b1, g1"},
        {"p n", "Black knights: b8, g8"},
        {"p q", "Black queen: d8"},
        {"p x", "No piece letter x: use K Q R B N P, lower case for black"},
        {"s e", "e file: e1 white king, e4 white pawn, e7 black pawn, e8 black king"},
        {"s 4", "Rank 4: e4 white pawn"},
        {"s 5", "Rank 5: empty"},
        {"m g8", "g8, black knight: moves to f6, h6"},
        {"m e4", "e4, white pawn: Black is to move"},
        {"m d8", "d8, black queen: no moves"},
        {"m e5", "e5 is empty"},
        {"m z9", "Say m and a square, for example m e2"},
        {"s z", "Say s and a file a to h or a rank 1 to 8, for example s e"},
        {"e7e4", "Black pawn on e7 cannot move to e4"},
        {"d2d4", "d2, white pawn: Black is to move"},
        {"e5e6", "No piece on e5"},
        {"O-O", "Black king on e8 cannot move to g8"},
        {"Bishop to e4!", "Not understood: Bishop to e4!. Type help for the commands"},
    };
    for (const Case& c : cases) EXPECT_EQ(type(c.line), c.reply) << c.line;
    // Each reply is said, in order.
    std::vector<std::string> said = announcements::take();
    // The two extra entries are "No move yet" and the announcement of e2e4. The empty reply to
    // that move adds nothing, so the 20 rows give 22 entries.
    ASSERT_EQ(said.size(), std::size(cases) + 2);
    EXPECT_EQ(said.back(), cases[std::size(cases) - 1].reply);
    EXPECT_EQ(codeAt("E4"), PAWN);
}

// A reply quotes at most 40 bytes of what was typed, cut where a character starts, and shows
// control characters as "?": a pasted page or stray bytes never fill the spoken feed.
TEST_F(MoveBoxTest, ARefusedLineIsQuotedShortAndPlain) {
    const std::string tail = ". Type help for the commands";
    struct Case {
        std::string line;
        std::string quoted;
    };
    // In the second row byte 40 is the first half of a two-byte character, so the quote runs on to
    // its end and is 41 bytes long. In the third row no character start follows, and the quote
    // stops after three more bytes, at 43. The last row is joined from pieces because a plain
    // literal would end at its zero byte.
    const Case cases[] = {
        {std::string(10000, 'z'), std::string(40, 'z') + "..."},
        {std::string(39, 'z') + "\xc3\xa9\xc3\xa9", std::string(39, 'z') + "\xc3\xa9..."},
        {std::string(40, 'z') + std::string(5000, '\x80'),
         std::string(40, 'z') + "\x80\x80\x80..."},
        {std::string("e2") + '\0' + "e4\x1b[2J", "e2?e4?[2J"},
    };
    // A failure prints the length of the line, not the line itself, which can be 10000 bytes long.
    for (const Case& c : cases)
        EXPECT_EQ(type(c.line), "Not understood: " + c.quoted + tail) << c.line.size();
    EXPECT_EQ(type(std::string("p ") + '\x07'),
              "No piece letter ?: use K Q R B N P, lower case for black");
    EXPECT_EQ(codeAt("E2"), PAWN);
}

TEST_F(MoveBoxTest, CastlingByWordsAndCheck) {
    // d7d6 opens the diagonal from b5 to e8, so the bishop's move below gives check, and with
    // knight and bishop gone from g1 and f1 White can castle.
    for (const char* move : {"e2e4", "e7e5", "g1f3", "d7d6"}) type(move);
    announcements::clear();
    // Castling is typed with zeros here; other tests use the letter O.
    for (const char* move : {"f1b5", "c8d7", "0-0", "d7b5"}) EXPECT_EQ(type(move), "") << move;
    EXPECT_EQ(codeAt("G1"), KING);
    EXPECT_EQ(codeAt("F1"), ROOK);
    EXPECT_EQ(announcements::take(),
              (std::vector<std::string>{"White bishop from f1 to b5", "Check",
                                        "Black bishop from c8 to d7", "White castles king side",
                                        "Black bishop from d7 to b5, takes white bishop"}));
}

TEST_F(MoveBoxTest, StandardNotationPlaysAndSaysWhyNot) {
    struct Case {
        const char* line;
        const char* reply;
    };
    // The rows are one game, so their order matters: an accepted line passes the turn and a
    // refused one leaves it. Ne2 is ambiguous because the knights on c3 and g1 both reach e2; Nge2
    // settles it by the file. O-O-O fails with the queen and bishop still on d1 and c1.
    const Case cases[] = {
        {"e4", ""},
        {"e5", ""},
        {"Nc3", ""},
        {"nc6", ""},  // a small piece letter
        {"Ne2", "Which knight? Say Nce2 or Nge2"},
        {"Nf5", "No white knight can go to f5"},
        {"Qxe5", "No white queen can go to e5"},
        {"d4=Q", "Only a pawn on the last rank promotes"},
        {"Nge2+", ""},  // a wrong check sign is let pass
        {"Bb4", ""},
        {"O-O-O", "White king on e1 cannot move to c1"},
        {"a3", ""},
        {"Bxc3", ""},
        {"Nxc3", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(type(c.line), c.reply) << c.line;
    EXPECT_EQ(codeAt("C3"), KNIGHT);
    // The knight from e2 made the last capture, since the one on c3 had been taken, so e2 is
    // empty.
    EXPECT_EQ(codeAt("E2"), 0);
    // Nine of the fourteen rows are moves; the five refused ones must leave no entry in the undo
    // list.
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 9u);
}

// A pawn reaching the last rank by the move box: the piece named in the line, else the picker
// (when it is on) is announced and waits for a letter, else a queen as a tap makes.
TEST_F(MoveBoxTest, PromotionByNotationAndByThePicker) {
    // This leaves a white pawn on f7 with the knight on g8 to take, and a6 hands the turn back to
    // White. Each row below starts from this position.
    for (const char* move : {"e4", "d5", "exd5", "e6", "dxe6", "Ke7", "exf7", "a6"})
        ASSERT_EQ(type(move), "") << move;
    struct Case {
        bool picker;
        const char* line;
        const char* choice;  // a line typed after it, or null
        int kind;
    };
    const Case cases[] = {
        {true, "fxg8", "n", KNIGHT},
        {true, "fxg8=R", nullptr, ROOK},
        {false, "f7g8b", nullptr, BISHOP},
        {false, "fxg8", nullptr, QUEEN},
    };
    for (const Case& c : cases) {
        game()->setChoosePromotion(c.picker);
        announcements::clear();
        EXPECT_EQ(type(c.line), "") << c.line;
        if (c.choice != nullptr) {
            ASSERT_NE(screen()->getPromotionPicker(), nullptr) << c.line;
            // Taking the picker's question here also empties the feed, so the first entry read
            // further down is the move itself.
            EXPECT_EQ(announcements::take(),
                      (std::vector<std::string>{
                          "Choose the promotion piece: queen on g8, rook on g7, bishop on g6 or "
                          "knight on g5. Escape cancels the move"}));
            EXPECT_EQ(type(c.choice), "");
        }
        EXPECT_EQ(screen()->getPromotionPicker(), nullptr) << c.line;
        EXPECT_EQ(codeAt("G8"), c.kind) << c.line;
        std::vector<std::string> said = announcements::take();
        ASSERT_FALSE(said.empty()) << c.line;
        // rfind with position 0 tests only how the text begins; the promoted piece is checked on
        // the board above.
        EXPECT_EQ(said[0].rfind("White pawn from f7 to g8, takes black knight, promoted to ", 0),
                  0u)
            << said[0];
        // One undo brings the pawn back to f7 and the turn to White. The check after it is fatal
        // because the next row depends on it.
        screen()->onUndoCallback(1);
        host_->advance(1.2);
        ASSERT_EQ(codeAt("F7"), PAWN) << c.line;
    }
}

TEST_F(MoveBoxTest, RefusedWhileAMoveIsShownAndUnderAPopup) {
    EXPECT_EQ(moveBox::run("e2e4"), "");
    // No time has passed since the first move, so it is still being shown.
    EXPECT_EQ(moveBox::run("e7e5"), "Wait: a move is being shown");
    // The first move has to finish, so that the next refusal comes from the popup and not from the
    // move.
    host_->advance(1.2);
    screen()->showPopupSettings();
    host_->advanceFrames(1);
    EXPECT_FALSE(boardAccess::boardReachable(*screen()));
    EXPECT_EQ(moveBox::run("e7e5"), "Close the popup first");
    EXPECT_EQ(codeAt("E7"), PAWN + TEAM_2_OFFSET);
}

TEST_F(MoveBoxTest, SelectionHintAndUndoAreSaid) {
    boardAccess::tapSquare(playtest::square("G1"));
    // The knight on g1 cannot reach the empty square a5, so this tap drops the selection instead
    // of moving.
    boardAccess::tapSquare(playtest::square("A5"));
    screen()->onHintCallback();
    std::vector<std::string> said = announcements::take();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0], "White knight on g1 selected, moves to f3, h3");
    EXPECT_EQ(said[1], "Selection cancelled");
    // The hinted move is the engine's choice, so only the start of the sentence is fixed.
    EXPECT_EQ(said[2].rfind("Hint: white ", 0), 0u) << said[2];
    type("e2e4");
    screen()->onUndoCallback(1);
    // Only one move was made, so the second undo finds nothing and has to say so.
    screen()->onUndoCallback(1);
    EXPECT_EQ(announcements::take(),
              (std::vector<std::string>{"White pawn from e2 to e4",
                                        "Move taken back. White to move", "Nothing to take back"}));
}

}  // namespace
