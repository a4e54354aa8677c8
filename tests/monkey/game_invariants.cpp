/*
 * Compares the running screen, the game state and the atlas cache with each other and returns each
 * disagreement as text instead of failing by itself. check() is the entry: it notes the screens
 * and the theme, checks the atlases, and goes on to the board, the sprites and the clocks only if
 * a play screen is running. The undo records serve as the reference for the board, and the board
 * as the reference for the sprites. Counters and the snapshot of an ended game live on between
 * calls, so one object has to watch the whole run.
 */
#include "game_invariants.h"

#include <cstring>

#include "engine/atlas_cache.h"
#include "engine/headless_host.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "menus/continue_popup.h"
#include "menus/main_scene.h"
#include "menus/settings_popup.h"
#include "menus/setup_scene.h"
#include "monkey_player.h"
#include "play/ai_playing_scene.h"
#include "play/chess_man.h"
#include "play/playing_scene.h"
#include "shell/theme_table.h"
#include "state/game_data.h"
#include "state/game_history.h"

namespace {

// AIPlayingScene is tried before PlayingScene, so a node that is both is recorded under the first
// name alone. The walk continues below a match, which is how a popup inside a screen gets recorded
// too.
void collectNames(engine::Node* node, std::set<std::string>& seen) {
    if (dynamic_cast<AIPlayingScene*>(node)) {
        seen.insert("AIPlayingScene");
    } else if (dynamic_cast<PlayingScene*>(node)) {
        seen.insert("PlayingScene");
    } else if (dynamic_cast<MainScene*>(node)) {
        seen.insert("MainScene");
    } else if (dynamic_cast<SetupScene*>(node)) {
        seen.insert("SetupScene");
    } else if (dynamic_cast<SettingsPopup*>(node)) {
        seen.insert("SettingsPopup");
    } else if (dynamic_cast<ContinuePopup*>(node)) {
        seen.insert("ContinuePopup");
    }
    for (engine::Node* child : node->getChildren()) collectNames(child, seen);
}

std::string squareText(int index) {
    return std::to_string(index) + " (" + positionString(index) + ")";
}

}  // namespace

// The set sorts the names and drops repeats, so the text does not depend on the order of the
// children. A null scene gives an empty string.
std::string screenNamesOf(engine::Scene* scene) {
    std::set<std::string> names;
    if (scene != nullptr) collectNames(scene, names);
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "+") + name;
    return text;
}

std::vector<std::string> GameInvariants::check() {
    std::vector<std::string> faults;
    engine::Scene* scene = host_.getRunningScene();
    if (scene == nullptr) return {"no running screen"};
    collectNames(scene, seen_);
    int theme = GameData::getInstance()->getThemeIndex();
    // A lastTheme_ of 0 means that no theme was noted yet, so the first call counts no change.
    // Themes 1, 1, 3 on three calls make one change.
    if (lastTheme_ != 0 && theme != lastTheme_) ++themeChanges_;
    lastTheme_ = theme;
    checkThemeAtlases(faults);
    PlayingScene* screen = runningPlayScreen(host_);
    if (screen == nullptr) {
        // Forgetting the scene here makes the next ended game take a fresh snapshot, even if its
        // scene should get the same address as the old one.
        endedScene_ = nullptr;
        return faults;
    }
    checkBoardFollowsTheMoves(faults);
    checkSpritesMatchBoard(screen, faults);
    checkClocksStopAtTheEnd(screen, faults);
    return faults;
}

// The atlases in the cache are the current theme's two and the Menu atlas, no others.
void GameInvariants::checkThemeAtlases(std::vector<std::string>& faults) const {
    int theme = GameData::getInstance()->getThemeIndex();
    engine::AtlasCache& cache = engine::AtlasCache::shared();
    // Seven numbers and two kinds give 14 names. Each is checked in both directions: a wanted
    // atlas that is absent is a fault, and so is one left over from another theme.
    for (int number = 1; number <= 7; ++number) {
        for (const char* kind : {"Chess_Theme_", "Table_Theme_"}) {
            std::string atlas = kind + std::to_string(number) + ".plist";
            bool wanted =
                atlas == themes::pieceAtlasOf(theme) || atlas == themes::boardAtlasOf(theme);
            if (cache.hasAtlas(atlas) != wanted) {
                faults.push_back(atlas + (wanted ? " is missing" : " is loaded") + " with theme " +
                                 std::to_string(theme));
            }
        }
    }
}

// The board is the starting position with the undo records played on it, each a legal move.
void GameInvariants::checkBoardFollowsTheMoves(std::vector<std::string>& faults) const {
    GameData* game = GameData::getInstance();
    std::vector<MoveUndo*> records = game->getVectorMoveUndo();
    Board replayed;
    // Without a complete replay there is no position to compare, so this one fault ends the check.
    if (!replayUndoRecords(records, &replayed)) {
        faults.push_back("the undo records are not legal moves from the start (" +
                         std::to_string(records.size()) + " records)");
        return;
    }
    if (std::memcmp(replayed.squares, game->getChessBroad()->squares, sizeof replayed.squares) !=
        0) {
        faults.push_back("the undo records do not replay to the board");
    }
    // The turn follows the moves; an ended game is never saved.
    PlayingScene* screen = runningPlayScreen(host_);
    // Team 1 moves first, so an odd number of records means that Team 2 is to move: after 3
    // records getTurn() has to be true. The rule is applied only while the game runs.
    if (screen != nullptr && screen->getGameRunning() &&
        game->getTurn() != (records.size() % 2 == 1)) {
        faults.push_back("the turn does not follow the moves: " + std::to_string(records.size()) +
                         " records, Team " + (game->getTurn() ? "2" : "1") +
                         " to move, game mode " + std::to_string(game->getGameMode()));
    }
}

// Once nothing moves (no pause pending, the side to move may act or the game is over), every
// piece has one sprite, on its square, with its code.
void GameInvariants::checkSpritesMatchBoard(PlayingScene* screen,
                                            std::vector<std::string>& faults) {
    GameData* game = GameData::getInstance();
    // Updated before the idle test, so that moves count even on calls where the sprites are not
    // compared. It keeps the longest list of records met at any call, not a sum over games.
    maxMoves_ = std::max(maxMoves_, static_cast<int>(game->getVectorMoveUndo().size()));
    bool idle = screen->getNumberOfRunningActions() == 0 &&
                (screen->getPlayerMayAct() || !screen->getGameRunning());
    // In the middle of a move the sprites may rightly differ from the board. idleChecks_ counts
    // the calls that get past this point, which shows whether the comparison below ran at all.
    if (!idle) return;
    ++idleChecks_;
    const Board* board = game->getChessBroad();
    int pieces = 0;
    for (int index = 0; index < 64; ++index) pieces += getPieceAt(board, index) != 0;
    int sprites = 0;
    int seenOn[64] = {};
    for (const ChessManList* list : {&screen->getTeam1Pieces(), &screen->getTeam2Pieces()}) {
        for (ChessMan* man : *list) {
            ++sprites;
            int index = man->getIndex();
            // The index is used as a subscript of seenOn and to read the board, so a sprite
            // outside 0 to 63 must be skipped. It has already been added to the sprite count.
            if (index < 0 || index >= 64) {
                faults.push_back("a piece sprite stands off the board");
                continue;
            }
            // Each sprite beyond the first reports a fault, so three on one square give two.
            if (++seenOn[index] > 1)
                faults.push_back("two piece sprites on square " + squareText(index));
            if (man->getValue() != getPieceAt(board, index)) {
                faults.push_back("the sprite on square " + squareText(index) + " shows code " +
                                 std::to_string(man->getValue()) + ", the board holds " +
                                 std::to_string(getPieceAt(board, index)));
            }
            if (man->getParent() == nullptr || !man->isVisible()) {
                faults.push_back("the sprite on square " + squareText(index) + " is not shown");
            }
            // A king under the check warning keeps moving; every other sprite stands still.
            if (man->getNumberOfRunningActions() == 0) {
                engine::Vec2 centre = screen->getPositionByIndex(index);
                engine::Vec2 at = man->getPosition();
                // Half a unit of tolerance on each axis allows for rounding: a sprite at 100.4
                // passes for a centre at 100, one at 100.6 does not.
                if (std::abs(at.x - centre.x) > 0.5f || std::abs(at.y - centre.y) > 0.5f) {
                    faults.push_back("the sprite of square " + squareText(index) + " (code " +
                                     std::to_string(man->getValue()) + ") stands at " +
                                     std::to_string(at.x) + ", " + std::to_string(at.y) +
                                     ", not at " + std::to_string(centre.x) + ", " +
                                     std::to_string(centre.y) + "; rotation " +
                                     std::to_string(man->getRotation()) + ", scale " +
                                     std::to_string(man->getScaleX()));
                }
            }
        }
    }
    // The loop above starts from the sprites and cannot notice a piece that has none. The totals
    // reveal it, for example 31 sprites for 32 pieces.
    if (sprites != pieces) {
        faults.push_back(std::to_string(sprites) + " piece sprites for " + std::to_string(pieces) +
                         " pieces");
    }
}

// Once a game is over its clocks and their labels do not change.
void GameInvariants::checkClocksStopAtTheEnd(PlayingScene* screen,
                                             std::vector<std::string>& faults) {
    engine::Scene* scene = host_.getRunningScene();
    // A snapshot belongs to one scene; on another one it would compare the clocks of two different
    // games.
    if (scene != endedScene_) endedScene_ = nullptr;
    if (screen->getGameRunning()) return;
    GameData* game = GameData::getInstance();
    // A missing label is read as empty text, so a label with text that disappears after the end
    // also counts as a change.
    std::string label1 =
        screen->getTeam1ClockLabel() ? screen->getTeam1ClockLabel()->getText() : "";
    std::string label2 =
        screen->getTeam2ClockLabel() ? screen->getTeam2ClockLabel()->getText() : "";
    // The first call that finds the game over only records the clocks and labels; later calls on
    // the same scene compare with them. The set of ended screens ignores an address it already
    // holds, so repeated snapshots of one screen count as one game.
    if (endedScene_ == nullptr) {
        endedScene_ = scene;
        endedScreens_.insert(screen);
        endedTime1_ = game->getTimePlayer1();
        endedTime2_ = game->getTimePlayer2();
        endedLabel1_ = label1;
        endedLabel2_ = label2;
        return;
    }
    if (game->getTimePlayer1() != endedTime1_ || game->getTimePlayer2() != endedTime2_ ||
        label1 != endedLabel1_ || label2 != endedLabel2_) {
        faults.push_back("a clock ran after the end of the game");
    }
}
