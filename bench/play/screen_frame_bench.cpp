// screen_bench: one frame (update and draw, drawn in full) of the real screens with the generated
// art on the software path: the main menu, a game in progress, a piece sliding, the settings popup,
// at 1080 x 1920 and 1440 x 2560, three ways in one run: `way:0` as the game draws (pictures
// resampled once per view scale and copied 1 : 1 in opaque, see-through and left-out parts, no
// clear under a full-screen picture), `way:1` the resampled pictures blended whole after a clear,
// `way:2` every picture scaled as it is drawn (before pictures were resampled).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/scene_table.h"
#include "engine/actions.h"
#include "engine/headless_host.h"
#include "engine/persistent_store.h"
#include "engine/scaled_pictures.h"
#include "engine/scene.h"
#include "engine/sdl_drawing.h"
#include "play/playing_scene.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"

namespace {

enum Screen { kMenu, kGame, kSlide, kSettings };

class ScreenBench {
  public:
    ScreenBench(int width, int height, Screen screen)
        : folder_(std::filesystem::temp_directory_path() / "passant-screen-bench") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setenv("PASSANT_DATA_DIR", folder_.c_str(), 1);
        engine::PersistentStore::reopenShared();
        host_ = std::make_unique<engine::HeadlessHost>(width, height);
        registerGameScenes();
        LoadingScene::create(screen == kMenu ? 1 : 2)->preloadData();
        GameData::getInstance()->setGameMode(gameModes::kTwoPlayers);
        SceneHandler::getInstance()->runSceneWithID(screen == kMenu ? 1 : 2);
        host_->advanceFrames(2);
        if (screen == kMenu) return;
        // 1. e4 e5, then the knight on g1 picked up.
        tap("E2");
        tap("E4");
        host_->advance(0.6);
        tap("E7");
        tap("E5");
        host_->advance(0.6);
        tap("G1");
        host_->advanceFrames(1);
        if (screen == kSlide) {
            // The queen slides across the board and back for as long as the benchmark runs.
            engine::Node* queen = pieceOn("D1");
            engine::Vec2 from = queen->getPosition(), to = play()->getPositionByIndex(31);
            queen->runAction(engine::act::forever(engine::act::sequence(
                {engine::act::moveTo(0.5f, to), engine::act::moveTo(0.5f, from)})));
        } else if (screen == kSettings) {
            host_->tap(428.5f, host_->getVisibleSize().height * 0.95f);
            host_->advance(0.6);
        }
    }
    ~ScreenBench() {
        host_.reset();
        kFrameworks::deleteAllPointerData();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void frame() {
        host_->advanceFrames(1);
        host_->drawFrame();
    }

  private:
    static int square(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'A'); }
    PlayingScene* play() const {
        return dynamic_cast<PlayingScene*>(host_->findByName("SCENE_PLAY"));
    }
    void tap(const char* name) {
        engine::Vec2 p = play()->getPositionByIndex(square(name));
        host_->tap(p.x, p.y);
    }
    engine::Node* pieceOn(const char* name) {
        engine::Vec2 p = play()->getPositionByIndex(square(name));
        for (engine::Node* n : play()->getChildren())
            if (n->getLocalZOrder() == 4 && n->getPosition() == p) return n;
        return play();
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::HeadlessHost> host_;
};

void BM_ScreenFrame(benchmark::State& state) {
    auto screen = static_cast<Screen>(state.range(0));
    int width = static_cast<int>(state.range(1));
    int way = static_cast<int>(state.range(2));
    engine::SdlDrawing::setCutting(way == 0);
    engine::ScaledPictures::shared().setEnabled(way < 2);
    {
        ScreenBench bench(width, width * 16 / 9, screen);
        bench.frame();  // the pictures resampled for this size
        for (auto _ : state) bench.frame();
    }
    engine::ScaledPictures::shared().setEnabled(true);
    engine::SdlDrawing::setCutting(true);
}
BENCHMARK(BM_ScreenFrame)
    ->ArgNames({"screen", "width", "way"})
    ->ArgsProduct({{kMenu, kGame, kSlide, kSettings}, {1080, 1440}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
