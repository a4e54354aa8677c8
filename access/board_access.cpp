/*
 * Finds the play screen among the running scene's direct children and decides, from touch tests,
 * the game state and the turn, whether a move can be made on its board now.
 */
#include "access/board_access.h"

#include "engine/runtime.h"
#include "engine/scene.h"
#include "play/board_geometry.h"
#include "play/playing_scene.h"
#include "state/game_data.h"

namespace boardAccess {

PlayingScene* runningPlayScreen() {
    engine::Scene* scene = engine::runtime().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<PlayingScene*>(child)) return screen;
    return nullptr;
}

bool boardReachable(const PlayingScene& screen) {
    // The four corner squares stand for the whole board: 63 is row 7, column 7.
    for (int corner : {0, 7, 56, 63}) {
        engine::Vec2 p = boardGeometry::squareCentre(corner / 8, corner % 8);
        if (engine::runtime().touchTargetAt(p) != &screen) return false;
    }
    return true;
}

std::string whyNoMoveNow(const PlayingScene& screen) {
    // Tested first, so a finished game is reported even under a popup.
    if (!screen.getGameRunning()) return "The game is over";
    if (!boardReachable(screen)) return "Close the popup first";
    if (!screen.getPlayerMayAct()) {
        bool computerToMove = screen.computerPlays(GameData::getInstance()->getTurn());
        return computerToMove ? "Wait: the computer is to move" : "Wait: a move is being shown";
    }
    return "";
}

}  // namespace boardAccess
