// Play screens of both modes with the top buttons, stored settings, saved games built from moves,
// a picture of the whole screen state to compare before and after an undo, and a seeded player.
#pragma once

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/persistent_store.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "play/ai_playing_scene.h"
#include "play_fixture.h"
#include "rules/castling.h"
#include "rules/movegen.h"
#include "rules/search.h"
#include "state/game_data.h"
#include "tests/support/game_moves.h"

namespace playtest {

class GameTest : public PlayScreenTest {
  protected:
    static void storeInt(const char* key, int value) {
        engine::PersistentStore::shared().setInt(key, value);
        engine::PersistentStore::shared().flush();
    }
    static void storeBool(const char* key, bool value) {
        engine::PersistentStore::shared().setBool(key, value);
        engine::PersistentStore::shared().flush();
    }

    // The screen against the computer; its layer has no name of its own, so the fixture's
    // lookups get one here.
    void openComputerScreen() {
        game()->setGameMode(gameModes::kAgainstComputer);
        SceneHandler::getInstance()->runSceneWithID(3);
        engine::Scene* scene = host_->getRunningScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getChildrenCount(), 1);
        ASSERT_NE(dynamic_cast<AIPlayingScene*>(scene->getChildren()[0]), nullptr);
        scene->getChildren()[0]->setName("SCENE_PLAY");
    }
    AIPlayingScene* computerScreen() const { return dynamic_cast<AIPlayingScene*>(screen()); }

    void tapButton(const engine::Node* button) {
        engine::Rect box = button->getBoundingBox();
        host_->tap(box.midX(), box.midY());
    }
    void tapUndo() { tapButton(screen()->getUndoButton()); }
    void tapHint() { tapButton(screen()->getHintButton()); }

    // Leaves a saved game of the mode behind, made of moves ("E2E4 E7E5", "O-O" castles the
    // side to move king side, "O-O-O" queen side), as the menu button would.
    void saveGameOf(int mode, const std::string& moves) {
        GameData* state = game();
        state->setGameMode(mode);
        state->init();
        playInGameState(moves);
        state->saveGame();
    }

    // Plays moves (as saveGameOf takes them) on the game state alone, the screen left as it is.
    void playInGameState(const std::string& moves) {
        GameData* state = game();
        std::size_t i = 0;
        while (i < moves.size()) {
            std::size_t end = moves.find(' ', i);
            if (end == std::string::npos) end = moves.size();
            std::string text = moves.substr(i, end - i);
            i = end + 1;
            if (text.empty()) continue;
            Move* move = newMove();
            if (text[0] == 'O') {
                move->piece = state->getTurn() ? KING + TEAM_2_OFFSET : KING;
                move->fromRow = move->fromCol = CASTLING_FROM_MARK;
                move->toRow = move->toCol = text == "O-O" ? KING_SIDE_MARK : QUEEN_SIDE_MARK;
            } else {
                int from = square(text.substr(0, 2).c_str()),
                    to = square(text.substr(2, 2).c_str());
                move->piece = getPieceAt(state->getChessBroad(), from);
                move->fromRow = static_cast<int8_t>(from / 8);
                move->fromCol = static_cast<int8_t>(from % 8);
                move->toRow = static_cast<int8_t>(to / 8);
                move->toCol = static_cast<int8_t>(to % 8);
            }
            state->makeUndoPoint(move->fromRow, move->fromCol, move->toRow, move->toCol);
            state->excuteHumanMove(move);
            state->setTurn(!state->getTurn());
        }
    }

    // What an undo has to give back.
    struct Snapshot {
        std::vector<int> board;
        bool turn;
        std::vector<int> capturedTeam1, capturedTeam2;
        std::vector<std::vector<std::string>> history;
        int nextMoveNumber;
        std::size_t records;
        std::size_t historyIcons;
        // The squares the last-move wash covers, in order.
        std::vector<int> lastMoveSquares;
    };
    Snapshot snapshot() const {
        Snapshot s;
        for (int i = 0; i < 64; ++i) s.board.push_back(getPieceAt(game()->getChessBroad(), i));
        s.turn = game()->getTurn();
        s.capturedTeam1 = rowCodes(screen()->getCapturedTeam1Row());
        s.capturedTeam2 = rowCodes(screen()->getCapturedTeam2Row());
        s.history = historyLines();
        s.nextMoveNumber = screen()->getNextMoveNumber();
        s.records = game()->getVectorMoveUndo().size();
        s.historyIcons = screen()->getHistoryIcons().size();
        s.lastMoveSquares = markedSquares();
        return s;
    }
    // The squares under the shown last-move markers, sorted.
    std::vector<int> markedSquares() const {
        std::vector<int> squares;
        for (engine::Sprite* marker :
             {screen()->getTeam1LastMoveMarker(), screen()->getTeam2LastMoveMarker(),
              screen()->getTeam1LastMoveFromMarker(), screen()->getTeam2LastMoveFromMarker()}) {
            if (marker->getOpacity() == 0 || !marker->isVisible()) continue;
            for (int index = 0; index < 64; ++index) {
                if (marker->getPosition() == centreOf(index)) squares.push_back(index);
            }
        }
        std::sort(squares.begin(), squares.end());
        return squares;
    }
    void expectSameAs(const Snapshot& before) const {
        Snapshot now = snapshot();
        EXPECT_EQ(now.board, before.board);
        EXPECT_EQ(now.turn, before.turn);
        EXPECT_EQ(now.capturedTeam1, before.capturedTeam1);
        EXPECT_EQ(now.capturedTeam2, before.capturedTeam2);
        EXPECT_EQ(now.history, before.history);
        EXPECT_EQ(now.nextMoveNumber, before.nextMoveNumber);
        EXPECT_EQ(now.records, before.records);
        EXPECT_EQ(now.historyIcons, before.historyIcons);
        EXPECT_EQ(now.lastMoveSquares, before.lastMoveSquares);
        expectSpritesMatchBoard();
    }

    // One legal move of the side to move, picked by the seeded generator, played by taps.
    // False when the side has no move.
    bool playRandomMove(std::mt19937& random) {
        bool team2 = game()->getTurn();
        std::optional<Move> move = testsupport::randomLegalMove(game(), random);
        if (!move) return false;
        const castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(*move, team2);
        tapSquare(squares.from);
        tapSquare(squares.to);
        return true;
    }

    // Waits until the person may act again or the game has ended (at most `seconds`).
    void waitForPerson(double seconds = 10) {
        for (double waited = 0; waited < seconds; waited += 0.1) {
            if (!screen()->getGameRunning()) return;
            if (screen()->getPlayerMayAct() && !game()->getTurn()) return;
            host_->advance(0.1);
        }
    }
};

}  // namespace playtest
