// The PGN reader (chess-console pgn, games brought in): any text is refused with a one-line
// reason or gives tags that the writer writes as a text which reads back the same. Its moves
// are replayed from the starting position as far as they are legal; a game that plays whole
// reads back with the same moves and result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rules/fen.h"
#include "rules/pgn.h"
#include "rules/san.h"

namespace {

bool sameTags(const std::vector<PgnTag>& a, const std::vector<PgnTag>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<PgnTag> tags;
    std::vector<std::string> moves;
    std::string result, error;
    if (!readPgn(text, &tags, &moves, &result, &error)) {
        fuzzCheck(!error.empty() && error.find('\n') == std::string::npos, "a one-line reason");
        return 0;
    }
    std::string written = writePgn(tags, moves, false, result);
    std::vector<PgnTag> tagsAgain;
    std::vector<std::string> movesAgain;
    std::string resultAgain;
    fuzzCheck(readPgn(written, &tagsAgain, &movesAgain, &resultAgain, &error),
              "what the writer writes reads");
    fuzzCheck(sameTags(tags, tagsAgain), "the tags read back the same");

    CastlingRights before = saveCastlingRights();
    std::vector<Move> played;
    Board end{};
    std::string why;
    if (movesOfSan(startingPosition(), moves, RankNames::Team1OnRank1, &played, &end, &why)) {
        fuzzCheck(played.size() == moves.size(), "every move played");
        fuzzCheck(moves == movesAgain, "the moves read back the same");
        fuzzCheck(result == resultAgain, "the result reads back the same");
    } else {
        fuzzCheck(!why.empty() && why.find('\n') == std::string::npos, "a one-line reason");
        fuzzCheck(played.size() < moves.size(), "the moves before the one refused");
    }
    restoreCastlingRights(before);
    return 0;
}
