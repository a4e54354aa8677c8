#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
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
        setenv("PASSANT_DATA_DIR", folder_.path().c_str(), 1);
        PersistentStore::reopenShared();
        engine::setLogWatcher([this](const std::string& line) { logged_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogWatcher(nullptr);
        PersistentStore::reopenShared();
    }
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
    enginetest::TempFolder folder_;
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

}  // namespace
