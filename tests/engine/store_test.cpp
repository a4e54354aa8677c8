#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/file_store.h"
#include "engine/log.h"
#include "engine/persistent_store.h"
#include "test_support.h"

using engine::FileStore;
using engine::PersistentStore;

namespace {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogWatcher([this](const std::string& line) { logged_.push_back(line); });
    }
    void TearDown() override { engine::setLogWatcher(nullptr); }
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(folder_.path().c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void writeStoreFile(const std::string& text) {
        std::ofstream(folder_.path() + "/store.xml") << text;
    }
    testsupport::DataFolder folder_{"passant-engine-test"};
    std::vector<std::string> logged_;
};

TEST_F(StoreTest, MissingKeysGiveTheirDefaults) {
    auto& s = PersistentStore::shared();
    EXPECT_TRUE(s.getBool("KEY_COORDINATES", true));
    EXPECT_EQ(s.getInt("KEY_THEME", 7), 7);
    EXPECT_EQ(s.getString("SAVE_CHESS_BROAD", "none"), "none");
    EXPECT_TRUE(logged_.empty());
}

TEST_F(StoreTest, FlushedValuesSurviveAReopenAndUnflushedOnesDoNot) {
    auto& s = PersistentStore::shared();
    s.setBool("___KEY_AUDIO", false);
    s.setInt("KEY_GAMEDATA_TIME_LIMIT", -1);
    s.setString("SAVE_MOVE_UNDO", "quote\" <tag> & amp\nline");
    s.flush();
    s.setInt("KEY_THEME", 3);  // never flushed
    PersistentStore::reopenShared();
    auto& t = PersistentStore::shared();
    EXPECT_FALSE(t.getBool("___KEY_AUDIO", true));
    EXPECT_EQ(t.getInt("KEY_GAMEDATA_TIME_LIMIT", 5), -1);
    EXPECT_EQ(t.getString("SAVE_MOVE_UNDO", ""), "quote\" <tag> & amp\nline");
    EXPECT_EQ(t.getInt("KEY_THEME", 7), 7);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.xml"});
}

TEST_F(StoreTest, EveryStringComesBackAsItWasWritten) {
    const std::string values[] = {
        "  spaced  ",           "x\r\ny", "\t",  std::string("\x01\0z", 3), "",
        "\xC3\xA9\xE2\x82\xAC", "]]>",    "a\rb"};
    auto& s = PersistentStore::shared();
    for (std::size_t i = 0; i < std::size(values); ++i)
        s.setString("K" + std::to_string(i), values[i]);
    s.flush();
    PersistentStore::reopenShared();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(PersistentStore::shared().getString("K" + std::to_string(i), "missing"),
                  values[i])
            << i;
}

TEST_F(StoreTest, AValueOfAnotherKindReadsAsTheDefault) {
    auto& s = PersistentStore::shared();
    s.setString("X", "twelve");
    s.setInt("N", 12);
    EXPECT_EQ(s.getInt("X", 4), 4);
    EXPECT_TRUE(s.getBool("N", true));
    EXPECT_EQ(s.getString("N", ""), "12");
}

TEST_F(StoreTest, DamagedFileGivesOneWarningAnEmptyStoreAndIsKeptAside) {
    const std::string damaged[] = {"<store><int key=\"A\">1</int>", "not xml at all", "<other/>",
                                   "<store><weird key=\"A\">1</weird></store>", ""};
    for (const auto& text : damaged) {
        for (const auto& f : filesInFolder()) unlink((folder_.path() + "/" + f).c_str());
        writeStoreFile(text);
        logged_.clear();
        PersistentStore::reopenShared();
        auto& s = PersistentStore::shared();
        EXPECT_EQ(s.getInt("A", -5), -5) << text;
        ASSERT_EQ(logged_.size(), 1u) << text;
        EXPECT_NE(logged_[0].find("damaged"), std::string::npos);
        auto files = filesInFolder();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].rfind("store.xml.damaged-", 0), 0u) << files[0];
        std::ifstream kept(folder_.path() + "/" + files[0]);
        std::string contents((std::istreambuf_iterator<char>(kept)),
                             std::istreambuf_iterator<char>());
        EXPECT_EQ(contents, text);
        // A flush afterwards writes a new file and leaves the damaged one alone.
        s.setInt("A", 1);
        s.flush();
        EXPECT_EQ(filesInFolder().size(), 2u);
    }
}

TEST_F(StoreTest, AKillDuringFlushLeavesTheOldOrTheNewContents) {
    const std::size_t kSize = 300000;
    std::mt19937 random(12345);
    {
        FileStore first(folder_.path());
        first.setString("V", std::string(kSize, 'a'));
        first.flush();
    }
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileStore s(folder_.path());
            for (char c = 'a';; c = c == 'z' ? 'a' : static_cast<char>(c + 1)) {
                s.setString("V", std::string(kSize, c));
                s.setInt("N", c);
                s.flush();
            }
        }
        usleep(1000 + random() % 20000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        logged_.clear();
        FileStore s(folder_.path());
        std::string v = s.getString("V", "");
        ASSERT_EQ(v.size(), kSize) << "round " << round;
        EXPECT_EQ(v, std::string(kSize, v[0]));
        EXPECT_TRUE(logged_.empty()) << logged_[0];
        int n = s.getInt("N", 0);
        if (n) {
            EXPECT_EQ(n, v[0]);
        }
    }
}

// Two copies of the game on one folder: each writes back only what it changed.
TEST_F(StoreTest, TwoCopiesOnOneFolderKeepEachOthersWrites) {
    {
        FileStore start(folder_.path());
        start.setInt("KEY_THEME", 7);
        start.setInt("TOTAL_MATCHS_PLAYED_1", 1);
        start.flush();
    }
    FileStore a(folder_.path()), b(folder_.path());
    int themeOfB = b.getInt("KEY_THEME", 7);
    bool lastMoveOfB = b.getBool("KEY_HIGHLIGHT_LAST_MOVE", true);  // not stored: the fallback
    EXPECT_EQ(b.getInt("TOTAL_MATCHS_PLAYED_1", 0), 1);

    // A saves a game, counts a match and changes the theme.
    a.setBool("HAVE_SAVE_GAME", true);
    a.setString("SAVE_CHESS_BROAD", "board");
    a.setInt("TOTAL_MATCHS_PLAYED_1", a.getInt("TOTAL_MATCHS_PLAYED_1", 0) + 1);
    a.setInt("KEY_THEME", 3);
    a.flush();
    // B counts a match of its own, then shuts down: it rewrites the theme it read at start.
    b.setInt("TOTAL_MATCHS_PLAYED_1", b.getInt("TOTAL_MATCHS_PLAYED_1", 0) + 1);
    b.setBool("KEY_COORDINATES", false);
    b.flush();
    // A switches a setting B only read while it was not stored.
    a.setBool("KEY_HIGHLIGHT_LAST_MOVE", false);
    a.flush();
    b.setInt("KEY_THEME", themeOfB);
    b.setBool("KEY_HIGHLIGHT_LAST_MOVE", lastMoveOfB);
    b.flush();
    // A flushes again after B: B's change comes in, nothing of A's goes.
    a.setBool("KEY_HIGHLIGHT_LAST_MOVE", false);
    a.setInt("TOTAL_MATCHS_WINS_1", 1);
    a.flush();

    FileStore later(folder_.path());
    EXPECT_TRUE(later.getBool("HAVE_SAVE_GAME", false));
    EXPECT_EQ(later.getString("SAVE_CHESS_BROAD", ""), "board");
    EXPECT_EQ(later.getInt("TOTAL_MATCHS_PLAYED_1", 0), 3);
    EXPECT_EQ(later.getInt("KEY_THEME", 7), 3);
    EXPECT_FALSE(later.getBool("KEY_COORDINATES", true));
    EXPECT_FALSE(later.getBool("KEY_HIGHLIGHT_LAST_MOVE", true));
    // A copy sees the other's writes when it reads.
    EXPECT_FALSE(a.getBool("KEY_COORDINATES", true));
    EXPECT_TRUE(logged_.empty());
}

// A count is an addition applied to what the file holds when the flush writes: two copies that
// read the same count and each add to it keep both additions; a set of the key replaces the
// additions before it, and a count stored as no number starts again from 0.
TEST_F(StoreTest, CountsOfTwoCopiesAddUp) {
    writeStoreFile("<store><int key=\"PLAYED\">5</int><string key=\"WORD\">five</string></store>");
    FileStore a(folder_.path()), b(folder_.path());
    EXPECT_EQ(a.getInt("PLAYED", 0), 5);
    EXPECT_EQ(b.getInt("PLAYED", 0), 5);
    a.addInt("PLAYED", 1);
    b.addInt("PLAYED", 2);
    EXPECT_EQ(a.getInt("PLAYED", 0), 6) << "a copy reads its own addition at once";
    b.flush();
    a.addInt("PLAYED", 1);
    a.flush();
    EXPECT_EQ(a.getInt("PLAYED", 0), 9);
    EXPECT_EQ(b.getInt("PLAYED", 0), 9);
    b.addInt("PLAYED", 4);
    b.setInt("PLAYED", 1);
    b.addInt("PLAYED", 1);
    b.addInt("WORD", 3);
    b.addInt("NEW", 2);
    b.flush();
    FileStore later(folder_.path());
    EXPECT_EQ(later.getInt("PLAYED", 0), 2);
    EXPECT_EQ(later.getInt("WORD", 0), 3);
    EXPECT_EQ(later.getInt("NEW", 0), 2);
    EXPECT_TRUE(logged_.empty());
}

// The parts of one saved game are one unit: the copy that writes last gives every part, also the
// parts it wrote back as it had read them. Keys outside a group still merge one by one.
TEST_F(StoreTest, AGroupOfKeysIsWrittenWholeByTheCopyThatWritesLast) {
    const std::vector<std::string> game = {"HAVE_SAVE_GAME", "SAVE_CHESS_BROAD", "SAVE_TURN",
                                           "SAVE_TIME_1"};
    for (bool grouped : {true, false}) {
        {
            FileStore start(folder_.path());
            start.setBool("HAVE_SAVE_GAME", true);
            start.setString("SAVE_CHESS_BROAD", "first");
            start.setBool("SAVE_TURN", true);
            start.setInt("SAVE_TIME_1", -1);
            start.flush();
        }
        FileStore a(folder_.path()), b(folder_.path());
        if (grouped) {
            a.groupKeys(game);
            b.groupKeys(game);
        }
        // B resumes the saved game: it reads every part and clears the flag.
        ASSERT_TRUE(b.getBool("HAVE_SAVE_GAME", false));
        b.getString("SAVE_CHESS_BROAD", "");
        b.getBool("SAVE_TURN", false);
        b.getInt("SAVE_TIME_1", 0);
        b.setBool("HAVE_SAVE_GAME", false);
        b.flush();
        // A saves another game.
        a.setBool("HAVE_SAVE_GAME", true);
        a.setString("SAVE_CHESS_BROAD", "second");
        a.setBool("SAVE_TURN", false);
        a.setInt("SAVE_TIME_1", 300);
        a.flush();
        // B saves its game, whose side to move and clock are what it read.
        b.setBool("HAVE_SAVE_GAME", true);
        b.setString("SAVE_CHESS_BROAD", "third");
        b.setBool("SAVE_TURN", true);
        b.setInt("SAVE_TIME_1", -1);
        b.flush();

        FileStore later(folder_.path());
        EXPECT_TRUE(later.getBool("HAVE_SAVE_GAME", false));
        EXPECT_EQ(later.getString("SAVE_CHESS_BROAD", ""), "third");
        // Merged one by one, the side to move and the clock would be the other game's.
        EXPECT_EQ(later.getBool("SAVE_TURN", false), grouped) << grouped;
        EXPECT_EQ(later.getInt("SAVE_TIME_1", 0), grouped ? -1 : 300) << grouped;
        // A, reading now, sees B's whole game.
        if (grouped) {
            EXPECT_TRUE(a.getBool("SAVE_TURN", false));
        }
        std::remove((folder_.path() + "/store.xml").c_str());
    }
    EXPECT_TRUE(logged_.empty());
}

// A copy that is in the middle of writing its group keeps it whole while another copy's writes
// come in; and reads that are held see one version of the store.
TEST_F(StoreTest, AGroupBeingWrittenAndHeldReadsAreNotMixedWithAnotherCopysWrites) {
    const std::vector<std::string> game = {"SAVE_CHESS_BROAD", "SAVE_MOVE_UNDO"};
    FileStore a(folder_.path()), b(folder_.path());
    a.groupKeys(game);
    b.groupKeys(game);
    a.setString("SAVE_CHESS_BROAD", "a-board");
    b.setString("SAVE_CHESS_BROAD", "b-board");
    b.setString("SAVE_MOVE_UNDO", "b-moves");
    b.flush();
    // A reads before it writes its records: B's records do not join A's board.
    EXPECT_EQ(a.getString("SAVE_MOVE_UNDO", "none"), "none");
    EXPECT_EQ(a.getString("SAVE_CHESS_BROAD", ""), "a-board");
    a.flush();
    EXPECT_EQ(FileStore(folder_.path()).getString("SAVE_MOVE_UNDO", "none"), "none");

    EXPECT_EQ(b.getString("SAVE_CHESS_BROAD", ""), "a-board");
    {
        engine::HeldReads held(b);
        EXPECT_EQ(b.getString("SAVE_CHESS_BROAD", ""), "a-board");
        a.setString("SAVE_CHESS_BROAD", "new-board");
        a.setString("SAVE_MOVE_UNDO", "new-moves");
        a.flush();
        EXPECT_EQ(b.getString("SAVE_MOVE_UNDO", "none"), "none");
    }
    EXPECT_EQ(b.getString("SAVE_MOVE_UNDO", "none"), "new-moves");
    EXPECT_TRUE(logged_.empty());
}

// What stands where the store file should be and cannot be used as one is left exactly as it
// is: one log line, and the game runs without saving.
TEST_F(StoreTest, AStoreThatIsNoFileIsLeftAsItIsAndNothingIsSaved) {
    const std::string path = folder_.path() + "/store.xml";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* logged;
    };
    const Case cases[] = {
        {"a folder", [&] { mkdir(path.c_str(), 0700); }, "is not a file"},
        {"a pipe", [&] { mkfifo(path.c_str(), 0600); }, "is not a file"},
        {"a link to nothing",
         [&] { symlink((folder_.path() + "/gone.xml").c_str(), path.c_str()); },
         "symbolic link to nothing"},
        {"a link to itself", [&] { symlink(path.c_str(), path.c_str()); },
         "symbolic link to nothing"},
    };
    for (const Case& c : cases) {
        for (const auto& f : filesInFolder())
            std::system(("rm -rf '" + folder_.path() + "/" + f + "'").c_str());
        c.make();
        struct stat before {};
        lstat(path.c_str(), &before);
        logged_.clear();
        {
            FileStore s(folder_.path());
            EXPECT_FALSE(s.isSaving()) << c.what;
            s.setInt("KEY_THEME", 3);
            s.flush();
            s.flush();
        }
        ASSERT_EQ(logged_.size(), 1u) << c.what;
        EXPECT_NE(logged_[0].find(c.logged), std::string::npos) << logged_[0];
        EXPECT_NE(logged_[0].find("without saving"), std::string::npos) << logged_[0];
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.xml"}) << c.what;
    }
}

// Runs check as nobody in a child (as root every file is readable and writable) with the log
// lines it gives, and expects it to hold.
void expectAsNobody(const std::function<bool(std::vector<std::string>&)>& check) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::vector<std::string> lines;
        engine::setLogWatcher([&](const std::string& line) { lines.push_back(line); });
        _exit(check(lines) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A store file the game may not read, checked as nobody.
TEST_F(StoreTest, AStoreFileWithoutPermissionIsLeftAsItIs) {
    writeStoreFile("<store><int key=\"KEY_THEME\">4</int></store>");
    const std::string path = folder_.path() + "/store.xml";
    chmod(path.c_str(), 0);
    chmod(folder_.path().c_str(), 0755);
    expectAsNobody([this](std::vector<std::string>& lines) {
        FileStore s(folder_.path());
        s.setInt("KEY_THEME", 9);
        s.flush();
        return !s.isSaving() && s.getInt("KEY_THEME", 7) == 9 && lines.size() == 1 &&
               lines[0].find("cannot be read (Permission denied)") != std::string::npos &&
               lines[0].find("without saving") != std::string::npos;
    });
    chmod(path.c_str(), 0600);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.xml"});
    EXPECT_EQ(FileStore(folder_.path()).getInt("KEY_THEME", 7), 4);
}

// A folder the game may read but not write: every flush fails and keeps its values for the next
// one, with one log line in all, not one per flush. As nobody, as above.
TEST_F(StoreTest, AFolderThatCannotBeWrittenGivesOneLineNotOnePerFlush) {
    writeStoreFile("<store><int key=\"KEY_THEME\">4</int></store>");
    chmod((folder_.path() + "/store.xml").c_str(), 0644);
    chmod(folder_.path().c_str(), 0755);
    expectAsNobody([this](std::vector<std::string>& lines) {
        FileStore s(folder_.path());
        for (int theme = 1; theme <= 3; ++theme) {
            s.setInt("KEY_THEME", theme);
            s.flush();
        }
        return s.getInt("KEY_THEME", 7) == 3 && lines.size() == 1 &&
               lines[0].find("cannot write the store file") != std::string::npos &&
               lines[0].find("Permission denied") != std::string::npos;
    });
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.xml"});
    EXPECT_EQ(FileStore(folder_.path()).getInt("KEY_THEME", 7), 4);
}

// A store file that is a link is written through: the link stays, its target gets the values.
TEST_F(StoreTest, AStoreFileThatIsALinkIsWrittenThroughToItsTarget) {
    testsupport::TempFolder elsewhere{"passant-engine-test"};
    const std::string target = elsewhere.path() + "/synced-store.xml";
    std::ofstream(target) << "<store><int key=\"KEY_THEME\">4</int></store>";
    ASSERT_EQ(symlink(target.c_str(), (folder_.path() + "/store.xml").c_str()), 0);
    {
        FileStore s(folder_.path());
        EXPECT_EQ(s.getInt("KEY_THEME", 7), 4);
        s.setInt("KEY_THEME", 5);
        s.flush();
    }
    struct stat st {};
    ASSERT_EQ(lstat((folder_.path() + "/store.xml").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(FileStore(folder_.path()).getInt("KEY_THEME", 7), 5);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.xml"});
    std::vector<std::string> there;
    for (const auto& e : std::filesystem::directory_iterator(elsewhere.path()))
        there.push_back(e.path().filename().string());
    EXPECT_EQ(there, std::vector<std::string>{"synced-store.xml"});
    EXPECT_TRUE(logged_.empty());
}

// A flush never writes through a planted link: its temporary file is new, under a name no one
// knows beforehand. Temporary files of killed runs are removed at start.
TEST_F(StoreTest, TemporaryFilesAreNewAndLeftoversAreRemovedAtStart) {
    const std::string victim = folder_.path() + "/victim.txt";
    std::ofstream(victim) << "keep me";
    for (const char* left : {"store.xml.tmp-1", "store.xml.tmp-4242", "store.xml.tmp-7-abc"})
        std::ofstream(folder_.path() + "/" + left) << "<store>";
    FileStore s(folder_.path());
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"victim.txt"});
    // Links at the names an earlier flush used (its process id) and at a few more.
    for (long pid : {static_cast<long>(getpid()), 1L, 2L})
        symlink(victim.c_str(), (folder_.path() + "/store.xml.tmp-" + std::to_string(pid)).c_str());
    s.setString("SAVE_CHESS_BROAD", std::string(64, '!'));
    s.flush();
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
    EXPECT_EQ(FileStore(folder_.path()).getString("SAVE_CHESS_BROAD", ""), std::string(64, '!'));
}

// A damaged store is kept under a name that no earlier damaged file has.
TEST_F(StoreTest, ADamagedFileNeverReplacesAnEarlierDamagedFile) {
    long long now = static_cast<long long>(std::time(nullptr));
    std::vector<std::string> earlier;
    for (long long t = now; t <= now + 2; ++t)
        for (int i = 0; i < 100; ++i) {
            std::string name =
                "store.xml.damaged-" + std::to_string(t) + (i ? "-" + std::to_string(i) : "");
            std::ofstream(folder_.path() + "/" + name) << name;
            earlier.push_back(name);
        }
    writeStoreFile("<store><int key=");
    FileStore s(folder_.path());
    ASSERT_EQ(logged_.size(), 1u);
    for (const std::string& name : earlier) {
        std::ifstream in(folder_.path() + "/" + name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, name);
    }
    auto files = filesInFolder();
    EXPECT_EQ(files.size(), earlier.size() + 1);
    int keptAside = 0;
    for (const auto& f : files) {
        std::ifstream in(folder_.path() + "/" + f);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        keptAside += text == "<store><int key=";
    }
    EXPECT_EQ(keptAside, 1);
}

}  // namespace
