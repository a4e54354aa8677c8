// play_bench: the computer's turn (AITurn: search, move, animation set-up, history, turn flow)
// and the hint, at each level, on the headless host with the generated art. Both run on the
// frame-loop thread, so their time is the time the screen stands still.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/scene_table.h"
#include "engine/headless_host.h"
#include "engine/persistent_store.h"
#include "engine/scene.h"
#include "play/ai_playing_scene.h"
#include "rules/castling.h"
#include "rules/search.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"

namespace {

// Positions with the computer (Team 2) to move.
const char* const kGames[] = {
    // opening, 32 pieces
    "E2E4 E7E5 G1F3 B8C6 F1C4",
    // middlegame, 26 pieces
    "E2E4 E7E5 G1F3 B8C6 F1C4 F8C5 C2C3 G8F6 D2D4 E5D4 C3D4 C5B4 B1C3 F6E4 E1G1 E4C3 B2C3 B4C3 "
    "D1B3 D7D5 C4D5",
    // endgame, 9 pieces
    "E2E3 A7A5 A2A4 E7E5 B2B3 C7C5 C2C4 G7G5 G2G4 D7D6 F2F3 B7B6 D2D3 F7F6 D3D4 C5D4 H2H4 G5H4 "
    "H1H4 D4E3 C1E3 F6F5 G4G5 B8D7 A1A3 H7H5 D1D5 D8G5 E3G5 G8E7 H4D4 E7D5 D4D5 E8F7 F1H3 C8B7 "
    "D5D6 F8D6 C4C5 D6C5 H3F5 C5B4 E1F1 B7A6 F1G2 A6F1 G2G3 B4E1 G3H2 E1G3 H2G3 H5H4 G3F2 F1D3 "
    "F5D3 B6B5 D3B5 D7B6 B5C6 B6A4 B3A4 A8G8 C6D5 F7E8 D5G8 H8G8 G1H3 G8H8 G5E7 E8E7 A3B3 E5E4 "
    "B3B7 E7E8 B7B8 E8E7 B8B4 A5B4 F3E4",
};

class PlayBench {
  public:
    PlayBench() : folder_(std::filesystem::temp_directory_path() / "passant-play-bench") {
        std::filesystem::create_directories(folder_);
        setenv("PASSANT_DATA_DIR", folder_.c_str(), 1);
        engine::PersistentStore::reopenShared();
        host_ = std::make_unique<engine::HeadlessHost>(1080, 1920);
        registerGameScenes();
        LoadingScene::create(3)->preloadData();
    }
    ~PlayBench() {
        host_.reset();
        kFrameworks::deleteAllPointerData();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A new computer screen on the saved game; the computer is to move.
    AIPlayingScene* open(const std::string& moves, int level) {
        engine::PersistentStore::shared().setInt("KEY_GAMEDATA_DIFFICUTY", level);
        GameData* game = GameData::getInstance();
        game->setGameMode(gameModes::kAgainstComputer);
        game->init();
        std::istringstream in(moves);
        std::string text;
        while (in >> text) {
            int from = (text[1] - '1') * 8 + (text[0] - 'A'),
                to = (text[3] - '1') * 8 + (text[2] - 'A');
            Move* move = newMove();
            move->piece = getPieceAt(game->getChessBroad(), from);
            move->fromRow = static_cast<int8_t>(from / 8);
            move->fromCol = static_cast<int8_t>(from % 8);
            move->toRow = static_cast<int8_t>(to / 8);
            move->toCol = static_cast<int8_t>(to % 8);
            int8_t wing = castlingSquares::wingOfKingStep(move->piece, from, to);
            if (wing != 0) {
                move->fromRow = move->fromCol = CASTLING_FROM_MARK;
                move->toRow = move->toCol = wing;
            }
            game->makeUndoPoint(move->fromRow, move->fromCol, move->toRow, move->toCol);
            game->excuteHumanMove(move);
            game->setTurn(!game->getTurn());
        }
        game->saveGame();
        std::size_t records = game->getVectorMoveUndo().size();
        SceneHandler::getInstance()->runSceneWithID(3);
        host_->advanceFrames(1);
        if (game->getVectorMoveUndo().size() != records || !game->getTurn()) {
            std::fprintf(stderr, "play_bench: the position was not restored\n");
            std::exit(1);
        }
        return dynamic_cast<AIPlayingScene*>(host_->getRunningScene()->getChildren()[0]);
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::HeadlessHost> host_;
};

// Made on first use and torn down in main, before the engine's own statics go.
PlayBench* instance = nullptr;
PlayBench& bench() {
    if (instance == nullptr) instance = new PlayBench();
    return *instance;
}

void BM_ComputerTurn(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    const char* game = kGames[state.range(1)];
    for (auto _ : state) {
        state.PauseTiming();
        AIPlayingScene* screen = bench().open(game, level);
        do_srand48(1);
        state.ResumeTiming();
        screen->AITurn();
    }
}
BENCHMARK(BM_ComputerTurn)
    ->ArgNames({"level", "position"})
    ->ArgsProduct({{1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_Hint(benchmark::State& state) {
    const char* game = kGames[state.range(0)];
    AIPlayingScene* screen = bench().open(game, 1);
    // The hint is for the side to move, whoever that is.
    do_srand48(1);
    for (auto _ : state) screen->doHint();
}
BENCHMARK(BM_Hint)->ArgName("position")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete instance;
    return 0;
}
