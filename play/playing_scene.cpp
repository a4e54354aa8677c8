// Building and setting up the play screen, and the one handler of its buttons.
#include "play/playing_scene.h"

#include "assets/resources.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "play/board_geometry.h"
#include "play/shape_refit.h"
#include "services/audio.h"
#include "services/services_bridge.h"
#include "shell/scene_handler.h"
#include "shell/scene_ids.h"
#include "state/game_data.h"

// Builds the play screen on the shared game model, opening either a new game or a saved one. The
// constructor registers the layer with the model; init then resets the screen's fields, tries the
// load, draws, and starts input and the clock. The load comes before the drawing, so the pieces
// are drawn from the restored game.
engine::Scene* PlayingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    PlayingScene* layer = create();
    if (layer != nullptr) {
        layer->setName("SCENE_PLAY");
        scene->addChild(layer);
    }
    return scene;
}

PlayingScene* PlayingScene::create() { return engine::createNode<PlayingScene>(); }

PlayingScene::PlayingScene() {
    gameData_ = GameData::getInstance();
    gameData_->init();
    gameData_->setmpPlayingScene(this);
}

PlayingScene::~PlayingScene() {
    // A newer screen may have registered itself by now, and its pointer must survive this one's
    // end.
    if (gameData_->getmpPlayingScene() == this) gameData_->setmpPlayingScene(nullptr);
}

bool PlayingScene::init() {
    if (!Layer::init()) return false;
    prepareData();
    bool restored = checkGameSaved();
    drawAll();
    if (restored) {
        drawGameContinue();
        showRestoredLastMove();
    }
    // A restored game may stand in check.
    kingCheck();
    addTouch();
    addKeys();
    // Starts the one-second tick only if Team 1's clock, possibly just restored, is above 0.
    settingsUpdate();
    if (!shapeRefit::isLayingOutAgain()) ServicesBridge::shared().showFullScreenAd();
    return true;
}

void PlayingScene::prepareData() {
    selectedPiece_ = nullptr;
    choiceBlock_ = nullptr;
    playerMayAct_ = true;
    gameRunning_ = true;
    pageIndex_ = 0;
    // Two half-moves share a number: 0 records give 1, 5 give 5 / 2 + 1 = 3.
    nextMoveNumber_ = static_cast<int32_t>(gameData_->getVectorMoveUndo().size() / 2 + 1);
    verticalScale_ = boardGeometry::visibleHeight() / assets::kDesignHeight;
}

bool PlayingScene::checkGameSaved() {
    // Checked once, as it is loaded.
    return gameData_->checkGameSaved() && gameData_->loadGame();
}

void PlayingScene::drawAll() {
    drawBG();
    drawChessBroad();
    drawChessCoordinates();
    drawChessMan();
    configImage();
    drawCurrentBlock();
    drawTop();
    drawBottom();
}
