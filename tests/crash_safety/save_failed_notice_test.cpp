// A save that cannot be written is not lost in silence: on a two-player screen whose store meets
// a full disk the notice stands across the bottom of the screen (and of the next screen), the first
// close of the window keeps the game open with it, and once the disk has room again the next save
// writes the game and the notice goes.
#include <cerrno>
#include <memory>
#include <string>

#include "app/passant_application.h"
#include "assets/screen_texts.h"
#include "engine/file_store.h"
#include "engine/label.h"
#include "shell/save_notice.h"
#include "tests/play/play_fixture.h"

namespace {

class SaveFailedNoticeTest : public playtest::PlayScreenTest {
  protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        saveNotice::install();
        openScreen();
        host_->advance(0.1);
    }
    void TearDown() override {
        engine::FileStore::failWritesForTests(0);
        PlayScreenTest::TearDown();
        application_.reset();  // after the screens, as in the program
    }
    const engine::Node* notice() const { return host_->findByName("SAVE_NOTICE"); }
    std::unique_ptr<PassantApplication> application_ = std::make_unique<PassantApplication>();
};

TEST_F(SaveFailedNoticeTest, AFullDiskIsShownAndTheGameIsSavedOnceThereIsRoom) {
    play("E2", "E4");
    EXPECT_EQ(notice(), nullptr);
    engine::FileStore::failWritesForTests(ENOSPC);
    PassantApplication* application = application_.get();
    EXPECT_FALSE(application->mayClose()) << "the first close keeps the game open";
    ASSERT_NE(notice(), nullptr);
    std::string shown;
    for (const std::string& line : playtest::textsOf(notice()))
        shown += (shown.empty() ? "" : "\n") + line;
    EXPECT_EQ(shown, assets::kSaveFailedNotice);
    host_->advance(0.1);
    EXPECT_TRUE(host_->saveScreenshot(data_.path() + "/notice.png"));
    if (const char* keep = std::getenv("PASSANT_KEEP_SHOTS"))
        host_->saveScreenshot(std::string(keep) + "/save_failed_notice.png");

    // The game goes on under the notice.
    play("E7", "E5");
    EXPECT_EQ(codeAt("E5"), PAWN + TEAM_2_OFFSET);
    EXPECT_NE(notice(), nullptr);
    EXPECT_TRUE(application->mayClose()) << "the second close ends the program";

    engine::FileStore::failWritesForTests(0);
    application->onDestroy();  // the window closes: the running game is saved
    EXPECT_EQ(notice(), nullptr);
    engine::FileStore stored(data_.path());
    EXPECT_TRUE(stored.getBool("HAVE_SAVE_GAME", false));
    EXPECT_EQ(stored.getString("SAVE_MOVE_UNDO", "").size(), 12u) << "both moves are saved";
}

// The notice is the program's, not a screen's: it stays over the next screen.
TEST_F(SaveFailedNoticeTest, TheNoticeStaysOverTheNextScreen) {
    engine::FileStore::failWritesForTests(ENOSPC);
    engine::PersistentStore::shared().setInt("KEY_THEME", 3);
    engine::PersistentStore::shared().flush();
    ASSERT_NE(notice(), nullptr);
    SceneHandler::getInstance()->runSceneWithID(1);
    host_->advance(0.5);
    EXPECT_NE(notice(), nullptr) << "the main menu shows it too";
    if (const char* keep = std::getenv("PASSANT_KEEP_SHOTS"))
        host_->saveScreenshot(std::string(keep) + "/save_failed_notice_menu.png");
}

}  // namespace
