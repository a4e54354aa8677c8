// A saved game is outside input: whatever the store holds under the saved-game keys, loadGame
// either resumes a game that the undo records take back, move by move, to the starting
// position, or refuses it and leaves the new game standing.
//
// Input: byte 0 flags (bit 0 saved flag, bit 1 turn, bit 2 computer mode), bytes 1-4 and 5-8
// the two clocks (little endian), byte 9 the board text length L, then L bytes of board text;
// the rest is the undo text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/persistent_store.h"
#include "fuzz_support.h"
#include "rules/attacks.h"
#include "rules/execute.h"
#include "rules/movegen.h"
#include "state/game_data.h"
#include "state/move_undo.h"

namespace {

struct SavedGameInput {
    bool saved = false;
    bool turn = false;
    int mode = 2;
    int time1 = 0;
    int time2 = 0;
    std::string board;
    std::string undo;
};

int readInt(const uint8_t* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[i];
    int result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

SavedGameInput decode(const uint8_t* data, std::size_t size) {
    uint8_t header[10] = {};
    std::memcpy(header, data, size < sizeof header ? size : sizeof header);
    SavedGameInput input;
    input.saved = header[0] & 1;
    input.turn = header[0] & 2;
    input.mode = header[0] & 4 ? 3 : 2;
    input.time1 = readInt(header + 1);
    input.time2 = readInt(header + 5);
    std::size_t at = size < sizeof header ? size : sizeof header;
    std::size_t boardLength = header[9];
    if (boardLength > size - at) boardLength = size - at;
    input.board.assign(reinterpret_cast<const char*>(data + at), boardLength);
    at += boardLength;
    input.undo.assign(reinterpret_cast<const char*>(data + at), size - at);
    return input;
}

std::string key(const char* name, int mode) {
    return mode == 3 ? std::string(name) + "_AI" : std::string(name);
}

bool isStartingPosition(const Board* board) {
    Board* start = buildNewBoard();
    bool same = std::memcmp(start->squares, board->squares, sizeof board->squares) == 0;
    destroyBoard(start);
    return same;
}

// The side to move can list and play its moves without fault.
void playEveryMove(GameData* game) {
    int team = teamSelector(game->getTurn());
    MoveSet* moves = getLegalMoves(game->getChessBroad(), team, game->getPrevMove(), 1);
    CastlingRights rights = saveCastlingRights();
    for (int i = 0; i < moves->count; ++i) {
        Board after = *game->getChessBroad();
        executeMove(&after, getMove(moves, i), game->getPrevMove());
        fuzzCheck(!kingInCheck(&after, static_cast<int8_t>(team)),
                  "a legal move keeps the king safe");
        restoreCastlingRights(rights);
    }
    destroyMoveSet(moves);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    SavedGameInput input = decode(data, size);
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setBool(key("HAVE_SAVE_GAME", input.mode), input.saved);
    store.setString(key("SAVE_CHESS_BROAD", input.mode), input.board);
    store.setString(key("SAVE_MOVE_UNDO", input.mode), input.undo);
    store.setBool(key("SAVE_TURN", input.mode), input.turn);
    store.setInt(key("SAVE_TIME_1", input.mode), input.time1);
    store.setInt(key("SAVE_TIME_2", input.mode), input.time2);

    GameData* game = GameData::getInstance();
    game->setGameMode(input.mode);
    game->init();
    game->loadGame();
    fuzzCheck(!game->checkGameSaved(), "a saved game is offered once");

    if (!game->getVectorMoveUndo().empty()) {
        fuzzCheck(input.saved, "only an offered game is resumed");
        fuzzCheck(game->getTurn() == input.turn, "the turn is resumed");
        fuzzCheck(game->getTimePlayer1() == input.time1 && game->getTimePlayer2() == input.time2,
                  "the clocks are resumed");
        // Saving again writes back what was read, and it survives a restart.
        std::string undo = input.undo.substr(0, input.undo.size() / 6 * 6);
        game->saveGame();
        fuzzCheck(store.getString(key("SAVE_CHESS_BROAD", input.mode), "") == input.board,
                  "the board is saved as it was read");
        fuzzCheck(store.getString(key("SAVE_MOVE_UNDO", input.mode), "") == undo,
                  "the moves are saved as they were read");
        engine::PersistentStore::reopenShared();
        game->init();
        game->loadGame();
        engine::PersistentStore& reread = engine::PersistentStore::shared();
        fuzzCheck(reread.getString(key("SAVE_CHESS_BROAD", input.mode), "") == input.board &&
                      reread.getString(key("SAVE_MOVE_UNDO", input.mode), "") == undo,
                  "the saved game survives a restart");
        fuzzCheck(
            game->getVectorMoveUndo().size() == undo.size() / 6 && game->getTurn() == input.turn,
            "the game saved again is resumed after a restart");
    }

    // Take back every move as the play screen does; the game ends at the starting position.
    playEveryMove(game);
    while (!game->getVectorMoveUndo().empty()) {
        std::vector<MoveUndo*> records = game->getVectorMoveUndo();
        int ply = static_cast<int>(records.size()) - 1;
        fuzzCheck(isWellFormedRecord(*records.back()), "a resumed record is well formed");
        undoMoveOnBoard(game->getChessBroad(), *records.back(), teamOfPly(ply));
        game->popBackUndo();
        game->setTurn(!game->getTurn());
        game->rebuildGameHistoryState();
        playEveryMove(game);
    }
    fuzzCheck(isStartingPosition(game->getChessBroad()), "taking back every move gives the start");
    fuzzCheck(!game->getTurn(), "taking back every move gives Team 1 the move");
    CastlingRights rights = saveCastlingRights();
    fuzzCheck(!rights.team1KingSideLost && !rights.team1QueenSideLost &&
                  !rights.team2KingSideLost && !rights.team2QueenSideLost,
              "taking back every move gives back every castling");
    game->deleteData();
    return 0;
}
