// The fixed positions on which the search is benchmarked, the searches the game runs on them,
// and one measurement of the literal and the fast search side by side.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/fen.h"

struct SuitePosition {
    const char* name;
    const char* phase;
    const char* fen;
};

// At least 30 positions: openings, middlegames, and endgames with 10, 8 or 9, and 7 or fewer
// pieces, with en passant, castling, mates and stalemates close.
const std::vector<SuitePosition>& searchSuite();

// One search the game makes: the computer's move at a level, or the hint.
struct GameSearch {
    const char* caller;
    int depthArgument;
    int level;
};

// Computer levels 1, 2, 3 and the hint.
const std::vector<GameSearch>& gameSearches();

struct SearchRun {
    int32_t index;  // chosen move in getLegalMoves order, -1 when there is none
    int32_t score;
    uint64_t nodes;   // positions reached by a legal move
    double medianMs;  // over the runs, the root move list included
    double maxMs;
};

// The game's search (searchMoves, fast) run `runs` times.
SearchRun runFastSearch(const FenPosition& position, int depth, int level, int runs);
// The literal minimax, run once.
SearchRun runReferenceSearch(const FenPosition& position, int depth, int level);

// Parses a suite entry; the suite holds only valid positions.
FenPosition suiteFenPosition(const SuitePosition& entry);
