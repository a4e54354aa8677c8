// chess-console submit: a recorded game sent to the leaderboard service as the game sends it, for
// testers: signs in (or uses the account kept in --account), opens a ranked session for the
// record's level, colour and time limit (or uses --session), submits the record and prints each
// answer of the service.
#pragma once

#include "tools/chess_console/options.h"

int runSubmit(const ConsoleOptions& options);
