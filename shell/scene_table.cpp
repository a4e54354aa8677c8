#include "shell/scene_table.h"

#include "shell/scene_handler.h"
#include "shell/scene_ids.h"

#if PASSANT_WITH_PLAY
#include "play/playing_scene.h"
#endif
// The menus add their screens here: MainScene for sceneIds::kMainMenu, SetupScene for
// sceneIds::kSetup.

void registerGameScenes() {
    SceneHandler* handler = SceneHandler::getInstance();
#if PASSANT_WITH_PLAY
    handler->setSceneBuilder(sceneIds::kTwoPlayers, &PlayingScene::createScene);
#endif
    (void)handler;
}
