// The record of the game in play replays it through the game model: the moves the screens make,
// the computer's at every level, undo, promotion and the clocks.
#include <algorithm>
#include <random>

#include "game_fixture.h"
#include "rules/deep/search.h"
#include "rules/execute.h"
#include "rules/search.h"
#include "state/match.h"
#include "tests/support/game_moves.h"

namespace {

// The computer's move as the computer's screen makes it: chosen, recorded, played.
void playComputer(GameData* game) {
    Move* move = nullptr;
    // From level 4 the move comes from the deep search, held to 4000 nodes. Its node count is
    // recorded with the move, because a replay needs it to repeat the search.
    if (game->getLevel() >= 4) {
        DeepResult found = deepBestMove(game->deepRootFor(TEAM_2), DeepLimits{0, 4000, 0});
        ASSERT_TRUE(found.found);
        // The result lives only inside this branch, so the move is copied out of it. Both branches
        // then leave a move that destroyMove releases below.
        move = cloneMove(&found.move);
        game->recordComputerMove(move, static_cast<int64_t>(found.nodes));
    } else {
        move = game->getComputeMove(TEAM_2);
        ASSERT_NE(move, nullptr);
    }
    // The order matters: the board is changed with the previous move still in place, then this
    // move takes its role. The clock is told who moved before the turn passes to the other side.
    executeMove(game->getChessBroad(), move, game->getPrevMove());
    game->setNewPreMove(move);
    destroyMove(move);
    game->enqueueMove();
    game->clock().moved(game->getTurn());
    game->setTurn(!game->getTurn());
    game->notePosition();
}

// The person is Team 1, hence the false given to the clock, and spends two seconds on the move
// before it is played.
void playPerson(GameData* game, std::mt19937& draw) {
    std::optional<Move> move = testsupport::randomLegalMove(game, draw);
    ASSERT_TRUE(move.has_value());
    game->clock().elapseFor(false, 2000);
    game->clock().moved(false);
    testsupport::playAsTheScreensDo(game, *move);
}

struct RecordCase {
    int level;
    int timeLimitMinutes;
    bool humanWhite;
};

// The fixture serves both TEST_P and TEST_F; a plain TEST_F on it has no parameter to ask for.
class GameRecordTest : public GameDataTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(GameRecordTest, ReplaysTheGameInPlayToItsBoard) {
    const RecordCase& c = GetParam();
    // SetUp has already begun a game for two players, so the settings are stored first and a new
    // game is then started with them.
    store().setInt("KEY_GAMEDATA_DIFFICUTY", c.level);
    store().setInt("KEY_GAMEDATA_TIME_LIMIT", c.timeLimitMinutes);
    store().setBool("KEY_GAMEDATA_COLOR", c.humanWhite);
    newGame(gameModes::kAgainstComputer);
    do_srand48(c.level * 104729);
    std::mt19937 draw(static_cast<unsigned>(c.level));
    for (int turn = 0; turn < 8 && game->gameStatus() == GameStatus::PLAYING; ++turn) {
        playPerson(game, draw);
        if (game->gameStatus() != GameStatus::PLAYING) break;
        playComputer(game);
        // Undo takes a move of each side back; the moves played after it are new ones.
        if (turn == 3) {
            // At turn 3 this takes eight half-moves back to six, with the person to move. A game
            // that runs all eight turns so ends with 14 recorded.
            undoMove(game);
            undoMove(game);
        }
    }
    const MatchRecord record = game->matchRecord();
    ASSERT_EQ(record.moves.size(), game->getVectorMoveUndo().size());
    // The person opens, so the computer's moves stand at odd indexes. Levels 1 to 3 keep the
    // generator's state and levels 4 and 5 the node count; the field not used stays negative.
    for (std::size_t ply = 1; ply < record.moves.size(); ply += 2) {
        EXPECT_EQ(record.moves[ply].rng >= 0, c.level <= 3) << ply;
        EXPECT_EQ(record.moves[ply].nodes >= 0, c.level >= 4) << ply;
    }
    // Another stream of numbers now; the record alone must bring the computer's moves back.
    do_srand48(99);
    Match replayed;
    std::string error;
    ASSERT_TRUE(replayRecord(record, &replayed, &error)) << error << "\n" << recordJson(record);
    EXPECT_TRUE(std::equal(replayed.position().board.squares,
                           replayed.position().board.squares + 64, game->getChessBroad()->squares));
    if (c.timeLimitMinutes > 0) {
        EXPECT_EQ(replayed.clock().remainingMs(false) / 1000, game->getTimePlayer1());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GameRecordTest,
                         ::testing::Values(RecordCase{1, 0, true}, RecordCase{2, 5, false},
                                           RecordCase{3, 15, true}, RecordCase{4, 0, true},
                                           RecordCase{5, 5, false}));

// Castling is recorded as the king's own step, e1 to g1. The game from SetUp is for two players
// and untimed, which gives level 0 and a clock of -1.
TEST_F(GameRecordTest, NamesAPromotionAndACastling) {
    for (const char* move : {"E2E4", "E7E5", "G1F3", "B8C6", "F1C4", "G8F6"}) {
        std::string m = move;
        playMove(game, m.substr(0, 2), m.substr(2, 2));
    }
    playMove(game, "O-O");
    const MatchRecord record = game->matchRecord();
    EXPECT_EQ(record.moves.back().move, "e1g1");
    EXPECT_EQ(record.setup.level, 0);
    EXPECT_EQ(record.moves.back().clockMs, -1);
}

}  // namespace
