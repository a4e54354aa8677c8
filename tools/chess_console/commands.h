// The commands of chess-console. Each returns the process exit status.
#pragma once

#include "rules/board.h"
#include "tools/chess_console/options.h"

// One line of six integers: piece fromRow fromCol toRow toCol score.
void printMoveLine(const Move* move);

int runPrint(const ConsoleOptions& options);
int runMoves(const ConsoleOptions& options);
int runSquareMoves(const ConsoleOptions& options);
int runEval(const ConsoleOptions& options);
int runBest(const ConsoleOptions& options);
// The play screen's hint for the side to move (needs the game state).
int runHint(const ConsoleOptions& options);
// A game as PGN, from --moves or from the saved game of --store and --mode (needs the game
// state).
int runPgn(const ConsoleOptions& options);
// The deep engine's review of the game of a PGN (--pgn FILE or standard input): per move the
// score after it, its class and the better move, then each side's accuracy.
int runAnalyse(const ConsoleOptions& options);
int runPerft(const ConsoleOptions& options);
// playing, checkmate, stalemate, repetition, fifty-move or insufficient, after --moves.
int runStatus(const ConsoleOptions& options);
int runSelfplay(const ConsoleOptions& options);
// Games of level 4 or 5 against a UCI engine; one result line per game.
int runMatch(const ConsoleOptions& options);
