/*
 * Enters the builders of the compiled-in screens into the shared SceneHandler, which has to happen
 * before it is asked for a screen; the build switches decide which ids get one.
 */
#include "shell/scene_table.h"

#include "shell/scene_handler.h"
#include "shell/scene_ids.h"

#if PASSANT_WITH_PLAY
#include "play/ai_playing_scene.h"
#include "play/playing_scene.h"
#endif
#if PASSANT_WITH_MENUS
#include "menus/main_scene.h"
#include "menus/setup_scene.h"
#endif

void registerGameScenes() {
    SceneHandler* handler = SceneHandler::getInstance();
#if PASSANT_WITH_PLAY
    // Only function addresses are stored; no screen is built here.
    handler->setSceneBuilder(sceneIds::kTwoPlayers, &PlayingScene::createScene);
    handler->setSceneBuilder(sceneIds::kAgainstComputer, &AIPlayingScene::createScene);
#endif
#if PASSANT_WITH_MENUS
    handler->setSceneBuilder(sceneIds::kMainMenu, &MainScene::createScene);
    handler->setSceneBuilder(sceneIds::kSetup, &SetupScene::createScene);
#endif
    (void)handler;
}
