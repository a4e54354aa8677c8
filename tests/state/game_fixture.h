// A GameData with a new game on a store of its own.
#pragma once

#include <gtest/gtest.h>

#include "engine/persistent_store.h"
#include "position.h"
#include "state/game_data.h"
#include "tests/support/data_folder.h"

class GameDataTest : public ::testing::Test {
  protected:
    void SetUp() override { newGame(2); }
    void TearDown() override { GameData::DeleteThis(); }

    // What a new play screen does: the mode comes from the menu, then init.
    void newGame(int mode) {
        game = GameData::getInstance();
        game->setGameMode(mode);
        game->init();
    }
    engine::PersistentStore& store() { return engine::PersistentStore::shared(); }

    testsupport::DataFolder sandbox{"passant-store"};
    GameData* game = nullptr;
};
