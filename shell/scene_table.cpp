#include "shell/scene_table.h"

#include "shell/scene_handler.h"
#include "shell/scene_ids.h"

#if PASSANT_WITH_PLAY
#include "play/ai_playing_scene.h"
#include "play/playing_scene.h"
#endif
// The menus add their screens here: MainScene for sceneIds::kMainMenu, SetupScene for
// sceneIds::kSetup.

void registerGameScenes() {
    SceneHandler* handler = SceneHandler::getInstance();
#if PASSANT_WITH_PLAY
    handler->setSceneBuilder(sceneIds::kTwoPlayers, &PlayingScene::createScene);
    handler->setSceneBuilder(sceneIds::kAgainstComputer, &AIPlayingScene::createScene);
#endif
    (void)handler;
}
