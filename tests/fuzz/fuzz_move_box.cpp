// The move box (access/): lines a player types, on a two-player screen of the real game on the
// headless host. Any line gives a reply of bounded length without control characters, and the
// game stays whole: the board has one king a side and the undo records replay to it.
//
// Input: up to 12 lines, each run as typed, with the time for its move to be shown after it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "access/move_box.h"
#include "access/narrator.h"
#include "app/scene_table.h"
#include "engine/headless_host.h"
#include "fuzz_support.h"
#include "rules/board.h"
#include "shell/game_lifecycle.h"
#include "shell/loading_scene.h"
#include "shell/scene_handler.h"
#include "state/game_data.h"
#include "state/move_undo.h"

namespace {

constexpr std::size_t kLines = 12;
// The longest reply: the help text, or a list of moves from a square.
constexpr std::size_t kLongestReply = 600;

// Made once and kept to the end of the process (the engine's caches go before statics would).
engine::HeadlessHost& host() {
    static engine::HeadlessHost* made = [] {
        auto* h = new engine::HeadlessHost(540, 960);
        registerGameScenes();
        LoadingScene::create(2)->preloadData();
        narrator::install();
        return h;
    }();
    return *made;
}

int count(const Board* board, int8_t code) {
    int n = 0;
    for (int8_t c : board->squares) n += c == code;
    return n;
}

// Taking back every record from the board gives the starting position.
bool recordsReplay(GameData* game) {
    Board board = *game->getChessBroad();
    const std::vector<MoveUndo*>& records = game->getVectorMoveUndo();
    for (std::size_t ply = records.size(); ply-- > 0;) {
        if (!isWellFormedRecord(*records[ply])) return false;
        undoMoveOnBoard(&board, *records[ply], teamOfPly(static_cast<int>(ply)));
    }
    Board* start = buildNewBoard();
    bool same = std::memcmp(start->squares, board.squares, sizeof board.squares) == 0;
    destroyBoard(start);
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzFolder();
    host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::HeadlessHost& h = host();
    GameData* game = GameData::getInstance();
    game->setGameMode(2);
    game->unsaveGame();
    SceneHandler::getInstance()->runSceneWithID(2);
    h.advance(0.1);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (std::size_t line = 0; line < kLines && at <= text.size(); ++line) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string reply = moveBox::run(text.substr(at, end - at));
        fuzzCheck(reply.size() <= kLongestReply, "a reply of bounded length");
        for (char c : reply)
            fuzzCheck(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                      "a reply without control characters");
        h.advance(0.8);
        const Board* board = game->getChessBroad();
        fuzzCheck(count(board, KING) == 1 && count(board, KING + TEAM_2_OFFSET) == 1,
                  "one king a side");
        fuzzCheck(recordsReplay(game), "the records replay to the board");
        at = end + 1;
    }
    return 0;
}
