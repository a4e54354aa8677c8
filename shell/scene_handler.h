// Switching screens by scene id. Each switch builds a new screen and replaces the running one.
// The builders come from the game's scene table (registerGameScenes), so that the shell does not
// depend on the screens it switches between.
#pragma once

#include <map>

#include "state/singleton_with_reference_counting.h"

namespace engine {
class Scene;
}

class SceneHandler : public SingletonWithReferenceCounting<SceneHandler> {
  public:
    // Makes a new, autoreleased screen, or nothing.
    using SceneBuilder = engine::Scene* (*)();

    // A new screen for the id, or nothing for an id without a screen.
    engine::Scene* getSceneWithID(int sceneId);
    // Replaces the running screen (or runs the first one); an id without a screen does nothing.
    void runSceneWithID(int sceneId);

    void setSceneBuilder(int sceneId, SceneBuilder builder);
    bool hasScene(int sceneId) const;
    // The id of the running screen when runSceneWithID built it, else 0.
    int getRunningSceneId() const;

  private:
    std::map<int, SceneBuilder> builders_;
    int runningId_ = 0;
    engine::Scene* running_ = nullptr;  // identity only
};
