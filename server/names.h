// Display names: the one a new player gets, and the rules a chosen one must keep.
#pragma once

#include <string>

namespace server {

constexpr std::size_t kMinNameLength = 3;
constexpr std::size_t kMaxNameLength = 24;

// "Swift Knight 4821": two words and a number from the given random value.
std::string generatedName(uint64_t random);
// Empty when name may be shown; otherwise why not.
std::string nameProblem(const std::string& name);

}  // namespace server
