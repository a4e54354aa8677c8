// engine_bench: what one frame costs on a screen like the play screen (about a hundred nodes).
// Pictures are made in memory, so the benchmark needs no resources.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "engine/actions.h"
#include "engine/atlas_cache.h"
#include "engine/headless_host.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

using namespace engine;

// A host with a board of 64 squares and 32 pieces drawn from one 512 x 512 picture, 16 of them
// swinging.
struct PlayLikeScreen {
    // Builds the whole scene before any benchmark loop starts, so none of this set-up is timed.
    explicit PlayLikeScreen(int width, int height) : host(width, height) {
        host.setDesignResolution(768, 1024);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
        // The fill value is ARGB, so alpha is 0x80 (128 of 255) and each square is half
        // see-through.
        SDL_FillRect(s, nullptr, 0x80C08040);
        auto texture = std::make_shared<Texture>(s, "bench");
        Frame square;
        square.name = "square.png";
        square.texture = texture;
        square.width = square.height = 180;
        square.scale = 2;
        // The frame has to be in the shared cache before the loop below asks for it by name.
        AtlasCache::shared().addFrame(square);
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        ColorLayer* bg = ColorLayer::create(Color(30, 30, 30));
        layer->addChild(bg, 0);
        for (int i = 0; i < 96; ++i) {
            Sprite* sp = Sprite::createWithFrameName("square.png");
            // Rows of eight: sprite 95 lands at x = 69 + 7 * 90 = 699, y = 300 + 11 * 60 = 960,
            // still inside the 768 x 1024 design.
            sp->setPosition(69.0f + (i % 8) * 90.0f, 300.0f + static_cast<float>(i / 8) * 60.0f);
            // Only the odd sprites from 64 up start half turned.
            sp->setRotation(i >= 64 && i % 2 ? -180.0f : 0.0f);
            sprites.push_back(sp);
            layer->addChild(sp, i < 64 ? 1 : 4);
            if (i >= 80) {
                // The two turns cancel out, so the angle is back at its start after each 0.2
                // seconds and never drifts.
                sp->runAction(act::forever(
                    act::sequence({act::rotateBy(0.1f, -20), act::rotateBy(0.1f, 20)})));
            }
        }
        this->texture = texture;
        host.runScene(scene);
    }
    // Members are destroyed in reverse order, so the host outlives the texture and the sprite
    // pointers.
    HeadlessHost host;
    std::shared_ptr<Texture> texture;
    std::vector<Sprite*> sprites;
};

void BM_StepFrame(benchmark::State& state) {
    // The final 0 keeps a folder that the environment already names.
    setenv("PASSANT_DATA_DIR", "/tmp", 0);
    PlayLikeScreen screen(1080, 1920);
    for (auto _ : state) screen.host.advanceFrames(1);
}
BENCHMARK(BM_StepFrame);

void BM_DrawFrame(benchmark::State& state) {
    setenv("PASSANT_DATA_DIR", "/tmp", 0);
    PlayLikeScreen screen(static_cast<int>(state.range(0)),
                          static_cast<int>(state.range(0) * 16 / 9));
    // Reading one pixel is what makes the host draw the picture.
    for (auto _ : state) benchmark::DoNotOptimize(screen.host.pixelAt(0, 0));
}
BENCHMARK(BM_DrawFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
