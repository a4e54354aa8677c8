// The engine's review of a game kept beside the saved games, so that it is not computed twice: the
// analysis text (rules/review/analysis_text.h) and the records of the game it belongs to, one pair
// per game mode as the saved games are kept.
#pragma once

#include <string>
#include <vector>

#include "state/move_undo.h"

namespace analysisCache {

// The records as the cache names the game they belong to.
std::string recordsKey(const std::vector<MoveUndo*>& records);
// The analysis text kept for exactly this game of the mode, or "" when there is none or it
// belongs to another game.
std::string read(int gameMode, const std::vector<MoveUndo*>& records);
// Keeps text for the game in the store's memory (written with the store's next flush).
void keep(int gameMode, const std::vector<MoveUndo*>& records, const std::string& text);
// The same, written to disk at once.
void write(int gameMode, const std::vector<MoveUndo*>& records, const std::string& text);

}  // namespace analysisCache
