// Start-up, scene switching, the theme atlases and the game executable driven by a script.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/passant_application.h"
#include "app/scene_table.h"
#include "engine/atlas_cache.h"
#include "engine/headless_host.h"
#include "engine/persistent_store.h"
#include "engine/recording_sound_player.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/resource_loading.h"
#include "shell/scene_handler.h"
#include "shell/theme_table.h"
#include "state/game_data.h"
#include "tests/support/command_run.h"
#include "tests/support/data_folder.h"

namespace {

// Gives each test a 1080 by 1920 headless host with the game's scenes registered, and drops the
// host and the shared objects afterwards, so that no test starts from the singletons of the one
// before.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<engine::HeadlessHost>(1080, 1920);
        registerGameScenes();
    }
    void TearDown() override {
        host_.reset();
        kFrameworks::deleteAllPointerData();
    }
    // Declared before host_, so the folder is in place before SetUp builds the host and is removed
    // only after TearDown has reset it.
    testsupport::DataFolder data_{"passant-shell-test"};
    std::unique_ptr<engine::HeadlessHost> host_;
};

TEST_F(ShellTest, LoadingScreenHoldsOneSecondThenLoadsAndSwitches) {
    // The 2 names the scene to open once loading is done; the last check of this test finds the
    // same number again as the game mode.
    host_->runScene(LoadingScene::createScene(2));
    host_->advance(0.1);
    engine::Node* logo = host_->findByName("loading");
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(logo->getPositionX(), host_->getVisibleSize().width / 2, 0.01);
    // The size on screen is content width times scale, and it must cover 60 percent of the visible
    // width to within half a unit.
    EXPECT_NEAR(logo->getContentSize().width * logo->getScaleX(),
                0.6f * host_->getVisibleSize().width, 0.5);
    // No sound call yet means that loading has not begun while the logo is held; the preloads are
    // expected only after the switch.
    EXPECT_TRUE(host_->sounds().calls().empty());

    // The steps add up to 0.9 s here, just inside the one-second hold, and to 1.1 s after the next
    // one, just past it.
    host_->advance(0.8);
    EXPECT_NE(host_->findByName("loading"), nullptr);
    host_->advance(0.2);
    EXPECT_EQ(host_->findByName("loading"), nullptr);
    EXPECT_NE(host_->findByName("SCENE_PLAY"), nullptr);

    // Loading set the design canvas, the search paths, the sounds and the atlases.
    EXPECT_FLOAT_EQ(host_->getVisibleSize().width, 768);
    EXPECT_FLOAT_EQ(host_->getVisibleSize().height, 1366);
    EXPECT_EQ(engine::Resources::shared().getSearchPaths(),
              (std::vector<std::string>{"images", "fonts", "audios"}));
    std::vector<std::string> preloaded;
    // Other sound operations are skipped, so the comparison covers only the preloads, including
    // their order.
    for (const engine::SoundCall& call : host_->sounds().calls()) {
        if (call.operation == "preloadEffect") preloaded.push_back(call.path);
    }
    EXPECT_EQ(preloaded, (std::vector<std::string>{"button.mp3", "move.wav", "touch.wav", "Win.mp3",
                                                   "Lose.mp3", "capture.wav", "check.wav"}));
    engine::AtlasCache& cache = engine::AtlasCache::shared();
    // These two atlases belong to theme 7, the default that a fresh data folder gives.
    EXPECT_TRUE(cache.hasAtlas("Chess_Theme_7.plist"));
    EXPECT_TRUE(cache.hasAtlas("Table_Theme_1.plist"));
    EXPECT_TRUE(cache.hasAtlas("Menu.plist"));
    EXPECT_EQ(GameData::getInstance()->getGameMode(), 2);
}

TEST_F(ShellTest, SceneSwitching) {
    SceneHandler* handler = SceneHandler::getInstance();
    // Calls the loading step directly instead of running the loading scene, so the test need not
    // advance through the one-second hold.
    LoadingScene::create(2)->preloadData();
    // Ids without a screen give null, which is what lets runSceneWithID(4) below leave the running
    // scene alone.
    EXPECT_EQ(handler->getSceneWithID(4), nullptr);
    EXPECT_EQ(handler->getSceneWithID(0), nullptr);

    handler->runSceneWithID(2);
    // Kept only to compare addresses: once another screen has replaced it, this pointer must not
    // be dereferenced.
    engine::Scene* first = host_->getRunningScene();
    ASSERT_NE(first, nullptr);
    // An id without a screen leaves the running one.
    handler->runSceneWithID(4);
    EXPECT_EQ(host_->getRunningScene(), first);
    // The same id again builds a new screen that replaces the first.
    handler->runSceneWithID(2);
    EXPECT_NE(host_->getRunningScene(), first);
    host_->advance(0.1);
    EXPECT_NE(host_->findByName("SCENE_PLAY"), nullptr);
}

TEST_F(ShellTest, ThemeChangeReleasesTheOldAtlasesBeforeAddingTheNew) {
    // The atlases are requested by bare file name, so the search paths have to be set before any
    // theme is loaded.
    addSearchPath();
    engine::AtlasCache& cache = engine::AtlasCache::shared();
    struct Case {
        int from, to;
        std::vector<std::string> present, absent;
    };
    // The 5 to 5 row depends on the order of the calls: if the new theme were added first and the
    // old one released afterwards, the release would take away the atlases just loaded.
    const Case cases[] = {
        {6,
         7,
         {"Chess_Theme_7.plist", "Table_Theme_1.plist"},
         {"Chess_Theme_3.plist", "Table_Theme_4.plist"}},
        {3, 4, {"Chess_Theme_3.plist", "Table_Theme_2.plist"}, {"Table_Theme_1.plist"}},
        {5, 5, {"Chess_Theme_3.plist", "Table_Theme_3.plist"}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty cache; otherwise an atlas left by the case before could
        // satisfy a check for presence or spoil one for absence.
        cache.clear();
        preLoadTheme(c.from);
        unLoadTheme(c.from);
        preLoadTheme(c.to);
        for (const std::string& atlas : c.present)
            EXPECT_TRUE(cache.hasAtlas(atlas)) << c.from << "->" << c.to << " " << atlas;
        for (const std::string& atlas : c.absent)
            EXPECT_FALSE(cache.hasAtlas(atlas)) << c.from << "->" << c.to << " " << atlas;
    }
    EXPECT_EQ(themes::selectorOf(7), "themes_selector_gold.png");
    // A damaged index never reaches the table: it reads as the default theme.
    EXPECT_EQ(themes::pieceAtlasOf(0), "Chess_Theme_7.plist");
    // 0 and 12 lie just outside the valid themes 1 to 11, one on either side.
    EXPECT_EQ(themes::boardAtlasOf(12), "Table_Theme_1.plist");
    // The bands beside the game take the loaded theme's background colour (theme 4: blue board).
    preLoadTheme(4);
    EXPECT_TRUE(engine::runtime().getView().getBandColor() == engine::Color(0x0d, 0x1c, 0x38));
}

TEST_F(ShellTest, StartSceneOption) {
    struct Case {
        std::vector<std::string> arguments;
        int scene;
        bool message;
    };
    // Anything but a usable id falls back to scene 1 with a message. 4 is a number but has no
    // screen, "2x" shows that the whole word must be numeric, and 99999999999 does not fit a
    // 32-bit int. No arguments at all also give scene 1, but silently, since that is no mistake.
    const Case cases[] = {
        {{}, 1, false},
        {{"--scene", "2"}, 2, false},
        {{"--scene", "3"}, 3, false},
        {{"--scene", "4"}, 1, true},
        {{"--scene", "two"}, 1, true},
        {{"--scene", "2x"}, 1, true},
        {{"--scene", "99999999999"}, 1, true},
        {{"--scene"}, 1, true},
        {{"--colour"}, 1, true},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message from an earlier row cannot count for a later
        // one.
        std::string message;
        EXPECT_EQ(startSceneFromArguments(c.arguments, message), c.scene)
            << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(!message.empty(), c.message) << message;
    }
}

// Runs the game executable in a private folder and returns its exit status and standard output.
int runGame(const std::string& arguments, const std::string& folder, std::string& output) {
    // The game runs inside the folder, so relative script names resolve there and its pictures
    // land there. The paths are wrapped in single quotes and therefore must not contain one.
    // PASSANT_BIN must be set, because a std::string cannot be built from a null pointer; the
    // tests assert it before they call this.
    std::string command = "cd '" + folder + "' && PASSANT_DATA_DIR='" + folder + "' '" +
                          std::string(getenv("PASSANT_BIN")) + "/passant' " + arguments +
                          " 2>/dev/null";
    testsupport::CommandRun run = testsupport::runCommand(command);
    // Appended rather than assigned, so text the caller has already gathered stays in the failure
    // message.
    output += run.out;
    return run.status;
}

// Runs tests/play/NAME.script with a scene dump appended, on the two-player screen, in FOLDER.
int runPlayScriptWithDump(const std::string& name, const std::string& folder, std::string& output) {
    std::ifstream in(std::string(getenv("PASSANT_SOURCE")) + "/tests/play/" + name + ".script");
    if (!in.good()) {
        output += "cannot read the script " + name;
        // Differs from the 0 that the callers expect, and the text added to output then explains
        // the failure.
        return -1;
    }
    std::stringstream text;
    // The dump command goes straight after the script's last character, so the script has to end
    // with a newline or the two would run together. The dump arrives on standard output, where the
    // tests search it.
    text << in.rdbuf() << "dump -\n";
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before the game opens it.
    std::ofstream(folder + "/with_dump.script") << text.str();
    return runGame("--headless --scene 2 --script with_dump.script", folder, output);
}

TEST(GameExecutableTest, ScholarsMateScriptEndsOnTheResultPage) {
    // A fatal assertion, because the helpers turn this variable into a std::string without
    // checking it for null.
    ASSERT_NE(getenv("PASSANT_BIN"), nullptr);
    ASSERT_NE(getenv("PASSANT_SOURCE"), nullptr);
    testsupport::TempFolder folder{"passant-shell-test"};
    std::string output;
    EXPECT_EQ(runPlayScriptWithDump("scholars_mate", folder.path(), output), 0) << output;
    EXPECT_NE(output.find("text=\"White wins\""), std::string::npos) << output;
    // The mating capture, looked up in the dumped scene: the queen on h5 takes f7.
    EXPECT_NE(output.find("text=\"H5xF7\""), std::string::npos);
    EXPECT_EQ(access((folder.path() + "/scholars_mate.png").c_str(), F_OK), 0);
}

TEST(GameExecutableTest, DrawScriptsEndOnTheResultPageWithTheirReason) {
    ASSERT_NE(getenv("PASSANT_BIN"), nullptr);
    ASSERT_NE(getenv("PASSANT_SOURCE"), nullptr);
    struct Case {
        const char* script;
        const char* reason;
    };
    // The script name is also the name of the picture the script saves, so one field serves both
    // the run and the file check below.
    const Case cases[] = {{"draw_stalemate", "Stalemate"},
                          {"draw_repetition", "Threefold repetition"},
                          {"draw_fifty_moves", "Fifty-move rule"},
                          {"draw_insufficient", "Insufficient material"}};
    for (const Case& c : cases) {
        // A folder for each script, so that neither a picture nor stored data from the run before
        // can affect this one.
        testsupport::TempFolder folder{"passant-shell-test"};
        std::string output;
        EXPECT_EQ(runPlayScriptWithDump(c.script, folder.path(), output), 0) << c.script;
        EXPECT_NE(output.find("text=\"No Win.\""), std::string::npos) << c.script;
        EXPECT_NE(output.find(std::string("text=\"") + c.reason + "\""), std::string::npos)
            << c.script;
        EXPECT_EQ(access((folder.path() + "/" + c.script + ".png").c_str(), F_OK), 0) << c.script;
    }
}

// The same mate by drag and drop, after a first move taken back with ctrl+z.
TEST(GameExecutableTest, ScholarsMateByDragAndDropEndsOnTheResultPage) {
    ASSERT_NE(getenv("PASSANT_BIN"), nullptr);
    ASSERT_NE(getenv("PASSANT_SOURCE"), nullptr);
    testsupport::TempFolder folder{"passant-shell-test"};
    std::string output;
    EXPECT_EQ(runPlayScriptWithDump("scholars_mate_drag", folder.path(), output), 0) << output;
    EXPECT_NE(output.find("text=\"White wins\""), std::string::npos) << output;
    EXPECT_NE(output.find("text=\"H5xF7\""), std::string::npos);
    // The history starts with the e4 played by drag: one line per move pair, four of them.
    EXPECT_NE(output.find("text=\"4.\""), std::string::npos);
    // No fifth row may exist: the opening move that was taken back must not leave an entry behind.
    EXPECT_EQ(output.find("text=\"5.\""), std::string::npos);
}

// The same mate by keys alone: the arrows move the square cursor, Return taps at it, Escape puts
// a picked-up piece down before it opens the settings, and Tab then walks the result page.
TEST(GameExecutableTest, ScholarsMateByKeysEndsOnTheResultPage) {
    ASSERT_NE(getenv("PASSANT_BIN"), nullptr);
    ASSERT_NE(getenv("PASSANT_SOURCE"), nullptr);
    testsupport::TempFolder folder{"passant-shell-test"};
    std::string output;
    EXPECT_EQ(runPlayScriptWithDump("scholars_mate_keys", folder.path(), output), 0) << output;
    EXPECT_NE(output.find("text=\"White wins\""), std::string::npos) << output;
    EXPECT_NE(output.find("text=\"H5xF7\""), std::string::npos);
    EXPECT_EQ(output.find("text=\"5.\""), std::string::npos);
    // Found only if the dump marks a focused item, which shows that the keys really moved the
    // focus.
    EXPECT_NE(output.find("keyboard focus"), std::string::npos);
    for (const char* shot : {"scholars_mate_keys_cursor.png", "scholars_mate_keys.png"})
        EXPECT_EQ(access((folder.path() + "/" + shot).c_str(), F_OK), 0) << shot;
}

// --help lists every option and ends at once; an unknown option and a missing display end with
// status 2 and one line saying why.
TEST(GameExecutableTest, HelpUnknownOptionsAndNoDisplay) {
    ASSERT_NE(getenv("PASSANT_BIN"), nullptr);
    testsupport::TempFolder folder{"passant-shell-test"};
    std::string output;
    EXPECT_EQ(runGame("--help", folder.path(), output), 0);
    // The two environment switches are part of the help text as well, so they are checked along
    // with the options.
    for (const char* option : {"--headless", "--script", "--size", "--scene", "--help",
                               "PASSANT_REDUCED_MOTION=1", "PASSANT_HIGH_CONTRAST=1"})
        EXPECT_NE(output.find(option), std::string::npos) << option << "\n" << output;
    std::string bin = std::string(getenv("PASSANT_BIN")) + "/passant";
    // The order of the redirections matters: standard error is first pointed at the captured pipe
    // and only then is standard output dropped. Written the other way round, both would be
    // discarded and out would be empty.
    testsupport::CommandRun unknown =
        testsupport::runCommand("'" + bin + "' --colour black 2>&1 >/dev/null");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("unknown option \"--colour\""), std::string::npos) << unknown.out;
    // Unsets the display variables and SDL's driver override, so the result does not depend on the
    // desktop or build machine running the test.
    testsupport::CommandRun nowhere =
        testsupport::runCommand("cd '" + folder.path() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                "PASSANT_DATA_DIR='" +
                                folder.path() + "' '" + bin + "' 2>&1 >/dev/null");
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_NE(nowhere.out.find("no display"), std::string::npos) << nowhere.out;
    EXPECT_NE(nowhere.out.find("--headless --script FILE"), std::string::npos) << nowhere.out;
}

}  // namespace
