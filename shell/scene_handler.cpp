/*
 * Maps screen ids to builder functions and runs the scenes they return. A builder has to be
 * registered before its id is run, since a request for an id without one is ignored.
 */
#include "shell/scene_handler.h"

#include "engine/runtime.h"
#include "engine/scene.h"

engine::Scene* SceneHandler::getSceneWithID(int sceneId) {
    auto found = builders_.find(sceneId);
    if (found == builders_.end() || found->second == nullptr) return nullptr;
    return found->second();
}

void SceneHandler::runSceneWithID(int sceneId) {
    if (!hasScene(sceneId)) return;
    // The screen changed shape since the last one was built: the new one lays out for it.
    engine::View& view = engine::runtime().getView();
    if (view.shapeAsksForRefit()) view.refitDesignHeight();
    engine::Scene* scene = getSceneWithID(sceneId);
    if (scene == nullptr) return;
    engine::Runtime& runtime = engine::runtime();
    // The first scene starts the runtime; later ones take the place of the scene that is running.
    if (runtime.getRunningScene() == nullptr) {
        runtime.runWithScene(scene);
    } else {
        runtime.replaceScene(scene);
    }
    runningId_ = sceneId;
    running_ = scene;
}

int SceneHandler::getRunningSceneId() const {
    // The stored id counts only while its scene is the one running. If another scene has been put
    // up without this handler, the pointers differ and the answer is 0.
    return engine::runtime().getRunningScene() == running_ ? runningId_ : 0;
}

void SceneHandler::setSceneBuilder(int sceneId, SceneBuilder builder) {
    // Registering an id again replaces its builder, and a null builder makes hasScene report the
    // id as absent.
    builders_[sceneId] = builder;
}

bool SceneHandler::hasScene(int sceneId) const {
    auto found = builders_.find(sceneId);
    return found != builders_.end() && found->second != nullptr;
}
