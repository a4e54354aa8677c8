/*
 * Keeps one host and one scene for the whole process, so that each fuzz input pays only for its
 * own drawing. prepareFuzzScreen must run first, as the other functions use both pointers
 * unchecked.
 */
#include "fuzz_screen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/headless_host.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "fuzz_support.h"

namespace {

// Kept to the end of the process: the engine's own statics go first at exit, and the host
// must not outlive them.
engine::HeadlessHost*& host() {
    static engine::HeadlessHost* instance = nullptr;
    return instance;
}

// Returned by reference so that prepareFuzzScreen can fill it in.
engine::Scene*& scene() {
    static engine::Scene* instance = nullptr;
    return instance;
}

void writePage(const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    fuzzCheck(surface != nullptr, "cannot make a picture");
    SDL_FillRect(surface, nullptr, 0xFF336699);
    fuzzCheck(IMG_SavePNG(surface, path.c_str()) == 0, "cannot write a picture");
    SDL_FreeSurface(surface);
}

}  // namespace

// A second call returns at once. The resource root is set before the scene first runs.
void prepareFuzzScreen() {
    if (host()) return;
    const std::string& folder = fuzzFolder();
    writePage(folder + "/page.png");
    host() = new engine::HeadlessHost(96, 128);
    host()->setDesignResolution();
    engine::Resources::shared().setRoot(folder);
    scene() = engine::Scene::create();
    host()->runScene(scene());
    host()->advanceFrames(1);
}

engine::HeadlessHost& fuzzHost() { return *host(); }

// The pixel's value is dropped; asking for it makes the host draw. The caller must not use node
// afterwards.
void drawOnce(engine::Node* node) {
    scene()->addChild(node);
    host()->pixelAt(0, 0);
    node->removeFromParent();
    host()->advanceFrames(1);
}

// The root is set again after the reset so that the next input still finds page.png.
void forgetLoadedResources() {
    engine::resetEngineCaches();
    engine::Resources::shared().setRoot(fuzzFolder());
}
