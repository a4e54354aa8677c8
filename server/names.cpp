/*
 * Makes display names from a random number and checks chosen names against the length and
 * character rules. Neither function looks at names already in use.
 */
#include "server/names.h"

#include <cstdint>

namespace server {

namespace {

const char* const kAdjectives[] = {"Swift", "Quiet", "Bold",  "Clever", "Brave",  "Calm",
                                   "Keen",  "Lucky", "Noble", "Rapid",  "Steady", "Witty"};
const char* const kNouns[] = {"Knight", "Bishop", "Rook",  "Pawn", "Queen", "King",
                              "Gambit", "Castle", "Tempo", "Fork", "Pin",   "Zugzwang"};

bool allowedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
}

}  // namespace

// Each choice takes a remainder and divides it away, so the next uses what is left. For 29: 29 %
// 12 = 5 gives Calm, 29 / 12 = 2 gives Rook, and 2 / 12 = 0 gives 1000, so "Calm Rook 1000".
std::string generatedName(uint64_t random) {
    const std::size_t adjectives = sizeof kAdjectives / sizeof kAdjectives[0];
    const std::size_t nouns = sizeof kNouns / sizeof kNouns[0];
    std::string name = kAdjectives[random % adjectives];
    random /= adjectives;
    name += " ";
    name += kNouns[random % nouns];
    random /= nouns;
    name += " " + std::to_string(1000 + random % 9000);
    return name;
}

// The length test comes first, so front and back never see an empty string. Lengths are in bytes,
// which equal characters in any accepted name.
std::string nameProblem(const std::string& name) {
    if (name.size() < kMinNameLength)
        return "a name needs at least " + std::to_string(kMinNameLength) + " characters";
    if (name.size() > kMaxNameLength)
        return "a name has at most " + std::to_string(kMaxNameLength) + " characters";
    for (char c : name) {
        if (!allowedCharacter(c))
            return "a name has only letters, digits, spaces and the signs - _ .";
    }
    if (name.front() == ' ' || name.back() == ' ')
        return "a name does not start or end with a space";
    if (name.find("  ") != std::string::npos) return "a name has no two spaces in a row";
    return "";
}

}  // namespace server
