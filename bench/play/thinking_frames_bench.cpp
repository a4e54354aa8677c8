// thinking_frames_bench: the frames the play screen runs while "Master" thinks, on the headless
// host with the generated art. Each frame is the frame loop's work (timers, actions, the
// search's slice or the look at its worker) and then the drawing of the picture. Compared side
// by side: the worker thread of the desktop, the counted slices of headless runs and the time
// slices of the browser build, with frames while the person is to move as the baseline. Frames
// run at 60 a second, as the window runs them. The frame that starts the search counts. A game's
// first search takes memory the process has not used yet; name one way of thinking to see it
// alone in a new process.
//   thinking_frames_bench [WIDTHxHEIGHT [worker|counted|time]]   (default 540x960, all three)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/scene_table.h"
#include "engine/headless_host.h"
#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "play/ai_playing_scene.h"
#include "play/computer_thinking.h"
#include "rules/deep/levels.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    std::vector<double> update, frame;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

void report(const char* name, const Figures& f) {
    std::printf("%-28s %6zu  %6.2f %6.2f %6.2f   %6.2f %6.2f %6.2f\n", name, f.frame.size(),
                percentile(f.update, 0.5), percentile(f.update, 0.99), percentile(f.update, 1.0),
                percentile(f.frame, 0.5), percentile(f.frame, 0.99), percentile(f.frame, 1.0));
}

// A middlegame with the computer (Team 2) to move, 26 pieces.
const char* const kMoves[] = {"E2E4", "E7E5", "G1F3", "B8C6", "F1C4", "F8C5", "C2C3",
                              "G8F6", "D2D4", "E5D4", "C3D4", "C5B4", "B1C3"};

class Bench {
  public:
    Bench(int width, int height)
        : folder_(std::filesystem::temp_directory_path() / "passant-thinking-bench") {
        std::filesystem::create_directories(folder_);
        setenv("PASSANT_DATA_DIR", folder_.c_str(), 1);
        engine::PersistentStore::reopenShared();
        host_ = std::make_unique<engine::HeadlessHost>(width, height);
        registerGameScenes();
        LoadingScene::create(3)->preloadData();
    }
    ~Bench() {
        host_.reset();
        kFrameworks::deleteAllPointerData();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The computer screen at "Master" on the middlegame, the computer to move.
    AIPlayingScene* open() {
        engine::PersistentStore::shared().setInt("KEY_GAMEDATA_DIFFICUTY", MASTER_LEVEL);
        GameData* game = GameData::getInstance();
        game->setGameMode(gameModes::kAgainstComputer);
        game->init();
        for (const char* text : kMoves) {
            int from = (text[1] - '1') * 8 + (text[0] - 'A'),
                to = (text[3] - '1') * 8 + (text[2] - 'A');
            Move* move = newMove();
            move->piece = getPieceAt(game->getChessBroad(), from);
            move->fromRow = static_cast<int8_t>(from / 8);
            move->fromCol = static_cast<int8_t>(from % 8);
            move->toRow = static_cast<int8_t>(to / 8);
            move->toCol = static_cast<int8_t>(to % 8);
            game->makeUndoPoint(move->fromRow, move->fromCol, move->toRow, move->toCol);
            game->excuteHumanMove(move);
            game->enqueueMove();
            game->setTurn(!game->getTurn());
            game->notePosition();
        }
        game->saveGame();
        SceneHandler::getInstance()->runSceneWithID(3);
        host_->advanceFrames(1);
        host_->pixelAt(0, 0);  // the first picture of a screen caches its pictures
        return dynamic_cast<AIPlayingScene*>(host_->getRunningScene()->getChildren()[0]);
    }

    // One frame as a host runs it, at 60 frames a second: the frame loop's work, then the
    // picture.
    void frame(Figures* figures) {
        nextFrame_ += std::chrono::microseconds(16667);
        if (nextFrame_ < Clock::now()) nextFrame_ = Clock::now();
        std::this_thread::sleep_until(nextFrame_);
        Clock::time_point start = Clock::now();
        engine::runtime().runFrame();
        double update = millisecondsSince(start);
        host_->pixelAt(0, 0);  // draws the frame
        figures->update.push_back(update);
        figures->frame.push_back(millisecondsSince(start));
    }

    // Frames from the one that starts the computer's search until its move is on the board.
    Figures whileThinking(ComputerThinking::Pacing pacing) {
        ComputerThinking::setPacing(pacing);
        AIPlayingScene* screen = open();
        // The restored game's pause runs until a frame starts the search; that frame counts.
        Figures figures;
        bool started = false;
        while (!started || screen->isThinking()) {
            Figures one;
            frame(&one);
            if (!started && !screen->isThinking()) continue;
            started = true;
            figures.update.push_back(one.update.front());
            figures.frame.push_back(one.frame.front());
        }
        ComputerThinking::resetPacing();
        return figures;
    }

    // As many frames with nothing to think about, the person to move.
    Figures idle(std::size_t frames) {
        ComputerThinking::setPacing(ComputerThinking::Pacing::CountedSlices);
        AIPlayingScene* screen = open();
        while (!screen->isThinking()) engine::runtime().runFrame();
        while (screen->isThinking()) engine::runtime().runFrame();
        for (int i = 0; i < 120; ++i) engine::runtime().runFrame();  // the move's slide
        Figures figures;
        for (std::size_t i = 0; i < frames; ++i) frame(&figures);
        ComputerThinking::resetPacing();
        return figures;
    }

  private:
    Clock::time_point nextFrame_ = Clock::now();
    std::filesystem::path folder_;
    std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    std::string only = argc > 2 ? argv[2] : "";
    bool known = only.empty() || only == "worker" || only == "counted" || only == "time";
    if ((argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) || !known) {
        std::fprintf(stderr, "usage: thinking_frames_bench [WIDTHxHEIGHT [worker|counted|time]]\n");
        return 2;
    }
    Bench* bench = new Bench(width, height);
    std::printf("Master thinking, %dx%d: milliseconds per frame\n", width, height);
    std::printf("%-28s %6s  %20s   %20s\n", "", "frames", "update: median p99 max",
                "with drawing: median p99 max");
    std::size_t frames = 0;
    if (only.empty() || only == "worker") {
        Figures worker = bench->whileThinking(ComputerThinking::Pacing::WorkerThread);
        report("worker thread (desktop)", worker);
        frames = worker.frame.size();
    }
    if (only.empty() || only == "counted") {
        Figures counted = bench->whileThinking(ComputerThinking::Pacing::CountedSlices);
        report("counted slices (headless)", counted);
        if (frames == 0) frames = counted.frame.size();
    }
    if (only.empty() || only == "time") {
        Figures time = bench->whileThinking(ComputerThinking::Pacing::TimeSlices);
        report("time slices (browser)", time);
        if (frames == 0) frames = time.frame.size();
    }
    report("person to move (baseline)", bench->idle(frames));
    delete bench;
    return 0;
}
