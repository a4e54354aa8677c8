// A two-player play screen on the headless host, with a private store and the generated art.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "engine/headless_host.h"
#include "engine/label.h"
#include "engine/persistent_store.h"
#include "engine/recording_sound_player.h"
#include "engine/runtime.h"
#include "play/playing_scene.h"
#include "services/audio.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"
#include "tests/support/data_folder.h"
#include "tests/support/squares.h"

namespace playtest {

// "E2" -> 12.
inline int square(const char* name) { return testsupport::sq(name).index(); }

// The texts of every label under a node, depth first.
inline void collectTexts(const engine::Node* node, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) texts.push_back(label->getText());
    for (const engine::Node* child : node->getChildren()) collectTexts(child, texts);
}

inline std::vector<std::string> textsOf(const engine::Node* node) {
    std::vector<std::string> texts;
    collectTexts(node, texts);
    return texts;
}

class PlayScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<engine::HeadlessHost>(width_, height_);
        registerGameScenes();
        LoadingScene* loading = LoadingScene::create(2);
        loading->preloadData();
        GameData::getInstance()->setGameMode(gameModes::kTwoPlayers);
    }

    void TearDown() override {
        host_.reset();
        kFrameworks::deleteAllPointerData();
    }

    void openScreen() { SceneHandler::getInstance()->runSceneWithID(2); }

    PlayingScene* screen() const {
        return dynamic_cast<PlayingScene*>(host_->findByName("SCENE_PLAY"));
    }
    GameData* game() const { return GameData::getInstance(); }

    engine::Vec2 centreOf(int index) const { return screen()->getPositionByIndex(index); }
    void tapSquare(int index) {
        engine::Vec2 p = centreOf(index);
        host_->tap(p.x, p.y);
    }
    void tapSquare(const char* name) { tapSquare(square(name)); }

    // Presses on a square, drags to another in a few steps and lets go there.
    void dragSquare(const char* from, const char* to) {
        engine::Vec2 a = centreOf(square(from)), b = centreOf(square(to));
        host_->down(a.x, a.y);
        for (int i = 1; i <= 4; ++i) {
            float t = static_cast<float>(i) / 4;
            host_->move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            host_->advanceFrames(1);
        }
        host_->up(b.x, b.y);
    }
    void press(const char* key) {
        engine::KeyPress k;
        std::string error;
        ASSERT_TRUE(engine::parseKeyPress(key, k, error)) << error;
        engine::runtime().keyPressed(k);
    }
    // Taps the two squares and lets the move and the pause after it run out.
    void play(const char* from, const char* to) {
        tapSquare(from);
        tapSquare(to);
        host_->advance(1.2);
    }
    // Moves given as "E2E4 E7E5 ...".
    void playAll(const std::string& moves) {
        for (std::size_t i = 0; i + 4 <= moves.size(); i += 5) {
            std::string from = moves.substr(i, 2), to = moves.substr(i + 2, 2);
            play(from.c_str(), to.c_str());
        }
    }

    int8_t codeAt(const char* name) const {
        return getPieceAt(game()->getChessBroad(), square(name));
    }

    // The sprite of a team list on a square, or null.
    ChessMan* spriteOn(const ChessManList& list, int index) const {
        for (ChessMan* man : list)
            if (man->getIndex() == index) return man;
        return nullptr;
    }
    ChessMan* pieceOn(const char* name) const {
        ChessMan* man = spriteOn(screen()->getTeam1Pieces(), square(name));
        return man ? man : spriteOn(screen()->getTeam2Pieces(), square(name));
    }

    // Every board sprite stands on a square holding its code, and every piece has one sprite.
    void expectSpritesMatchBoard() const {
        const Board* board = game()->getChessBroad();
        int onBoard = 0;
        for (int index = 0; index < 64; ++index) {
            if (getPieceAt(board, index) != 0) ++onBoard;
        }
        int sprites = 0;
        for (const ChessManList* list :
             {&screen()->getTeam1Pieces(), &screen()->getTeam2Pieces()}) {
            for (ChessMan* man : *list) {
                ++sprites;
                EXPECT_EQ(man->getValue(), getPieceAt(board, man->getIndex()))
                    << "sprite on " << man->getIndex();
                engine::Vec2 centre = centreOf(man->getIndex());
                EXPECT_NEAR(man->getPositionX(), centre.x, 0.01) << "sprite on " << man->getIndex();
                EXPECT_NEAR(man->getPositionY(), centre.y, 0.01) << "sprite on " << man->getIndex();
                EXPECT_EQ(man->getTurn(), isTeam_2(man->getValue()));
            }
        }
        EXPECT_EQ(sprites, onBoard);
    }

    // The move texts of the history, line by line ("1.", "E2xE4", "E7xE5"), each line as it
    // shows once scrolled into view.
    std::vector<std::vector<std::string>> historyLines() const {
        engine::RecyclingListView* list = screen()->getHistoryList();
        std::vector<std::vector<std::string>> lines;
        for (int i = 0; i < list->getItemCount(); ++i) {
            list->scrollToItem(i, engine::Vec2(0, 0.5f), engine::Vec2(0, 0.5f), 0);
            engine::Widget* line = list->getItem(i);
            lines.push_back(line == nullptr ? std::vector<std::string>{"no row"} : textsOf(line));
        }
        return lines;
    }

    // Codes of the pictures in a captured row, in order.
    static std::vector<int> rowCodes(const engine::ListView* row) {
        std::vector<int> codes;
        for (engine::Widget* holder : row->getItems()) {
            for (engine::Node* child : holder->getChildren()) {
                if (auto* man = dynamic_cast<ChessMan*>(child)) codes.push_back(man->getValue());
            }
        }
        return codes;
    }

    std::vector<std::string> effects() const { return host_->sounds().playedEffects(); }
    void clearSounds() { host_->sounds().clear(); }

    // The label texts of the result page (page 0 after the end), or nothing.
    std::vector<std::string> resultTexts() const {
        if (screen()->getPageList()->getItemCount() < 3) return {};
        return textsOf(screen()->getPageList()->getItem(0));
    }

    int width_ = 1080;
    int height_ = 1920;
    testsupport::DataFolder data_{"passant-play-test"};
    std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace playtest
