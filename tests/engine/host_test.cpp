/*
 * Drives the engine's host and runtime through a fixture that begins every test with an empty
 * running scene and collects the log lines. The fixture's tests call the runtime directly or feed
 * a text script to runScript, then read back what the host recorded or what their own callbacks
 * noted. Captures, timers and actions take effect only when a frame runs, so the tests advance
 * frames or time before they look. The HostOptions tests use no fixture and cover how command-line
 * arguments are parsed, checked and listed.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "engine/actions.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/recording_sound_player.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "test_support.h"

using namespace engine;

namespace {

class HostTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        host().runScene(Scene::create());
        // Set after the scene is started, so lines logged during start-up are not collected; the
        // exact count in OnlyWebAddressesAreOpened depends on that.
        setLogWatcher([this](const std::string& l) { logged_.push_back(l); });
    }
    void TearDown() override {
        // The watcher holds this fixture's pointer, so it is removed before the base class tears
        // the engine down and before logged_ is destroyed.
        setLogWatcher(nullptr);
        EngineTest::TearDown();
    }
    std::vector<std::string> logged_;
};

TEST_F(HostTest, ScreenCaptureIsWrittenAfterTheNextFrameAndReportsItsFullPath) {
    bool called = false, ok = false;
    std::string path;
    // The callback writes to locals by reference, so the frame that triggers it must run before
    // this test returns.
    runtime().captureScreen("screen.jpg", [&](bool success, const std::string& full) {
        called = true;
        ok = success;
        path = full;
    });
    EXPECT_FALSE(called);
    host().advanceFrames(1);
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, data_.path() + "/screen.jpg");
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // This callback sets only ok, which is still true from the first capture; finding it false
    // shows that the callback ran and reported the failure.
    runtime().captureScreen("/nonexistent-folder/x.png",
                            [&](bool success, const std::string&) { ok = success; });
    host().advanceFrames(1);
    EXPECT_FALSE(ok);
}

TEST_F(HostTest, OnlyWebAddressesAreOpened) {
    runtime().openUrl("https://example.org/passant?x=1");
    // The refusals differ in kind: a word with no scheme, a scheme other than the web's, and a
    // space inside an otherwise good https address.
    runtime().openUrl("--help");
    runtime().openUrl("file:///etc/passwd");
    runtime().openUrl("https://example.org/a b");
    ASSERT_EQ(host().openedUrls().size(), 1u);
    EXPECT_EQ(host().openedUrls()[0], "https://example.org/passant?x=1");
    EXPECT_EQ(logged_.size(), 4u);  // the one opened and three refusals
}

TEST_F(HostTest, SoundCallsAreRecorded) {
    auto& s = SoundPlayer::shared();
    s.preloadEffect("button.mp3");
    s.setEffectsVolume(0);
    s.playEffect("move.wav");
    // Out of range: the 2 is clamped to 1, yet the call is still recorded. Likewise playEffect is
    // recorded although the effects volume is 0, which makes four calls in all.
    s.setMusicVolume(2);
    EXPECT_EQ(host().sounds().playedEffects(), std::vector<std::string>{"move.wav"});
    EXPECT_FLOAT_EQ(s.effectsVolume(), 0);
    EXPECT_FLOAT_EQ(s.musicVolume(), 1);
    EXPECT_EQ(host().sounds().calls().size(), 4u);
    EXPECT_EQ(host().sounds().calls()[0].operation, "preloadEffect");
}

TEST_F(HostTest, ClipboardKeepsItsText) {
    runtime().setClipboardText("E2xE4");
    EXPECT_EQ(runtime().getClipboardText(), "E2xE4");
}

// Stops the frame loop in the background and restarts it in the foreground, so scripted waits in
// between bring no timer ticks.
struct CountingDelegate : ApplicationDelegate {
    bool onLaunch() override { return true; }
    void onBackground() override {
        ++backgrounds;
        runtime().stopFrameLoop();
    }
    void onForeground() override {
        ++foregrounds;
        runtime().startFrameLoop();
    }
    int backgrounds = 0, foregrounds = 0;
};

TEST_F(HostTest, ScriptDrivesTouchesTimeAndTheApplicationCallbacks) {
    CountingDelegate app;
    host().setDelegate(&app);
    int ticks = 0;
    std::string touches;
    Node* n = Node::create();
    host().getRunningScene()->addChild(n);
    n->schedule([&](float) { ++ticks; }, 1.0f, "clock");
    TouchListener l;
    l.onBegan = [&](Touch* t, TouchEvent*) {
        touches += "b" + std::to_string(static_cast<int>(t->getLocation().x));
        return true;
    };
    l.onMoved = [&](Touch*, TouchEvent*) { touches += "m"; };
    l.onEnded = [&](Touch*, TouchEvent*) { touches += "e"; };
    l.onCancelled = [&](Touch*, TouchEvent*) { touches += "c"; };
    n->setTouchListener(l);
    std::istringstream script(
        "# a comment line\n"
        "tap 10 20   # trailing comment\n"
        "down 30.5 40\nmove 31 41\nup 31 41\n"
        "down 1 1\nbackground\nwait 5\nforeground\nwait 2\n");
    EXPECT_EQ(runScript(script, "s", host()), 0);
    // The tap gives b10e. The down, move and up give b30me, the cast cutting 30.5 to 30. The last
    // down gives b1.
    EXPECT_EQ(touches, "b10eb30meb1c");  // going to the background cancels the touch in progress
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    // Only "wait 2" counts. The loop is stopped during "wait 5", which would otherwise bring the
    // total to seven.
    EXPECT_EQ(ticks, 2);
}

// The script's key and wheel lines reach the runtime; a key it cannot read stops the script.
TEST_F(HostTest, ScriptPressesKeysAndRollsTheWheel) {
    std::string keys;
    Node* n = Node::create();
    host().getRunningScene()->addChild(n);
    KeyListener l;
    l.onKey = [&](const KeyPress& p) {
        keys += keyPressText(p) + " ";
        return true;
    };
    n->setKeyListener(l);
    std::istringstream script("key Left\nkey Return\nkey ctrl+z\nwheel 10 10 -3\nkey ctrl+\n");
    // "ctrl+" names a modifier without a key, so the script ends with 2, but the keys before it
    // have already been delivered. The wheel line adds nothing to keys.
    EXPECT_EQ(runScript(script, "s", host()), 2);
    EXPECT_EQ(keys, "Left Return ctrl+z ");
}

// Frames of any length: timers and actions follow the seconds given, and the runtime tells how
// long it may sleep: 0 while anything animates, the time to the next timer, -1 for nothing.
TEST_F(HostTest, FramesAdvanceByTheTimeGivenAndTellWhenTheNextIsDue) {
    Node* n = Node::create();
    host().getRunningScene()->addChild(n);
    EXPECT_LT(runtime().secondsUntilDue(), 0);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 1.0f, "clock");
    EXPECT_NEAR(runtime().secondsUntilDue(), 1.0, 1e-6);
    runtime().runFrame(0.7);
    // The 0.7 seconds leave 0.3 of the one-second interval; the next frame supplies exactly that
    // and the timer fires once.
    EXPECT_NEAR(runtime().secondsUntilDue(), 0.3, 1e-6);
    runtime().runFrame(0.3);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(runtime().getTime(), 1.0, 1e-9);
    n->runAction(act::moveTo(0.5f, Vec2(100, 0)));
    EXPECT_EQ(runtime().secondsUntilDue(), 0);
    runtime().runFrame(0.25);
    // A quarter second is half of the half-second move, so x is half of 100.
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    runtime().runFrame(0.25);
    EXPECT_NEAR(runtime().secondsUntilDue(), 0.5, 1e-6);  // the move is over; the clock is left
    // With the loop stopped the pending clock no longer counts as due, and even a ten-second frame
    // does not tick it.
    runtime().stopFrameLoop();
    EXPECT_LT(runtime().secondsUntilDue(), 0);
    runtime().runFrame(10);
    EXPECT_EQ(ticks, 1);
}

TEST_F(HostTest, ANulByteInAScriptLineIsAnErrorWithItsLineNumber) {
    // The lengths are given because a string built from a plain literal would end at its first
    // NUL. The lines cover a NUL inside an argument, at the end, inside a file name, alone and in
    // a comment.
    const std::string lines[] = {std::string("tap 1\0junk 2", 12), std::string("wait 1\0", 7),
                                 std::string("shot a\0.png", 11), std::string("\0", 1),
                                 std::string("# a comment\0", 12)};
    for (const std::string& bad : lines) {
        // The blank second line is counted too, which puts the bad line at number 3 in the
        // expected message.
        std::istringstream script("wait 0\n\n" + bad + "\ntap 5 5\n");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runScript(script, "s.txt", host()), 2);
        std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "s.txt:3: a NUL byte in the line\n");
    }
    EXPECT_NE(access("a", F_OK), 0) << "nothing is written under a name cut at the NUL";
}

TEST(HostOptions, CommonOptionsAreTakenAndTheRestLeftToTheProgram) {
    const char* argv[] = {"passant",  "--scene",  "3",     "--headless", "--size",
                          "720x1280", "--script", "s.txt", "-x"};
    HostOptions o;
    // The array has nine entries and no closing null, so the count alone bounds the parsing. The
    // host does not know --scene, so both it and its value 3 pass to rest in their original order.
    ASSERT_TRUE(parseHostOptions(9, const_cast<char**>(argv), o));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.rest, (std::vector<std::string>{"--scene", "3", "-x"}));
    // Both sides must be plain decimal numbers within range: the list has a missing height or
    // width, a zero that could pass for a hex prefix, a height too large, an exponent and a third
    // dimension.
    for (const char* bad :
         {"720", "x1280", "720x", "0x100", "720x99999", "7e2x100", "720x1280x3"}) {
        const char* args[] = {"p", "--size", bad};
        HostOptions b;
        EXPECT_FALSE(parseHostOptions(3, const_cast<char**>(args), b)) << bad;
    }
    const char* missing[] = {"p", "--script"};
    HostOptions m;
    EXPECT_FALSE(parseHostOptions(2, const_cast<char**>(missing), m));
}

// What the host leaves must be the program's own options, each with its value.
TEST(HostOptions, ProgramOptionsAreCheckedAndListedInTheHelp) {
    // An empty second field marks an option without a value, which is why "extra" after --quiet is
    // refused as a stray word.
    std::vector<ProgramOption> known = {{"--scene", "N", "start at a screen"},
                                        {"--quiet", "", "no sound"}};
    struct Case {
        std::vector<std::string> rest;
        bool ok;
    };
    const Case cases[] = {{{}, true},
                          {{"--scene", "3", "--quiet"}, true},
                          {{"--scene"}, false},
                          {{"-x"}, false},
                          {{"--quiet", "extra"}, false}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(checkProgramOptions(c.rest, known, error), c.ok)
            << ::testing::PrintToString(c.rest);
        // The error text is filled exactly when the check fails, so a caller can print it without
        // a further test.
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
    struct Program : ApplicationDelegate {
        bool onLaunch() override { return true; }
        std::vector<ProgramOption> options() const override {
            return {{"--scene", "N", "start at a screen"}};
        }
    } program;
    // The help joins the host's own options with those the delegate returns from options().
    std::string help = helpText("passant", program);
    for (const char* option : {"--headless", "--script FILE", "--size WxH", "--scene N", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    const char* argv[] = {"/usr/bin/passant", "--help"};
    HostOptions o;
    ASSERT_TRUE(parseHostOptions(2, const_cast<char**>(argv), o));
    EXPECT_TRUE(o.help);
    // The program name is the last part of the path in argv[0].
    EXPECT_EQ(o.program, "passant");
}

}  // namespace
