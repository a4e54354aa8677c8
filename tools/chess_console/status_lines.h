// The statuses of a game from a position and its moves, for `chess-console status`: one game
// given by options, or games a line at a time (--batch). Lines are counted text: every byte of
// a line counts, a NUL byte too.
#pragma once

#include <string>
#include <vector>

#include "rules/draws.h"
#include "rules/fen.h"

// Plays moves from start: statuses gets the status before every move and after the last. False
// with a message when a move is not legal there or comes after the end of the game.
bool statusesOf(const FenPosition& start, const std::vector<std::string>& moves,
                std::vector<GameStatus>* statuses, std::string* error);

// One line of --batch, "FEN;M1,M2,..." (an empty FEN is the starting position; a carriage return
// at its end is dropped): its statuses, before every move and after the last, separated by
// spaces. error gets a one-line message free of control characters when the line is not such a
// game or a move cannot follow; the statuses up to that move are still given.
std::string statusLineOf(const std::string& line, std::string* error);
