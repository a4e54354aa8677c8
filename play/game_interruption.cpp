#include "play/game_interruption.h"

#include "play/playing_scene.h"
#include "state/game_data.h"

namespace gameInterruption {

namespace {

PlayingScene* runningPlayScreen() {
    return dynamic_cast<PlayingScene*>(GameData::getInstance()->getmpPlayingScene());
}

}  // namespace

void saveRunningGame() {
    if (PlayingScene* screen = runningPlayScreen()) screen->saveOnInterruption();
}

void withdrawSave() {
    if (PlayingScene* screen = runningPlayScreen()) screen->withdrawInterruptionSave();
}

}  // namespace gameInterruption

void PlayingScene::saveOnInterruption() {
    // A screen that is being replaced has already been left (and saved) through its buttons.
    if (!isRunning() || !gameRunning_) return;
    gameData_->saveGame();
    savedOnInterruption_ = true;
}

void PlayingScene::withdrawInterruptionSave() {
    if (!savedOnInterruption_) return;
    savedOnInterruption_ = false;
    if (gameData_->checkGameSaved()) gameData_->unsaveGame();
}
