#include "play/shape_refit.h"

#include "play/playing_scene.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"

namespace shapeRefit {

namespace {

bool layingOutAgain = false;

// Popups are layers at z-order 6 and above on the play screen's layer.
constexpr int kPopupZOrder = 6;

bool isQuiet(const PlayingScene& screen) {
    if (!screen.isRunning() || !screen.getGameRunning() || !screen.getPlayerMayAct()) return false;
    if (screen.getSelectedPiece() != nullptr || screen.getPromotionPicker() != nullptr ||
        screen.isDragging())
        return false;
    for (const engine::Node* child : screen.getChildren())
        if (child->getLocalZOrder() >= kPopupZOrder) return false;
    return true;
}

}  // namespace

bool layOutRunningGameAgain(int sceneId) {
    GameData* data = GameData::getInstance();
    auto* screen = dynamic_cast<PlayingScene*>(data->getmpPlayingScene());
    if (screen == nullptr || !isQuiet(*screen)) return false;
    // A save that was there before stays (now at this position); one made only for the new
    // screen goes again.
    bool wasSaved = data->checkGameSaved();
    data->saveGame();
    layingOutAgain = true;
    SceneHandler::getInstance()->runSceneWithID(sceneId);
    layingOutAgain = false;
    if (!wasSaved && data->checkGameSaved()) data->unsaveGame();
    return true;
}

bool isLayingOutAgain() { return layingOutAgain; }

}  // namespace shapeRefit
