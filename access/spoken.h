// The game in words, as the accessible layer says it: squares ("e4"), pieces ("white knight"),
// what stands on a square ("e4, white pawn"), moves ("Black knight from g8 to f6", "White castles
// king side") and results ("Checkmate. White wins"). Colours follow the player's colour choice:
// Team 1 is white when humanColor is true.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/board.h"
#include "state/move_undo.h"

namespace spoken {

// "e4"; empty off the board.
std::string squareName(int index);
// The board index of "e4" (either case), -1 when the text is not a square.
int squareIndex(const std::string& text);
// "white" or "black".
const char* colourOf(bool team2, bool humanColor);
// "White" or "Black".
std::string sideName(bool team2, bool humanColor);
// "pawn" ... "king" for a code of either team; empty for 0 and unknown codes.
const char* kindName(int8_t code);
// "white knight".
std::string pieceName(int8_t code, bool humanColor);
// "e4, white pawn" or "d8, empty".
std::string squareLabel(const Board* board, int index, bool humanColor);
// "f3, h3": squares by file, then by rank.
std::string squareList(std::vector<int> squares);
// A move in words from its undo record and the board after it: "White knight from g1 to f3",
// "Black pawn from d4 to e3, takes white pawn en passant", "White pawn from e7 to e8, promoted to
// queen", "White castles king side".
std::string moveWords(const Board* after, const MoveUndo& record, bool team2Moved, bool humanColor);
// The spoken result of the result page's message: "Checkmate. White wins", "Time over. Black
// wins", or for "No Win." the draw with its reason ("Stalemate. Draw").
std::string resultWords(const std::string& message, const std::string& drawReason);

}  // namespace spoken
