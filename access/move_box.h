// The move box: a line of text that plays a move or answers a question about the game.
//   moves     standard notation ("Nf3", "exd5", "e8=Q", "O-O"), or from-to squares ("g1f3",
//             "g1-f3", "e7e8q")
//   l         the last move
//   c         the clocks and whose move it is
//   p N, p n  where the white / black knights stand (likewise K Q R B N P, lower case for black)
//   s e, s 4  what stands on a file or a rank
//   m e2      the legal moves from a square
//   q r b n   the promotion piece, while the promotion picker waits for one
//   help      the commands
// A move is made by taps on its two squares, exactly as a finger makes it.
#pragma once

#include <string>

namespace moveBox {

// Runs one line. The reply is said and returned; it is empty when a move was played (the move
// itself is then said as every move is).
std::string run(const std::string& line);

}  // namespace moveBox
