/*
 * Ties each screen's createScene function to its scene id in SceneHandler, so a screen can be
 * started by number; this has to happen before an id is checked or run.
 */
#include "app/scene_table.h"

#include "menus/main_scene.h"
#include "menus/setup_scene.h"
#include "play/ai_playing_scene.h"
#include "play/playing_scene.h"
#include "shell/scene_handler.h"
#include "shell/scene_ids.h"

void registerGameScenes() {
    SceneHandler* handler = SceneHandler::getInstance();
    handler->setSceneBuilder(sceneIds::kTwoPlayers, &PlayingScene::createScene);
    handler->setSceneBuilder(sceneIds::kAgainstComputer, &AIPlayingScene::createScene);
    handler->setSceneBuilder(sceneIds::kMainMenu, &MainScene::createScene);
    handler->setSceneBuilder(sceneIds::kSetup, &SetupScene::createScene);
}
