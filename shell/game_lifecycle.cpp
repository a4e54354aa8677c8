/*
 * Sets the game up and takes it down. initGame prepares the view, then the iOS services, then
 * GameData, and starts the services last. exitGame only ends the frame loop; the singletons are
 * left to deleteAllPointerData.
 */
#include "shell/game_lifecycle.h"

#include <cstdlib>

#include "assets/resources.h"
#include "engine/runtime.h"
#include "services/audio.h"
#include "services/internet.h"
#include "services/k_frameworks.h"
#include "services/services_bridge.h"
#include "state/game_data.h"

namespace kFrameworks {

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;
constexpr float kDesignWidth = assets::kDesignWidth;
constexpr float kDesignHeight = assets::kDesignHeight;

}  // namespace

void initGame() {
    engine::Runtime& runtime = engine::runtime();
    // The runtime always owns its view, so there is no view to create here.
    if (isAndroid() || isIos() || isPassantHost()) {
        runtime.setFrameInterval(kFrameInterval);
        runtime.getView().setDesignResolution(kDesignWidth, kDesignHeight,
                                              engine::ResolutionPolicy::FixedWidth);
    }
    if (isIos()) {
        ServicesBridge::shared().setUpIos();
        ServicesBridge::shared().signIn();
    }
    GameData::getInstance()->init();
    ServicesBridge::shared().startServices();
}

void deleteAllPointerData() {
    Audio::DeleteThis();
    Internet::DeleteThis();
    // GameData's destructor writes the settings and flushes the persistent store, so the store
    // must still be usable here.
    GameData::DeleteThis();
}

void exitGame(void* /*sender*/) {
    engine::runtime().endFrameLoop();
    // std::exit does not return, and local objects of the callers are not destroyed.
    if (isIos()) std::exit(0);
}

}  // namespace kFrameworks
