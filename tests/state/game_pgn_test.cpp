// The tags of an exported game: who played whom, at which level.
#include "state/game_pgn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cuts out the text between the tag's opening quote and the next quote, so [TimeControl "300+2"]
// gives 300+2. A missing tag gives "", which the cases below use to say that a tag must be absent
// or empty.
std::string tag(const std::string& pgn, const std::string& name) {
    const std::string open = "[" + name + " \"";
    std::size_t at = pgn.find(open);
    if (at == std::string::npos) return "";
    at += open.size();
    return pgn.substr(at, pgn.find('"', at) - at);
}

struct NamesCase {
    int gameMode;
    int level;
    bool humanColor;
    const char* white;
    const char* black;
};

class GamePgnNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(GamePgnNames, NameThePlayersAndTheComputersLevel) {
    const NamesCase& c = GetParam();
    GameRecordInfo info;
    info.gameMode = c.gameMode;
    info.level = c.level;
    info.humanColor = c.humanColor;
    // No moves are passed, so the names can come only from the info.
    const std::string pgn = pgnOfRecords({}, info);
    EXPECT_EQ(tag(pgn, "White"), c.white) << pgn;
    EXPECT_EQ(tag(pgn, "Black"), c.black) << pgn;
}

// In a game of two players humanColor alone decides the sides: true puts Player 1 on White, false
// swaps the names. The levels 1 and 4 in those rows must leave no trace in the names.
INSTANTIATE_TEST_SUITE_P(
    EveryLevelAndColour, GamePgnNames,
    ::testing::Values(
        NamesCase{gameModes::kTwoPlayers, 1, true, "Player 1", "Player 2"},
        NamesCase{gameModes::kTwoPlayers, 4, false, "Player 2", "Player 1"},
        NamesCase{gameModes::kAgainstComputer, 1, true, "Player", "Computer (Easy)"},
        NamesCase{gameModes::kAgainstComputer, 2, false, "Computer (Normal)", "Player"},
        NamesCase{gameModes::kAgainstComputer, 3, true, "Player", "Computer (Hard)"},
        NamesCase{gameModes::kAgainstComputer, 4, true, "Player", "Computer (Expert)"},
        NamesCase{gameModes::kAgainstComputer, 5, false, "Computer (Master)", "Player"},
        // A level out of range, as a damaged store may hold, names the first.
        NamesCase{gameModes::kAgainstComputer, 9, true, "Player", "Computer (Easy)"}));

}  // namespace

namespace {

// TimeControl names the limit and the increment; Termination stands in every finished game.
TEST(GamePgnTags, TimeControlAndTermination) {
    struct Case {
        int minutes;
        int increment;
        const char* result;
        EndReason reason;
        const char* timeControl;  // "" for none
        const char* termination;  // "" for none
    };
    // Minutes become seconds and the increment is added only when it is not zero: 5 and 2 give
    // 300+2, 30 and 0 give 1800. A limit of -1 writes no time control. An unfinished game, "*",
    // has no Termination, and of the endings here only a fall of the flag reads "time forfeit".
    const Case cases[] = {
        {-1, 0, "*", EndReason::None, "", ""},
        {5, 0, "*", EndReason::None, "300", ""},
        {5, 2, "1-0", EndReason::Checkmate, "300+2", "normal"},
        {60, 10, "0-1", EndReason::Time, "3600+10", "time forfeit"},
        {15, 5, "0-1", EndReason::Resigned, "900+5", "normal"},
        {-1, 0, "1/2-1/2", EndReason::DrawAgreed, "", "normal"},
        {30, 0, "1/2-1/2", EndReason::Repetition, "1800", "normal"},
    };
    for (const Case& c : cases) {
        GameRecordInfo info;
        info.timeLimitMinutes = c.minutes;
        info.incrementSeconds = c.increment;
        info.result = c.result;
        info.reason = c.reason;
        const std::string pgn = pgnOfRecords({}, info);
        EXPECT_EQ(tag(pgn, "TimeControl"), c.timeControl) << pgn;
        EXPECT_EQ(tag(pgn, "Termination"), c.termination) << pgn;
        EXPECT_EQ(tag(pgn, "Result"), c.result) << pgn;
    }
}

}  // namespace
