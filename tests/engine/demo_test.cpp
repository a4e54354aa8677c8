// Runs build/bin/engine-demo as people and CI do: headless, with a script.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "test_pictures.h"
#include "test_support.h"

namespace {

// The file's bytes, unchanged. A file that cannot be opened gives an empty string, so a comparison
// of two results has to rule out that both are empty.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True for a folder as well as for a file.
bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Runs the demo as a separate process and keeps what it printed. Scripts, pictures and captured
// output go into one temporary folder, and each run overwrites the script and output of the one
// before, so a test must read what it needs before it runs the demo again.
class DemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("PASSANT_BIN");
        demo_ = std::string(bin ? bin : "build/bin") + "/engine-demo";
        // A missing demo skips the tests instead of failing them.
        if (!exists(demo_)) GTEST_SKIP() << "engine-demo is not built";
    }
    // Runs the demo; stderr goes to a file. Returns the exit status.
    int run(const std::string& args, const std::string& script, const std::string& resources = "") {
        std::string scriptPath = work_.path() + "/script.txt";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the script before the demo opens it.
        std::ofstream(scriptPath) << script;
        // Set in front of the command, these variables reach the demo without changing the test's
        // own environment.
        std::string env = "PASSANT_DATA_DIR='" + work_.path() + "' ";
        // With no folder given, the demo inherits whatever PASSANT_RESOURCES the test was started
        // with.
        if (!resources.empty()) env += "PASSANT_RESOURCES='" + resources + "' ";
        // The paths are quoted, but args is not, so that the shell splits "--size 768x1024" into
        // two arguments.
        std::string cmd = env + "'" + demo_ + "' --headless --script '" + scriptPath + "' " + args +
                          " >'" + work_.path() + "/out.txt' 2>'" + work_.path() + "/err.txt'";
        int status = std::system(cmd.c_str());
        errors_ = readAll(work_.path() + "/err.txt");
        output_ = readAll(work_.path() + "/out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The same, in the desktop window under a private X server.
    int runInWindow(const std::string& args, const std::string& script) {
        std::string scriptPath = work_.path() + "/window-script.txt";
        std::ofstream(scriptPath) << script;
        // The X and D-Bus libraries keep allocations to the end; only the demo's own leaks would
        // matter here.
        std::string cmd = "PASSANT_DATA_DIR='" + work_.path() +
                          "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                          "xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                          demo_ + "' --script '" + scriptPath + "' " + args + " >/dev/null 2>'" +
                          work_.path() + "/window-err.txt'";
        int status = std::system(cmd.c_str());
        // Only the errors are captured here; output_ still holds what the last headless run
        // printed.
        errors_ = readAll(work_.path() + "/window-err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string file(const std::string& name) const { return work_.path() + "/" + name; }
    testsupport::TempFolder work_{"passant-engine-test"};
    std::string demo_, errors_, output_;
};

TEST_F(DemoTest, ABadScriptLineStopsWithItsLineNumberAndStatus2) {
    // The third line lacks its second coordinate. The comment line counts too, hence ":3:" in the
    // message.
    EXPECT_EQ(run("", "wait 0.1\n# fine\ntap 10\n"), 2);
    EXPECT_NE(errors_.find("script.txt:3:"), std::string::npos) << errors_;
    EXPECT_EQ(run("", "jump 1 2\n"), 2);
    EXPECT_NE(errors_.find(":1: unknown command 'jump'"), std::string::npos) << errors_;
    EXPECT_EQ(run("", "wait -1\n"), 2);
    EXPECT_EQ(run("", "shot picture.jpg\n"), 2);
    EXPECT_EQ(run("--size 10x", "wait 0\n"), 2);
    EXPECT_NE(errors_.find("--size"), std::string::npos);
    // A theme the demo cannot use ends with 1, unlike the malformed scripts and sizes above, which
    // end with 2.
    EXPECT_EQ(run("--theme 12", "wait 0\n"), 1);
}

TEST_F(DemoTest, DumpToStandardOutputListsTheScene) {
    ASSERT_EQ(run("", "wait 0.05\ndump -\n"), 0) << errors_;
    EXPECT_NE(output_.find("DemoLayer name=\"DEMO\""), std::string::npos) << output_;
    // The two leading spaces matter: the label has to be listed one level below another node.
    EXPECT_NE(output_.find("  Label name=\"caption\""), std::string::npos);
}

// The demo on pictures, a font and atlases that this test makes: the screenshot shows what the
// scene holds.
TEST_F(DemoTest, ScreenshotShowsTheSceneOnPicturesTheTestMade) {
    std::string res = file("res"), images = res + "/images", fonts = res + "/fonts";
    mkdir(res.c_str(), 0700);
    mkdir(images.c_str(), 0700);
    mkdir(fonts.c_str(), 0700);
    // Each kind of picture gets one flat colour, so a single pixel of the screenshot tells which
    // picture was drawn there.
    enginetest::writePicture(images + "/table.png", 720, 720, {{0, 0, 720, 720, 0xFF0000FF}});
    enginetest::writePicture(images + "/pieces.png", 120, 60,
                             {{0, 0, 60, 60, 0xFFFFFF00}, {60, 0, 60, 60, 0xFFFF00FF}});
    enginetest::writePicture(images + "/menu.png", 40, 40, {{0, 0, 40, 40, 0xFF00FF00}});
    // All seven theme numbers share the same two pictures; the left half of pieces.png serves the
    // white pieces, the right half the black ones.
    for (int n = 1; n <= 7; ++n) {
        std::vector<enginetest::AtlasFrame> pieces;
        for (const char* kind : {"pawns", "rooks", "knights", "bishops", "queen", "king"}) {
            pieces.push_back({std::string("item_chess_") + kind + "_white.png", 0, 0, 60, 60});
            pieces.push_back({std::string("item_chess_") + kind + "_black.png", 60, 0, 60, 60});
        }
        enginetest::writeFrameList(images + "/Chess_Theme_" + std::to_string(n) + ".plist",
                                   "pieces.png", 120, 60, pieces, 1);
        enginetest::writeFrameList(images + "/Table_Theme_" + std::to_string(n) + ".plist",
                                   "table.png", 720, 720, {{"chess_table.png", 0, 0, 720, 720}}, 1);
    }
    enginetest::writeFrameList(images + "/Menu.plist", "menu.png", 40, 40,
                               {{"previous_button_normal.png", 0, 0, 40, 40},
                                {"previous_button_pressed.png", 0, 0, 40, 40},
                                {"next_button_normal.png", 0, 0, 40, 40},
                                {"next_button_pressed.png", 0, 0, 40, 40}},
                               1);
    enginetest::writeBlockFont(fonts);
    std::rename((fonts + "/blocks.fnt").c_str(), (fonts + "/font-export.fnt").c_str());
    // At this size one design unit is one pixel, which the pixel positions below rely on.
    ASSERT_EQ(run("--size 768x1024",
                  "wait 0.1\nshot " + file("a.png") + "\ndump " + file("d.txt") + "\n", res),
              0)
        << errors_;
    std::string dump = readAll(file("d.txt"));
    EXPECT_NE(dump.find("frame=\"chess_table.png\""), std::string::npos);
    EXPECT_EQ(dump.find("missing"), std::string::npos) << dump;
    // The board is blue; white pieces are yellow, black ones magenta; the buttons green.
    SDL_Surface* shot = IMG_Load(file("a.png").c_str());
    ASSERT_NE(shot, nullptr);
    // Gives the pixels one known 32-bit layout, whatever format the picture was loaded in.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    // Design heights count up from the bottom and picture rows down from the top: height 563 is
    // row 461. The pitch is in bytes, so a quarter of it is a row's length in pixels. The mask
    // drops the alpha.
    auto pixel = [argb](int x, int designY) {
        return static_cast<const std::uint32_t*>(
                   argb->pixels)[(1024 - designY) * argb->pitch / 4 + x] &
               0xFFFFFF;
    };
    EXPECT_EQ(pixel(384, 563), 0x0000FFu);  // the board centre, 0.55 x 1024
    // Squares are 90 apart, so the eighth column is at 69 + 7 x 90 = 699 and the eighth row at 248
    // + 7 x 90 = 878.
    EXPECT_EQ(pixel(69, 248), 0xFFFF00u);   // square 0
    EXPECT_EQ(pixel(699, 878), 0xFF00FFu);  // square 63
    EXPECT_EQ(pixel(30, 952), 0x00FF00u);   // the previous button
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
    // The error lines name what the made-up font lacks, nothing else.
    std::istringstream lines(errors_);
    for (std::string line; std::getline(lines, line);)
        EXPECT_NE(line.find("has no character"), std::string::npos) << line;
}

// The generated pictures of every theme: nothing missing, and the same pixels on every run.
TEST_F(DemoTest, GeneratedThemesDrawCompletelyAndIdenticallyBetweenRuns) {
    const char* res = std::getenv("PASSANT_RESOURCES");
    if (!res || !exists(std::string(res) + "/images/Chess_Theme_1.plist"))
        GTEST_SKIP() << "no generated resources";
    std::string script = "wait 0.2\nshot " + file("first.png") + "\n";
    // Each tap on the next button moves one theme on, so the first one leads to theme 2 and the
    // tenth to theme 11.
    for (int theme = 2; theme <= 11; ++theme)
        script +=
            "tap 720 1270\nwait 0.6\nshot " + file("t" + std::to_string(theme) + ".png") + "\n";
    script += "tap 69 436\nwait 0.3\nshot " + file("jump.png") + "\n";
    ASSERT_EQ(run("", script), 0) << errors_;
    EXPECT_EQ(errors_, "");
    // Indexed by theme number; slot 0 is free for the picture taken after the tap on the board.
    std::string first[12];
    first[0] = readAll(file("jump.png"));
    for (int theme = 2; theme <= 11; ++theme)
        first[theme] = readAll(file("t" + std::to_string(theme) + ".png"));
    // Fails if the taps changed nothing, and also if neither picture was written, since both would
    // then be empty.
    EXPECT_NE(first[2], first[3]);
    // The second run writes to the same file names, which is why the first run's bytes were read
    // into memory before it.
    ASSERT_EQ(run("", script), 0) << errors_;
    EXPECT_EQ(readAll(file("jump.png")), first[0]);
    for (int theme = 2; theme <= 11; ++theme)
        EXPECT_EQ(readAll(file("t" + std::to_string(theme) + ".png")), first[theme]) << theme;
}

TEST_F(DemoTest, TheWindowDrawsTheSamePixelsAsTheHeadlessHost) {
    const char* res = std::getenv("PASSANT_RESOURCES");
    if (!res || !exists(std::string(res) + "/images/Chess_Theme_1.plist"))
        GTEST_SKIP() << "no generated resources";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // The tap's x of 720 lies beyond a window 540 pixels wide: taps are not given in window
    // pixels.
    const std::string script =
        "wait 0.2\ntap 720 1270\nwait 0.6\ndump -\nshot " + file("shot.png") + "\n";
    ASSERT_EQ(runInWindow("--size 540x960", script), 0) << errors_;
    std::string window = readAll(file("shot.png"));
    // Without this, two runs that both left no picture would compare as equal.
    ASSERT_FALSE(window.empty());
    // Overwrites shot.png, so the window's picture had to be read first.
    ASSERT_EQ(run("--size 540x960", script), 0) << errors_;
    EXPECT_NE(output_.find("text=\"Theme 2\""),
              std::string::npos);  // the tap reached the next button
    EXPECT_EQ(readAll(file("shot.png")), window);
}

}  // namespace
