// The menu screens on the headless host, with a private store, the generated art and a record
// of the log lines. Play screens are stand-ins here: scenes that only carry their id as name.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless_host.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/persistent_store.h"
#include "engine/recording_sound_player.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "menus/main_scene.h"
#include "menus/setup_scene.h"
#include "services/host_services_bridge.h"
#include "shell/game_lifecycle.h"
#include "shell/resource_loading.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"
#include "tests/support/data_folder.h"

namespace menustest {

// The number in the name is the scene id, which here is also the game mode, so a test can tell
// from runningSceneName which play screen was opened.
inline engine::Scene* twoPlayerStandIn() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("play screen 2");
    return scene;
}

inline engine::Scene* computerStandIn() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("play screen 3");
    return scene;
}

// Walks depth first and takes a label before its children, so the texts come in child order, which
// the expected lists rely on.
inline void collectTexts(const engine::Node* node, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) texts.push_back(label->getText());
    for (const engine::Node* child : node->getChildren()) collectTexts(child, texts);
}

class MenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<engine::HeadlessHost>(1080, 1920);

        SceneHandler* handler = SceneHandler::getInstance();
        handler->setSceneBuilder(1, &MainScene::createScene);
        handler->setSceneBuilder(5, &SetupScene::createScene);
        handler->setSceneBuilder(2, &twoPlayerStandIn);
        handler->setSceneBuilder(3, &computerStandIn);

        kFrameworks::initGame();
        setKeyForUnzipImages();
        addSearchPath();
        preLoadAudio();
        preLoadImage();

        // The bridge is shared, so a sign-in from an earlier test could last; it is undone before
        // the watcher starts, which keeps it out of logLines_.
        bridge().signOut();
        // The watcher captures this fixture, so TearDown takes it away before the fixture dies.
        engine::setLogWatcher([this](const std::string& line) { logLines_.push_back(line); });
        sounds().clear();
    }

    void TearDown() override {
        engine::setLogWatcher(nullptr);
        host_.reset();
        kFrameworks::deleteAllPointerData();
        engine::resetEngineCaches();
    }

    engine::HeadlessHost& host() { return *host_; }
    engine::PersistentStore& store() { return engine::PersistentStore::shared(); }
    engine::RecordingSoundPlayer& sounds() { return host_->sounds(); }
    GameData* game() { return GameData::getInstance(); }
    HostServicesBridge& bridge() {
        // Unchecked cast: it holds only while the shared bridge really is a HostServicesBridge.
        return static_cast<HostServicesBridge&>(ServicesBridge::shared());
    }
    float height() const { return engine::runtime().getVisibleSize().height; }

    void openScene(int id) {
        SceneHandler::getInstance()->runSceneWithID(id);
        // The wait lets the new scene take over before a helper looks at the running scene.
        host_->advance(0.1);
    }
    std::string runningSceneName() const { return engine::runtime().getRunningScene()->getName(); }
    // Looks only at the direct children of the running scene; null when none is a T.
    template <class T>
    T* findLayer() const {
        engine::Scene* scene = engine::runtime().getRunningScene();
        for (engine::Node* child : scene->getChildren()) {
            if (T* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }
    // Searches depth first below root, without testing root itself. A null root gives null, so the
    // result of findLayer can be passed straight in.
    template <class T>
    T* findIn(const engine::Node* root) const {
        if (root == nullptr) return nullptr;
        for (engine::Node* child : root->getChildren()) {
            if (T* found = dynamic_cast<T*>(child)) return found;
            if (T* found = findIn<T>(child)) return found;
        }
        return nullptr;
    }

    // Taps the centre of a node (in the running scene) and lets a frame pass.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre =
            node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        host_->tap(centre.x, centre.y);
        host_->advance(0.1);
    }
    void tapTag(const engine::Node* root, int tag) {
        ASSERT_NE(root, nullptr);
        // A tag that is not found gives null, which tapNode reports as a failure.
        tapNode(root->findByTag(tag));
    }

    // A stored game of a mode, as the play screen's menu button leaves it.
    void storeSavedGame(int mode) {
        // Saving works on the current mode, so the mode is switched for the save and restored
        // afterwards.
        const int before = game()->getGameMode();
        game()->setGameMode(mode);
        game()->init();
        game()->saveGame();
        game()->setGameMode(before);
    }

    std::vector<std::string> bridgeLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : logLines_) {
            // rfind with position 0 matches only at the start of the line.
            if (line.rfind("bridge ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    int buttonSounds() {
        int count = 0;
        // The comparison adds 1 for a button sound and 0 for another effect.
        for (const std::string& path : sounds().playedEffects()) count += path == "button.mp3";
        return count;
    }

    // Declared before the host, so it is made earlier and destroyed later, as members are
    // destroyed in reverse order.
    testsupport::DataFolder dataFolder_{"passant-menus-test"};
    std::unique_ptr<engine::HeadlessHost> host_;
    std::vector<std::string> logLines_;
};

}  // namespace menustest
