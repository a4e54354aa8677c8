// long_game_bench: whether a long game costs more than a short one. Saved two-player games of
// 50, 500 and 5000 half-moves, made by a seeded random legal mover that keeps clear of the
// endings (mate, stalemate, repetition, fifty moves, too little material), are restored and
// played on by taps on the headless host with the generated art, at 60 frames a second of
// virtual time. Each figure is a median, each ratio the one of the 50 half-move game in the same
// run:
//   restore  the screen opened on the saved game, its first frame drawn (five a round)
//   tap      the tap that makes a move, to its first frame drawn
//   frame    a frame (update and drawing) while the piece slides
//   move     the move's taps and all its frames until the next turn may start
//   review   entering the review at the newest position but one, its frame drawn
//   step     a step back under review, its frame drawn
// The store's file is synced to disk at each restore; on a shared disk that alone varies by
// several milliseconds, so TMPDIR on a RAM disk (/dev/shm) shows the game's own work.
//   long_game_bench [WIDTHxHEIGHT [MOVES]]   (default 1080x1920, 12 moves a game)
//   long_game_bench --page-games DIR   writes the three saved games as the page's stores
//                                      (DIR/game-N.json) for web/bench/long_game_bench.js
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/scene_table.h"
#include "engine/headless_host.h"
#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "play/playing_scene.h"
#include "rules/draws.h"
#include "rules/execute.h"
#include "rules/movegen.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"
#include "tests/support/game_moves.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Whether move, played now, would end the game.
bool endsGame(const GameData* game, const Move& move) {
    int team = teamSelector(game->getTurn());
    CastlingRights before = saveCastlingRights();
    Board after;
    cloneBoard(game->getChessBroad(), &after);
    executeMove(&after, &move, game->getPrevMove());
    CastlingRights rights = saveCastlingRights();
    restoreCastlingRights(before);
    // Only the positions since the last pawn move or capture can repeat.
    const std::vector<PlayedPosition>& played = game->getPlayedPositions();
    std::size_t keep =
        std::min(played.size(), static_cast<std::size_t>(played.back().quietPlies) + 1);
    std::vector<PlayedPosition> positions(played.end() - static_cast<std::ptrdiff_t>(keep),
                                          played.end());
    positions.push_back(playedPositionAfter(positions.back(), game->getChessBroad(), &after,
                                            opponentOf(team), rights, &move));
    return gameStatus(&after, opponentOf(team), &move, positions) != GameStatus::PLAYING;
}

bool isQuiet(const GameData* game, const Move& move) {
    return !resetsFiftyMoveCount(move.piece,
                                 getPieceAt(game->getChessBroad(), move.toRow, move.toCol));
}

// A random legal move that keeps the game going. Pawn moves and captures, of which a game has
// only so many, are kept for when the fifty-move count runs high; promotions are left out, as a
// tap makes a queen without asking. Empty when every move ends the game.
std::optional<Move> movePlayingOn(const GameData* game, std::mt19937& random) {
    MoveSet* set =
        getLegalMoves(game->getChessBroad(), teamSelector(game->getTurn()), game->getPrevMove(), 1);
    std::vector<Move> moves;
    for (int i = 0; i < set->count; ++i) moves.push_back(*getMove(set, i));
    destroyMoveSet(set);
    std::shuffle(moves.begin(), moves.end(), random);
    bool wantReset = game->getPlayedPositions().back().quietPlies >= 70;
    std::optional<Move> fallback;
    for (const Move& move : moves) {
        if (isPromotionMove(move.piece, move.toRow) || endsGame(game, move)) continue;
        if (isQuiet(game, move) != wantReset) return move;
        if (!fallback) fallback = move;
    }
    return fallback;
}

// Plays plies half-moves from the start on the game state and leaves them as the saved game.
bool makeSavedGame(std::size_t plies, unsigned seed) {
    GameData* game = GameData::getInstance();
    game->setGameMode(2);
    game->init();
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < plies; ++i) {
        std::optional<Move> move = movePlayingOn(game, random);
        if (!move || game->getPlayedPositions().back().quietPlies >= 98) return false;
        testsupport::playAsTheScreensDo(game, *move);
    }
    game->saveGame();
    return true;
}

// A text as a JSON string.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The saved game of the store as the page keeps its store: {"KEY": ["type", "text"], ...}.
bool writePageStore(const std::filesystem::path& file) {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    std::string json = "{\"HAVE_SAVE_GAME\": [\"b\", \"true\"]";
    for (const char* key : {"SAVE_CHESS_BROAD", "SAVE_MOVE_UNDO"})
        json +=
            std::string(", \"") + key + "\": [\"s\", " + jsonString(store.getString(key, "")) + "]";
    json += std::string(", \"SAVE_TURN\": [\"b\", \"") +
            (store.getBool("SAVE_TURN", false) ? "true" : "false") + "\"]";
    for (const char* key : {"SAVE_TIME_1", "SAVE_TIME_2"})
        json += std::string(", \"") + key + "\": [\"i\", \"" +
                std::to_string(store.getInt(key, -60)) + "\"]";
    json += "}\n";
    FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) return false;
    bool ok = std::fputs(json.c_str(), out) >= 0;
    return std::fclose(out) == 0 && ok;
}

struct Figures {
    std::vector<double> restore, tap, frame, move, review, step;
};

class Bench {
  public:
    static constexpr int kRestoresARound = 5;

    Bench(int width, int height)
        : folder_(std::filesystem::temp_directory_path() / "passant-long-game-bench") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setenv("PASSANT_DATA_DIR", folder_.c_str(), 1);
        engine::PersistentStore::reopenShared();
        host_ = std::make_unique<engine::HeadlessHost>(width, height);
        registerGameScenes();
        LoadingScene::create(2)->preloadData();
    }
    ~Bench() {
        host_.reset();
        kFrameworks::deleteAllPointerData();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A frame as the host runs it, with its picture.
    void frame() {
        engine::runtime().runFrame();
        host_->pixelAt(0, 0);
    }

    PlayingScene* screen() const {
        return dynamic_cast<PlayingScene*>(host_->findByName("SCENE_PLAY"));
    }

    void tapSquare(int row, int column) {
        engine::Vec2 p = screen()->getPositionByIndex(row * 8 + column);
        host_->tap(p.x, p.y);
    }

    // The store with a saved game of plies half-moves, kept for the rounds after the first.
    void setUpGame(std::size_t plies) {
        std::filesystem::path kept = folder_ / ("game-" + std::to_string(plies) + ".xml");
        std::filesystem::path store = folder_ / "store.xml";
        if (std::filesystem::exists(kept)) {
            std::filesystem::copy_file(kept, store,
                                       std::filesystem::copy_options::overwrite_existing);
            engine::PersistentStore::reopenShared();
            return;
        }
        unsigned seed = 7;
        while (!makeSavedGame(plies, seed)) ++seed;
        engine::PersistentStore::shared().flush();
        std::filesystem::copy_file(store, kept);
    }

    // The saved game opened, played on by moves and reviewed.
    void run(std::size_t plies, int moves, unsigned seed, Figures* figures) {
        // A restore is short and the machine noisy: five of them a round, back to the menu
        // between them, the last one played on.
        Clock::time_point start;
        for (int restore = 0; restore < kRestoresARound; ++restore) {
            if (restore > 0) {
                SceneHandler::getInstance()->runSceneWithID(1);
                frame();
            }
            setUpGame(plies);
            start = Clock::now();
            SceneHandler::getInstance()->runSceneWithID(2);
            frame();
            figures->restore.push_back(millisecondsSince(start));
        }
        host_->advance(1.5);  // the history's scroll and the restored game's pause
        std::mt19937 random(seed);
        GameData* game = GameData::getInstance();
        for (int i = 0; i < moves; ++i) {
            std::optional<Move> move = movePlayingOn(game, random);
            if (!move) break;
            Clock::time_point moveStart = Clock::now();
            tapSquare(move->fromRow, move->fromCol);
            frame();
            Clock::time_point tapStart = Clock::now();
            tapSquare(move->toRow, move->toCol);
            frame();
            figures->tap.push_back(millisecondsSince(tapStart));
            for (int f = 1; f < 72; ++f) {
                Clock::time_point frameStart = Clock::now();
                frame();
                if (f < 20) figures->frame.push_back(millisecondsSince(frameStart));
            }
            figures->move.push_back(millisecondsSince(moveStart));
        }
        int played = static_cast<int>(game->getVectorMoveUndo().size());
        if (played != static_cast<int>(plies) + moves)
            std::fprintf(stderr, "the game of %zu half-moves has %d after %d moves\n", plies,
                         played, moves);
        for (int i = 0; i < 3; ++i) {
            start = Clock::now();
            screen()->reviewPosition(played - 1);
            frame();
            figures->review.push_back(millisecondsSince(start));
            for (int s = 0; s < 4; ++s) {
                start = Clock::now();
                screen()->onReviewStep(PlayingScene::kTagPreviousMove);
                frame();
                figures->step.push_back(millisecondsSince(start));
            }
            screen()->leaveReview();
            host_->advance(0.5);
        }
        game->unsaveGame();
        SceneHandler::getInstance()->runSceneWithID(1);
        frame();
    }

    // Each saved game written as the page's store into folder.
    bool writePageGames(const std::filesystem::path& folder,
                        const std::vector<std::size_t>& lengths) {
        std::filesystem::create_directories(folder);
        for (std::size_t plies : lengths) {
            setUpGame(plies);
            std::filesystem::path file = folder / ("game-" + std::to_string(plies) + ".json");
            if (!writePageStore(file)) return false;
            std::printf("%s\n", file.c_str());
        }
        return true;
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--page-games") {
        Bench bench(390 * 3, 844 * 3);
        return bench.writePageGames(argv[2], {50, 500, 5000}) ? 0 : 1;
    }
    int width = 1080, height = 1920, moves = 12;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: long_game_bench [WIDTHxHEIGHT [MOVES]]\n");
        return 2;
    }
    if (argc > 2) moves = std::max(1, std::atoi(argv[2]));
    const std::size_t lengths[] = {50, 500, 5000};
    const int rounds = 3;
    std::vector<Figures> figures(std::size(lengths));
    Bench bench(width, height);
    // The lengths take turns, round after round, so that the machine's load falls on each alike.
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            bench.run(lengths[i], moves, static_cast<unsigned>(round), &figures[i]);
        }
    }
    std::printf("long_game_bench %dx%d, %d moves a game, %d rounds; medians in ms (ratio to 50)\n",
                width, height, moves, rounds);
    std::printf("%-10s %18s %18s %18s %18s %18s %18s\n", "half-moves", "restore", "tap", "frame",
                "move", "review", "step");
    using Field = std::vector<double> Figures::*;
    const Field fields[] = {&Figures::restore, &Figures::tap,    &Figures::frame,
                            &Figures::move,    &Figures::review, &Figures::step};
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        std::printf("%-10zu", lengths[i]);
        for (Field field : fields) {
            double value = median(figures[i].*field), base = median(figures[0].*field);
            std::printf("   %8.3f (%5.2fx)", value, base > 0 ? value / base : 0);
        }
        std::printf("\n");
    }
    return 0;
}
