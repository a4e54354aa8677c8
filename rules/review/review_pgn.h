// A game's review and PGN: the game of a PGN text planned for analysis, and the review carried
// back as standard comments and glyphs ("Nf3?? {[%eval -2.10] better d4}").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rules/pgn.h"
#include "rules/review/game_analysis.h"
#include "rules/review/game_review.h"

struct PgnGame {
    std::vector<PgnTag> tags;
    std::vector<std::string> san;
    std::string result;
    AnalysisPlan plan;  // from the FEN tag, else the standard position; White is Team 1
};

// No game is that long; a longer text is refused before it is replayed.
constexpr std::size_t kMaxPgnGamePlies = 3000;

// The first game of a PGN text. False with a one-line reason when the text is no game, its FEN
// is not valid, a move is not legal where it stands, or it has more than kMaxPgnGamePlies moves.
bool readPgnGame(const std::string& text, PgnGame* game, std::string* error);

// One note per move of the review: the glyph of its class and "[%eval S]" with the score after
// it from White's side (team1White: Team 1 plays White), followed by "better M" on a classed
// move with the engine's move. A move not evaluated, or one that mates, has no comment.
std::vector<PgnMoveNote> pgnNotesOfReview(const GameReview& review, bool team1White);
