// The lines of `chess-console status --batch`, "FEN;M1,M2,...": any line gives status names
// separated by single spaces, and a message of one line free of control characters when it is
// not such a game; a line whose moves all play gives one status more than it has moves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "tools/chess_console/status_lines.h"

namespace {

bool isStatusName(const std::string& word) {
    for (const char* name :
         {"playing", "checkmate", "stalemate", "repetition", "fifty-move", "insufficient"})
        if (word == name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find('\n') != std::string::npos) return 0;  // one line, as getline gives it
    std::string error;
    std::string statuses = statusLineOf(line, &error);
    std::size_t words = 0;
    for (std::size_t at = 0; at < statuses.size();) {
        std::size_t space = statuses.find(' ', at);
        std::string word = statuses.substr(at, space == std::string::npos ? space : space - at);
        fuzzCheck(isStatusName(word), "a status name");
        ++words;
        if (space == std::string::npos) break;
        at = space + 1;
        fuzzCheck(at < statuses.size(), "no space at the end");
    }
    for (char c : error)
        fuzzCheck(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "no control characters");
    if (error.empty()) {
        std::string body = line;
        if (!body.empty() && body.back() == '\r') body.pop_back();
        std::string moves = body.substr(body.find(';') + 1);
        std::size_t count = moves.empty() ? 0 : 1;
        for (char c : moves) count += c == ',';
        fuzzCheck(words == count + 1, "one status more than the moves");
    }
    return 0;
}
