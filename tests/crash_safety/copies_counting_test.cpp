// Copies of the game that count at the same time on one data folder: four processes start games
// against the computer (each start counts one match of its level) and win some, all at once.
// Not one count may be lost: the store adds each copy's count to what the file holds under the
// folder's lock, instead of writing back a value read before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/file_store.h"
#include "engine/persistent_store.h"
#include "state/game_data.h"
#include "tests/support/data_folder.h"

namespace {

constexpr int kCopies = 4;
constexpr int kStartsEach = 60;
constexpr int kLevel = 3;

// One copy: reads the store at its start, as the game does, then starts its games. A pipe
// holds every copy back until all of them are ready, so that their counting overlaps.
[[noreturn]] void startGames(int ready) {
    engine::PersistentStore::reopenShared();
    GameData* game = GameData::getInstance();
    game->setLevel(kLevel);
    char go = 0;
    if (read(ready, &go, 1) != 1) _exit(3);
    for (int start = 0; start < kStartsEach; ++start) {
        game->updateTotalMatchsPlayed_AIMode();
        if (start % 3 == 0) game->updateTotalMatchsWon_AIMode();
    }
    _exit(0);
}

TEST(CopiesCountingTest, FourCopiesStartingGamesAtOnceLoseNoCount) {
    testsupport::DataFolder folder("passant-counting");
    {
        engine::FileStore earlier(folder.path());  // counts of earlier runs
        earlier.setInt("TOTAL_MATCHS_PLAYED_3", 7);
        earlier.setInt("TOTAL_MATCHS_WINS_3", 2);
        earlier.flush();
    }
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> copies;
    for (int i = 0; i < kCopies; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(gate[1]);
            startGames(gate[0]);
        }
        copies.push_back(pid);
    }
    close(gate[0]);
    std::string go(kCopies, 'g');
    ASSERT_EQ(write(gate[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    close(gate[1]);
    for (pid_t pid : copies) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    engine::FileStore store(folder.path());
    EXPECT_EQ(store.getInt("TOTAL_MATCHS_PLAYED_3", 0), 7 + kCopies * kStartsEach);
    EXPECT_EQ(store.getInt("TOTAL_MATCHS_WINS_3", 0), 2 + kCopies * (kStartsEach / 3));
}

}  // namespace
