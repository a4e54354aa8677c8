// Real copies of the game (`passant --headless`) on one data folder, each driven line by line
// through a pipe so that their lives overlap as two windows would: neither undoes what the other
// saved. And a signal to end (SIGHUP, SIGTERM) saves a running game as closing the window does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/file_store.h"
#include "tests/support/temp_folder.h"

namespace {

// Taps of the two-player screen at 1080 x 1920 (the default headless size).
const char* const kLoading = "wait 1.2\n";
const char* const kPawnE2E4 = "tap 429 526.30\ntap 429 706.30\nwait 0.6\n";
const char* const kPawnE7E5 = "tap 429 976.30\ntap 429 796.30\nwait 0.6\n";
const char* const kPawnD2D4 = "tap 339 526.30\ntap 339 706.30\nwait 0.6\n";
const char* const kMenuButton = "tap 73 1297.7\nwait 0.5\n";
// The board text's characters of E4 and D4 (row 3, columns 4 and 3).
const std::size_t kE4 = 3 * 8 + 4;
const std::size_t kD4 = 3 * 8 + 3;

// One copy of the game, reading its script from a pipe.
class GameCopy {
  public:
    // window: the desktop window host on SDL's dummy video driver (no display needed), at the
    // headless size so that the same taps reach the same squares.
    GameCopy(const std::string& folder, const std::string& name, const std::string& scene,
             bool window = false)
        : folder_(folder), pipe_(folder + "/" + name + ".pipe"), ready_(folder + "/" + name) {
        mkfifo(pipe_.c_str(), 0600);
        pid_ = fork();
        if (pid_ == 0) {
            std::string bin = std::string(std::getenv("PASSANT_BIN")) + "/passant";
            setenv("PASSANT_DATA_DIR", folder.c_str(), 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            int log = open((folder + "/" + name + ".log").c_str(), O_WRONLY | O_CREAT, 0600);
            dup2(log, 1);
            dup2(log, 2);
            if (window) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                setenv("SDL_VIDEODRIVER", "dummy", 1);
                setenv("SDL_AUDIODRIVER", "dummy", 1);
            }
            execl(bin.c_str(), bin.c_str(), window ? "--size" : "--headless",
                  window ? "1080x1920" : "--headless", "--scene", scene.c_str(), "--script",
                  pipe_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        fd_ = open(pipe_.c_str(), O_WRONLY | O_CLOEXEC);
    }
    ~GameCopy() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            finish();
        }
    }
    // Sends script lines and waits until the copy has run them.
    void run(const std::string& lines) {
        std::string text = lines + "dump " + ready_ + "-" + std::to_string(++step_) + "\n";
        ASSERT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        std::string done = ready_ + "-" + std::to_string(step_);
        for (int i = 0; i < 1200 && access(done.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(access(done.c_str(), F_OK), 0) << "the copy did not run " << lines;
    }
    // Sends script lines without waiting for them.
    void send(const std::string& lines) {
        ASSERT_EQ(write(fd_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // Ends the script (the copy shuts down as at the end of any script) and returns its status.
    int finish() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void signal(int number) const { kill(pid_, number); }
    // Like finish(), but a copy that has not ended within `seconds` is killed: -1.
    int finishWithin(double seconds) {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    std::string folder_, pipe_, ready_;
    pid_t pid_ = -1;
    int fd_ = -1;
    int step_ = 0;
};

// Another process that holds the data folder's lock until it is ended, as a copy stopped in the
// middle of a flush would.
class LockHolder {
  public:
    explicit LockHolder(const std::string& folder) {
        int locked[2];
        if (pipe(locked) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            char done = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(locked[1], &done, 1) != 1) _exit(1);
            for (;;) pause();
        }
        char done = 0;
        held_ = read(locked[0], &done, 1) == 1 && done == 'y';
        close(locked[0]);
        close(locked[1]);
    }
    ~LockHolder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool held() const { return held_; }

  private:
    pid_t pid_ = -1;
    bool held_ = false;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TwoCopiesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(std::getenv("PASSANT_BIN"), nullptr); }
    testsupport::TempFolder folder_{"passant-two-copies"};
};

TEST_F(TwoCopiesTest, AGameSavedByOneCopySurvivesTheOtherOnesExit) {
    GameCopy menu(folder_.path(), "menu", "1");
    menu.run(kLoading);  // this copy has read the store
    {
        GameCopy player(folder_.path(), "player", "2");
        player.run(std::string(kLoading) + kPawnE2E4 + kMenuButton);
        EXPECT_EQ(player.finish(), 0);
    }
    // The copy that stood at the main menu all along ends now and writes its settings.
    menu.run("wait 0.5\n");
    EXPECT_EQ(menu.finish(), 0);

    engine::FileStore store(folder_.path());
    EXPECT_TRUE(store.getBool("HAVE_SAVE_GAME", false));
    std::string board = store.getString("SAVE_CHESS_BROAD", "");
    ASSERT_EQ(board.size(), 64u);
    EXPECT_EQ(board[kE4], '!' + 1) << "the saved game holds the pawn on E4";
    EXPECT_EQ(store.getString("SAVE_MOVE_UNDO", "").size(), 6u);
}

// Two copies save a two-player game each: the store holds the whole game of the copy that saved
// last. The later one resumed a game and writes back a side to move it had read; merged key by
// key, that part would be the other game's.
TEST_F(TwoCopiesTest, TwoSavedGamesOfOneModeAreNeverMixed) {
    {
        GameCopy first(folder_.path(), "first", "2");
        first.run(std::string(kLoading) + kPawnE2E4 + kMenuButton);
        EXPECT_EQ(first.finish(), 0);
    }
    GameCopy resumer(folder_.path(), "resumer", "2");
    resumer.run(std::string(kLoading) + kPawnE7E5 + kPawnD2D4);  // resumed: 1. e4 e5 2. d4
    {
        GameCopy other(folder_.path(), "other", "2");  // nothing to resume: a new game
        other.run(std::string(kLoading) + kPawnE2E4 + kPawnE7E5 + kMenuButton);
        EXPECT_EQ(other.finish(), 0);
    }
    resumer.run(kMenuButton);
    EXPECT_EQ(resumer.finish(), 0);

    engine::FileStore store(folder_.path());
    EXPECT_TRUE(store.getBool("HAVE_SAVE_GAME", false));
    std::string board = store.getString("SAVE_CHESS_BROAD", "");
    ASSERT_EQ(board.size(), 64u);
    EXPECT_EQ(board[kD4], '!' + 1);
    EXPECT_EQ(store.getString("SAVE_MOVE_UNDO", "").size(), 18u);
    EXPECT_TRUE(store.getBool("SAVE_TURN", false)) << "black to move after three half-moves";
}

// In the headless host and in the window (SDL's dummy video driver), while the script waits for
// its next line (SIGHUP) and with a wait of a day sent just before the signal (SIGTERM).
TEST_F(TwoCopiesTest, HangUpAndTerminateSaveARunningGame) {
    for (bool window : {false, true})
        for (int number : {SIGHUP, SIGTERM}) {
            SCOPED_TRACE(testing::Message()
                         << (window ? "window" : "headless") << ", signal " << number);
            std::string name = "copy-" + std::to_string(window) + "-" + std::to_string(number);
            GameCopy copy(folder_.path(), name, "2", window);
            copy.run(std::string(kLoading) + kPawnE2E4);
            if (number == SIGTERM) {
                // Lands in the wait unless the copy stalls longer than this; it ends either way.
                copy.send("wait 86400\n");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            copy.signal(number);
            EXPECT_EQ(copy.finish(), 128 + number);
            engine::FileStore store(folder_.path());
            EXPECT_TRUE(store.getBool("HAVE_SAVE_GAME", false));
            std::string board = store.getString("SAVE_CHESS_BROAD", "");
            ASSERT_EQ(board.size(), 64u);
            EXPECT_EQ(board[kE4], '!' + 1);
            // The next run resumes it; it is offered once.
            store.setBool("HAVE_SAVE_GAME", false);
            store.flush();
        }
}

// A process holds the data folder's lock for good. A copy still starts (it reads the store
// without the lock after a bounded wait), plays, and on SIGTERM ends within a deadline: its save
// cannot take the lock, waits for a next one and says so; the store file stays as it was.
TEST_F(TwoCopiesTest, AFolderLockHeldForGoodDelaysNeitherStartNorEndForLong) {
    {
        engine::FileStore earlier(folder_.path());
        earlier.setInt("KEY_THEME", 4);
        earlier.flush();
    }
    const std::string before = fileText(folder_.path() + "/store.xml");
    LockHolder holder(folder_.path());
    ASSERT_TRUE(holder.held());
    GameCopy copy(folder_.path(), "locked-out", "2");
    copy.run(std::string(kLoading) + kPawnE2E4);
    copy.signal(SIGTERM);
    EXPECT_EQ(copy.finishWithin(15), 128 + SIGTERM) << "the copy did not end";
    std::string log = fileText(folder_.path() + "/locked-out.log");
    EXPECT_NE(log.find("is read without the lock"), std::string::npos) << log;
    EXPECT_NE(log.find("the save waits for the next one"), std::string::npos) << log;
    EXPECT_EQ(fileText(folder_.path() + "/store.xml"), before);
}

}  // namespace
