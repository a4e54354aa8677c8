// Positions written in FEN for tests: a text the test itself wrote must read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rules/fen.h"

namespace testsupport {

inline FenPosition fromFen(const std::string& fen) {
    FenPosition position = startingPosition();
    std::string error;
    EXPECT_TRUE(parseFen(fen, &position, &error)) << fen << ": " << error;
    return position;
}

}  // namespace testsupport
