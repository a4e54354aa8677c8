/*
 * Shows the logo, then does the blocking set-up and hands over to SceneHandler. init only builds
 * the picture and schedules lauchGame, so the logo gets frames to appear in before loading holds
 * up the loop. lauchGame finishes preloadData before it picks and runs a screen, because that
 * screen relies on what was loaded.
 */
#include "shell/loading_scene.h"

#include "assets/resources.h"
#include "engine/actions.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "shell/game_lifecycle.h"
#include "shell/resource_loading.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"

namespace {

constexpr float kHoldSeconds = 1.0f;
constexpr float kLogoWidthShare = 0.6f;
const char* const kLogoFile = assets::kLogo;

}  // namespace

engine::Scene* LoadingScene::createScene(int startSceneId) {
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = create(startSceneId);
    // If no layer could be made, the caller still gets a scene, but an empty one from which
    // loading never starts.
    if (layer != nullptr) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create(int startSceneId) {
    return engine::createNode<LoadingScene>(startSceneId);
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    engine::Size visible = engine::runtime().getVisibleSize();
    engine::Vec2 origin = engine::runtime().getVisibleOrigin();

    addChild(engine::ColorLayer::create(engine::Color(255, 255, 255, 255)), -1);

    // A full path: the search paths are not set yet.
    engine::Sprite* logo = engine::Sprite::create(kLogoFile);
    logo->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    float logoWidth = logo->getContentSize().width;
    // Fits the logo to 60% of the visible width: at 768 visible and a logo 1024 wide, 0.6 * 768 /
    // 1024 = 0.45. A logo without width keeps its own scale, which avoids a division by zero.
    if (logoWidth > 0) logo->setScale(kLogoWidthShare * visible.width / logoWidth);
    logo->setName("loading");
    addChild(logo, 0);

    runAction(engine::act::sequence(
        {engine::act::delay(kHoldSeconds), engine::act::call(this, &LoadingScene::lauchGame)}));
    return true;
}

void LoadingScene::lauchGame() {
    preloadData();
    SceneHandler* handler = SceneHandler::getInstance();
    // runSceneWithID silently ignores an id without a builder, which would leave the logo up for
    // good, so such an id becomes the main menu.
    int sceneId = handler->hasScene(startSceneId_) ? startSceneId_ : sceneIds::kMainMenu;
    // Started straight at a play screen: its mode is the one the main menu would have chosen.
    if (sceneId == sceneIds::kTwoPlayers || sceneId == sceneIds::kAgainstComputer) {
        // The scene id doubles as the game mode. It is set after preloadData has initialised
        // GameData and before the play screen is built.
        GameData::getInstance()->setGameMode(sceneId);
    }
    handler->runSceneWithID(sceneId);
}

void LoadingScene::preloadData() {
    kFrameworks::initGame();
    // The texture key and search paths go in before any atlas is loaded; preLoadImage asks for
    // bare names such as Menu.plist.
    setKeyForUnzipImages();
    addSearchPath();
    preLoadAudio();
    preLoadImage();
}
