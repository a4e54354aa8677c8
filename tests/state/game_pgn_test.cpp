// The tags of an exported game: who played whom, at which level.
#include "state/game_pgn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    const std::string pgn = pgnOfRecords({}, info);
    EXPECT_EQ(tag(pgn, "White"), c.white) << pgn;
    EXPECT_EQ(tag(pgn, "Black"), c.black) << pgn;
}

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
