/*
 * Carries the program through its life: launch registers the screens, installs the helpers and
 * shows the loading scene, and later engine callbacks save a running game or fit the screen to a
 * new shape. A save made for the background or for a refused close is withdrawn once play goes on.
 * The starting screen comes from the command line, where a bad option leads to a message and not
 * to a failed launch.
 */
#include "app/passant_application.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "access/narrator.h"
#include "app/scene_table.h"
#include "engine/node.h"
#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "play/game_interruption.h"
#include "play/shape_refit.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/save_notice.h"
#include "shell/scene_handler.h"
#include "shell/scene_ids.h"

#ifndef __EMSCRIPTEN__
#include "access/keyboard_play.h"
#endif

PassantApplication::~PassantApplication() { kFrameworks::deleteAllPointerData(); }

engine::SurfaceAttributes PassantApplication::surfaceAttributes() const {
    engine::SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool PassantApplication::onLaunch() {
    // Has to come before the arguments are read: startSceneFromArguments asks SceneHandler whether
    // the scene exists, and an unregistered id would fall back to the main menu.
    registerGameScenes();
#ifndef __EMSCRIPTEN__
    // The page says so beside the canvas.
    saveNotice::install();
#endif
    narrator::install();
#ifndef __EMSCRIPTEN__
    // The page has its own keyboard layer over the canvas.
    keyboardPlay::install();
#endif
    std::string message;
    int startScene = startSceneFromArguments(arguments(), message);
    if (!message.empty()) std::fprintf(stderr, "passant: %s\n", message.c_str());
    engine::runtime().runWithScene(LoadingScene::createScene(startScene));
    return true;
}

void PassantApplication::onBackground() {
    // The system may end an application in the background: a running game is saved first.
    gameInterruption::saveRunningGame();
    engine::runtime().stopFrameLoop();
}

void PassantApplication::onForeground() {
    engine::runtime().startFrameLoop();
    gameInterruption::withdrawSave();
}

bool PassantApplication::mayClose() {
    // The flag is never cleared, so after one refusal a later close passes without a save here;
    // onDestroy makes that attempt.
    if (closeRefused_) return true;
    gameInterruption::saveRunningGame();
    if (engine::PersistentStore::shared().isSaved()) return true;
    // The game goes on where it was; the save is made again when the window closes.
    gameInterruption::withdrawSave();
    closeRefused_ = true;
    return false;
}

void PassantApplication::onDestroy() {
    gameInterruption::saveRunningGame();
#ifndef __EMSCRIPTEN__
    keyboardPlay::remove();
#endif
}

std::vector<engine::ProgramOption> PassantApplication::options() const {
    return {{"--scene", "N",
             "start at a screen after loading: 1 main menu, 2 two players, 3 against the "
             "computer, 5 setup"}};
}

std::string PassantApplication::description() const {
    return "Passant: chess against the computer or for two players on one device.\n"
           "The keyboard plays too: the arrows move over the board, Enter or Space taps, Tab\n"
           "walks the buttons, Escape puts a piece down; a game under review steps with Left,\n"
           "Right, Home and End, and Escape ends it. PASSANT_REDUCED_MOTION=1 asks for less\n"
           "motion, PASSANT_HIGH_CONTRAST=1 for the board's squares in the highest contrast.\n"
           "PASSANT_LEADERBOARD_URL=http://HOST:PORT sends the games against the computer to that\n"
           "leaderboard service (passant-server) and shows its boards; unset, the scores stay "
           "here.";
}

namespace {

// Popups are layers at z-order 6 on a screen's layer.
constexpr int kPopupZOrder = 6;

bool hasPopup(const engine::Node* scene) {
    // Looks exactly two levels down, at the children of each layer. Ordinary content there at
    // z-order 6 or above would count as a popup and stop the new layout.
    for (const engine::Node* layer : scene->getChildren())
        for (const engine::Node* child : layer->getChildren())
            if (child->getLocalZOrder() >= kPopupZOrder) return true;
    return false;
}

}  // namespace

void PassantApplication::onShapeChanged() {
    SceneHandler* handler = SceneHandler::getInstance();
    int id = handler->getRunningSceneId();
    // Both play screens go to shapeRefit, popup or not; only the main menu and setup screens are
    // run anew by id, and other screens are left alone.
    if (id == sceneIds::kTwoPlayers || id == sceneIds::kAgainstComputer) {
        shapeRefit::layOutRunningGameAgain(id);
        return;
    }
    if (id != sceneIds::kMainMenu && id != sceneIds::kSetup) return;
    if (hasPopup(engine::runtime().getRunningScene())) return;
    handler->runSceneWithID(id);
}

namespace {

bool parseSceneId(const std::string& text, int& sceneId) {
    // At most four characters keep the value between -999 and 9999, so the cast to int cannot
    // overflow. The checks after strtol reject text without digits and trailing characters, as in
    // "3x"; sceneId then stays as it was.
    if (text.empty() || text.size() > 4) return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    sceneId = static_cast<int>(value);
    return true;
}

}  // namespace

// Reads left to right, so the last --scene decides and message keeps only the last problem.
// "--scene 3 foo" still starts at 3 and reports foo, while "--scene 3 --scene x" ends at the main
// menu.
int startSceneFromArguments(const std::vector<std::string>& arguments, std::string& message) {
    int startScene = sceneIds::kMainMenu;
    message.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument != "--scene") {
            message = "unknown option \"" + argument + "\" ignored";
            continue;
        }
        int sceneId = 0;
        if (i + 1 >= arguments.size() || !parseSceneId(arguments[i + 1], sceneId)) {
            message =
                "--scene needs a scene id (1 main menu, 2 two players, 3 against the "
                "computer, 5 setup); starting at the main menu";
            startScene = sceneIds::kMainMenu;
            // Steps over the bad value too; otherwise the next round would report it as an unknown
            // option and overwrite this message.
            if (i + 1 < arguments.size()) ++i;
            continue;
        }
        ++i;
        if (!SceneHandler::getInstance()->hasScene(sceneId)) {
            message = "no screen with scene id " + std::to_string(sceneId) +
                      "; starting at the main menu";
            startScene = sceneIds::kMainMenu;
            continue;
        }
        startScene = sceneId;
    }
    return startScene;
}
