// chess-console bench: the search suite and perft speed, reference and fast side by side.
#pragma once

#include "tools/chess_console/options.h"

// Prints the table; returns 1 when a choice differs from the reference (targets are only reported).
int runBench(const ConsoleOptions& options);
