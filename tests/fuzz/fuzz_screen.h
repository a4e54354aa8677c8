// A small headless screen for the fuzz targets that draw: pictures in the fuzz folder,
// resources looked up there, and one scene that draws what a target adds to it.
#pragma once

#include <string>

namespace engine {
class HeadlessHost;
class Node;
}  // namespace engine

// Made on first use: the host (96 x 128 pixels, 768 design units wide), its running scene and
// the picture "page.png" (64 x 32 pixels) in fuzzFolder(), which is also the resource root.
void prepareFuzzScreen();

// The host that prepareFuzzScreen made.
engine::HeadlessHost& fuzzHost();

// Adds node to the scene, draws one frame with it, then takes it off and lets it go.
void drawOnce(engine::Node* node);

// Drops the atlases, textures and fonts that a run loaded.
void forgetLoadedResources();
