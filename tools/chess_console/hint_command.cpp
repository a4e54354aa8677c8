// chess-console hint: the move that the play screen's hint shows, asked of the game state.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "state/game_data.h"
#include "tools/chess_console/commands.h"

namespace {

// The game state writes its settings to the store when it is destroyed. The console has no
// business with the player's store, so it gets a folder of its own for the run.
class PrivateStoreFolder {
  public:
    PrivateStoreFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "chess-console-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
            setenv("PASSANT_DATA_DIR", folder_.c_str(), 1);
        }
    }
    ~PrivateStoreFolder() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    bool ready() const { return !folder_.empty(); }

  private:
    std::string folder_;
};

}  // namespace

int runHint(const ConsoleOptions& options) {
    PrivateStoreFolder storeFolder;
    if (!storeFolder.ready()) {
        std::fprintf(stderr, "chess-console: cannot make a temporary folder\n");
        return 2;
    }
    const FenPosition& p = options.position;
    GameData* game = GameData::getInstance();
    game->setChessBroad(buildNewBoard());
    cloneBoard(&p.board, game->getChessBroad());
    game->setPrevMove(cloneMove(&p.previousMove));
    game->setTurn(p.team != TEAM_1);

    // The play screen asks for (side to move, depth 2, level 3); the depth grows as pieces go.
    int team = teamSelector(game->getTurn());
    Move* move = game->getHint(team, 2, 3);
    if (move == nullptr) {
        std::printf("none\n");
    } else {
        printMoveLine(move);
        destroyMove(move);
    }
    GameData::DeleteThis();
    return 0;
}
