// chess-console hint: the move that the play screen's hint shows, asked of the game state.
#include <cstdio>

#include "state/game_data.h"
#include "tools/chess_console/commands.h"
#include "tools/chess_console/private_store.h"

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
