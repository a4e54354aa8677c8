// The move box: a line of text that plays a move or answers a question about the game.
//   moves     "g1f3" or "g1-f3" (from-to squares), "O-O" / "O-O-O" (castling)
//   l         the last move
//   c         the clocks and whose move it is
//   p N, p n  where the white / black knights stand (likewise K Q R B N P, lower case for black)
//   s e, s 4  what stands on a file or a rank
//   m e2      the legal moves from a square
//   help      the commands
// A move is made by taps on its two squares, exactly as a finger makes it.
#pragma once

#include <string>

namespace moveBox {

// Runs one line. The reply is said and returned; it is empty when a move was played (the move
// itself is then said as every move is).
std::string run(const std::string& line);

}  // namespace moveBox
