// A child process plays, saves games and settings through the real game state and store in a
// loop, and is killed at random moments, many times. After every kill the store must read back
// whole, with the old or the new contents, and each mode's saved game must be either offered
// and resumable, or not offered: never a damaged game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/persistent_store.h"
#include "state/game_data.h"
#include "state/move_undo.h"
#include "tests/support/game_moves.h"
#include "tests/support/temp_folder.h"

namespace {

const char* const kFlushCounter = "CRASH_SAFETY_FLUSHES";

// PASSANT_CRASH_KILLS sets the number of kills for a longer run (default 400).
int killCount() {
    const char* text = std::getenv("PASSANT_CRASH_KILLS");
    int kills = text != nullptr ? std::atoi(text) : 0;
    return kills > 0 ? kills : 400;
}

// Plays up to `plies` random legal moves as the play screens do. Returns false once the side
// to move has no legal move: the game is over and, as on the play screens, is not saved.
bool playRandomMoves(GameData* game, std::mt19937& random, int plies) {
    for (int ply = 0; ply < plies; ++ply) {
        std::optional<Move> move = testsupport::randomLegalMove(game, random);
        if (!move) return false;
        testsupport::playAsTheScreensDo(game, *move);
    }
    return !game->matchDone();
}

// The child: never returns. Every flush also writes a counter, so the parent can tell that
// what it reads is never older than what it read before.
[[noreturn]] void writeUntilKilled(unsigned seed) {
    std::mt19937 random(seed);
    engine::PersistentStore::reopenShared();
    engine::PersistentStore& store = engine::PersistentStore::shared();
    int flushes = store.getInt(kFlushCounter, 0);
    GameData* game = GameData::getInstance();
    for (;;) {
        game->setGameMode(random() % 2 == 0 ? 2 : 3);
        game->init();
        if (game->checkGameSaved()) game->loadGame();
        bool goesOn = playRandomMoves(game, random, 1 + static_cast<int>(random() % 6));
        store.setInt(kFlushCounter, ++flushes);
        if (!goesOn || random() % 5 == 0) {
            game->unsaveGame();  // the game ended, or the player declined to continue
        } else {
            game->saveGame();
        }
        game->setThemeIndex(1 + static_cast<int>(random() % 11));
        game->setHighlightLastMove(random() % 2 == 0);
        store.setInt(kFlushCounter, ++flushes);
        game->saveSettings();
        if (game->getGameMode() == gameModes::kAgainstComputer && random() % 3 == 0) {
            store.setInt(kFlushCounter, ++flushes);
            game->updateTotalMatchsPlayed_AIMode();
        }
    }
}

class KilledWhileSavingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = root_.path();
        checks_ = folder_ + "/checks";
        std::filesystem::create_directory(checks_);
        engine::setLogWatcher([this](const std::string& line) { logged_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogWatcher(nullptr);
        GameData::DeleteThis();
        useFolder(checks_);
    }

    // Temporary files of flushes that a kill cut short; removed once counted.
    int removeUnfinishedFlushes() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.path().filename().string().rfind("store.xml.tmp-", 0) == 0) {
                std::filesystem::remove(entry.path());
                ++count;
            }
        }
        return count;
    }

    // Resumes the saved game of one mode, if offered, and takes back every move of it.
    // Returns whether one was offered.
    bool resumeSavedGame(int mode) {
        GameData* game = GameData::getInstance();
        game->setGameMode(mode);
        game->init();
        if (!game->checkGameSaved()) return false;
        game->loadGame();
        EXPECT_FALSE(game->checkGameSaved());
        std::vector<MoveUndo*> records = game->getVectorMoveUndo();
        EXPECT_EQ(game->getTurn(), records.size() % 2 == 1);
        for (int ply = static_cast<int>(records.size()) - 1; ply >= 0; --ply) {
            undoMoveOnBoard(game->getChessBroad(), *records[ply], teamOfPly(ply));
            game->popBackUndo();
        }
        Board* start = buildNewBoard();
        EXPECT_EQ(0, std::memcmp(start->squares, game->getChessBroad()->squares, 64))
            << "mode " << mode;
        destroyBoard(start);
        return true;
    }

    // The child writes in folder_; the checks read a copy, so nothing they write reaches the child.
    void useFolder(const std::string& folder) {
        setenv("PASSANT_DATA_DIR", folder.c_str(), 1);
        engine::PersistentStore::reopenShared();
    }
    void copyStoreForChecks() {
        std::filesystem::remove(checks_ + "/store.xml");
        if (std::filesystem::exists(folder_ + "/store.xml")) {
            std::filesystem::copy_file(folder_ + "/store.xml", checks_ + "/store.xml");
        }
    }

    testsupport::TempFolder root_{"passant-crash"};
    std::string folder_, checks_;
    std::vector<std::string> logged_;
};

TEST_F(KilledWhileSavingTest, StoreAndSavedGamesSurviveEveryKill) {
    std::mt19937 random(11);
    int lastFlushes = 0, offered = 0, notOffered = 0, unfinished = 0;
    const int kills = killCount();
    for (int kill = 0; kill < kills; ++kill) {
        useFolder(folder_);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeUntilKilled(random());
        usleep(1000 + random() % 30000);
        ASSERT_EQ(0, ::kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        unfinished += removeUnfinishedFlushes();

        SCOPED_TRACE("kill " + std::to_string(kill));
        logged_.clear();
        copyStoreForChecks();
        useFolder(checks_);
        int flushes = engine::PersistentStore::shared().getInt(kFlushCounter, 0);
        EXPECT_GE(flushes, lastFlushes) << "the store went back to older contents";
        lastFlushes = flushes;
        for (int mode : {2, 3}) (resumeSavedGame(mode) ? offered : notOffered) += 1;
        // No damaged store file and no refused saved game: not a single warning.
        EXPECT_TRUE(logged_.empty()) << logged_.front();
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
        }
        GameData::DeleteThis();
        if (HasFailure()) break;
    }
    std::cout << kills << " kills, " << lastFlushes << " flushes, " << unfinished
              << " kills inside a flush; saved games offered and resumed " << offered
              << ", not offered " << notOffered << "\n";
    // The run tested something: flushes were made and saved games were there to resume.
    EXPECT_GT(lastFlushes, 0);
    EXPECT_GT(offered, 0);
}

}  // namespace
