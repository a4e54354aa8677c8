// chess-console analyse, and the review carried in chess-console pgn --annotate.
#pragma once

#include <string>

#include "tools/chess_console/options.h"

// Prints a PGN that pgn made: as it is, or with the engine's review in comments and glyphs when
// --annotate is given. Returns the exit status.
int printPgnText(const std::string& pgn, const ConsoleOptions& options);
