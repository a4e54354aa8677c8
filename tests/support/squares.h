// Squares named as a player names them: sq("E2") (either case) is row 1, column 4; row 0 is
// Team 1's back rank and column 0 the A file.
#pragma once

#include <stdexcept>
#include <string>

namespace testsupport {

struct Square {
    int row;
    int col;
    // The board's square index, row * 8 + column.
    constexpr int index() const { return row * 8 + col; }
};

inline Square sq(const std::string& name) {
    if (name.size() != 2) throw std::invalid_argument("not a square: " + name);
    char file = name[0] >= 'a' ? static_cast<char>(name[0] - 'a' + 'A') : name[0];
    char rank = name[1];
    if (file < 'A' || file > 'H' || rank < '1' || rank > '8') {
        throw std::invalid_argument("not a square: " + name);
    }
    return Square{rank - '1', file - 'A'};
}

}  // namespace testsupport
