// The PGN reader and the analysis text kept beside a game: the input is a PGN text, then
// optionally a NUL byte and an analysis text for that game. Any input is refused with a
// one-line reason or read into a game whose analysis text, once read, is written back the same
// and gives a review of every move.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rules/review/analysis_text.h"
#include "rules/review/game_review.h"
#include "rules/review/review_pgn.h"

namespace {

void checkReason(const std::string& error) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string pgn = input.substr(0, split);
    PgnGame game;
    std::string error;
    if (!readPgnGame(pgn, &game, &error)) {
        checkReason(error);
        return 0;
    }
    if (game.plan.positions.size() != game.plan.moves.size() + 1) std::abort();
    if (split == std::string::npos) return 0;
    std::vector<PositionVerdict> verdicts(game.plan.positions.size());
    std::string text = input.substr(split + 1);
    if (!readAnalysisText(text, game.plan, &verdicts, &error)) {
        checkReason(error);
        return 0;
    }
    std::string written = analysisText(game.plan, verdicts);
    std::vector<PositionVerdict> again;
    if (!readAnalysisText(written, game.plan, &again, &error)) std::abort();
    if (analysisText(game.plan, again) != written) std::abort();
    GameReview review = reviewGame(game.plan, verdicts, RankNames::Team1OnRank1);
    if (review.moves.size() != game.plan.moves.size()) std::abort();
    return 0;
}
