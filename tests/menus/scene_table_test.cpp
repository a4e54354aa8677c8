/*
 * Checks that the game's own scene registration yields a main menu for id 1, a setup screen for id
 * 5 and nothing for id 4.
 */
#include "app/scene_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/headless_host.h"
#include "menus/main_scene.h"
#include "menus/setup_scene.h"
#include "shell/scene_handler.h"

namespace {

// True when a direct child of the scene is a T; deeper nodes are not searched.
template <class T>
bool holds(engine::Scene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<T*>(child) != nullptr) return true;
    }
    return false;
}

TEST(SceneTable, BuildsTheMainMenuAndTheSetupScreen) {
    engine::HeadlessHost host(1080, 1920);
    registerGameScenes();
    SceneHandler* handler = SceneHandler::getInstance();
    engine::Scene* menu = handler->getSceneWithID(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(holds<MainScene>(menu));
    engine::Scene* setup = handler->getSceneWithID(5);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(holds<SetupScene>(setup));
    EXPECT_EQ(handler->getSceneWithID(4), nullptr);
    host.advance(0.1);
}

}  // namespace
