// The first screen: white, the logo, and after 1.0 s the blocking set-up and the first real screen.
#pragma once

#include "engine/scene.h"
#include "shell/scene_ids.h"

class LoadingScene : public engine::Layer {
  public:
    // A new screen holding one LoadingScene layer. startSceneId is the screen shown after
    // loading: the main menu, unless the command line asked for another.
    static engine::Scene* createScene(int startSceneId = sceneIds::kMainMenu);
    static LoadingScene* create(int startSceneId);

    explicit LoadingScene(int startSceneId) : startSceneId_(startSceneId) {}
    bool init() override;

    void lauchGame();
    void preloadData();

  private:
    int startSceneId_;
};
