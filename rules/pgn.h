// Portable Game Notation: a game as text that other chess programs read.
#pragma once

#include <string>
#include <vector>

struct PgnTag {
    std::string name;
    std::string value;
};

// The FEN of the standard starting position with Black to move, the start of a game whose
// first mover is shown in black (rules/san.h, RankNames::Team1OnRank8).
extern const char* const kBlackFirstStartFen;

// The tags in the order given, a blank line, the moves numbered from 1 (starting with "1..."
// when Black moves first) and the result, in lines of at most 79 characters.
std::string writePgn(const std::vector<PgnTag>& tags, const std::vector<std::string>& sanMoves,
                     bool blackMovesFirst, const std::string& result);

// What a move may carry behind it: an annotation glyph ("?!", "?", "??"), written onto the move,
// and a comment (without its braces, such as "[%eval 0.35]").
struct PgnMoveNote {
    std::string glyph;
    std::string comment;
};

// The same with notes, one per move or fewer (moves past the last note carry none); a black
// move after a comment is numbered again ("5..."). With no notes the text is the one above.
std::string writePgn(const std::vector<PgnTag>& tags, const std::vector<std::string>& sanMoves,
                     bool blackMovesFirst, const std::string& result,
                     const std::vector<PgnMoveNote>& notes);

// The first game of a PGN text: its tags, its moves in SAN and its result ("*" when the text
// ends without one). Comments, variations, move numbers and annotation glyphs ("$2", and "?!",
// "?", "??", "!", "!!", "!?" standing alone or on the move) are skipped.
// False with a one-line reason when the text is not a game.
bool readPgn(const std::string& text, std::vector<PgnTag>* tags, std::vector<std::string>* sanMoves,
             std::string* result, std::string* error);
