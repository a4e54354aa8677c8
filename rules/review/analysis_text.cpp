/*
 * Writes the verdicts of an analysis as one line of words and reads them back against the same
 * plan. SAN depends on the position, so both directions take the board from the plan's root at the
 * same index and set the process-wide castling flags to that root's rights before converting a
 * move. The flags found at the start are put back before returning.
 */
#include "rules/review/analysis_text.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "rules/san.h"

namespace {

constexpr const char* kHeader = "analysis";
constexpr int kVersion = 1;

bool readInt(const std::string& text, long low, long high, int* value) {
    // strtol reads an empty string as 0 with nothing left over, so that case is refused first.
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear it on success, so an older
    // error would be taken for its own.
    errno = 0;
    long read = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || read < low || read > high) return false;
    *value = static_cast<int>(read);
    return true;
}

bool fail(std::string* error, const std::string& reason) {
    *error = "damaged analysis: " + reason;
    return false;
}

}  // namespace

std::string analysisText(const AnalysisPlan& plan, const std::vector<PositionVerdict>& verdicts) {
    // The words carry no index: the place of a word in the line is what ties it to its position.
    assert(verdicts.size() == plan.positions.size());
    CastlingRights kept = saveCastlingRights();
    std::string text = std::string(kHeader) + " " + std::to_string(kVersion) + " " +
                       std::to_string(verdicts.size());
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const PositionVerdict& verdict = verdicts[i];
        if (!verdict.evaluated) {
            text += " ?";
            continue;
        }
        std::string move = "-";
        if (verdict.hasBestMove) {
            const DeepRoot& root = plan.positions[i].root;
            restoreCastlingRights(root.castling);
            move = toSan(&root.board, root.team, &root.previousMove, verdict.bestMove,
                         RankNames::Team1OnRank1);
        }
        text +=
            " " + std::to_string(verdict.score) + ":" + move + ":" + std::to_string(verdict.depth);
    }
    restoreCastlingRights(kept);
    return text;
}

bool readAnalysisText(const std::string& text, const AnalysisPlan& plan,
                      std::vector<PositionVerdict>* verdicts, std::string* error) {
    std::istringstream words(text);
    std::string header, version, count;
    int versionNumber = 0, positions = 0;
    if (!(words >> header >> version >> count) || header != kHeader) {
        return fail(error, "no header");
    }
    if (!readInt(version, 1, 1000, &versionNumber) || versionNumber != kVersion) {
        return fail(error, "unknown version " + version.substr(0, 12));
    }
    // The count is compared before any move is read, so the text of a game of another length fails
    // here.
    if (!readInt(count, 1, 100000, &positions) ||
        static_cast<std::size_t>(positions) != plan.positions.size()) {
        return fail(error, "it is of another game");
    }
    CastlingRights kept = saveCastlingRights();
    // Verdicts gather here and reach the caller only when the whole line has been read.
    std::vector<PositionVerdict> read;
    std::string word, problem;
    while (problem.empty() && words >> word) {
        std::size_t index = read.size();
        if (index >= plan.positions.size()) {
            problem = "more positions than the game has";
            // Problems leave the loop by break and not by return, so that the castling flags are
            // restored below.
            break;
        }
        PositionVerdict verdict;
        if (word != "?") {
            // The first and last colon bound the move: in "35:e4:6" they stand at 2 and 5, leaving
            // "e4" between them. A word with a single colon finds the same place twice and is
            // refused.
            std::size_t first = word.find(':'), second = word.rfind(':');
            if (first == std::string::npos || first == second) {
                problem = "position " + std::to_string(index) + " unreadable";
                break;
            }
            std::string move = word.substr(first + 1, second - first - 1);
            const DeepRoot& root = plan.positions[index].root;
            restoreCastlingRights(root.castling);
            if (!readInt(word.substr(0, first), -DEEP_MATE_SCORE, DEEP_MATE_SCORE,
                         &verdict.score) ||
                !readInt(word.substr(second + 1), 0, DEEP_MAX_DEPTH, &verdict.depth) ||
                (move != "-" && !fromSan(&root.board, root.team, &root.previousMove, move,
                                         RankNames::Team1OnRank1, &verdict.bestMove))) {
                problem = "position " + std::to_string(index) + " unreadable";
                break;
            }
            verdict.evaluated = true;
            // "-" skips fromSan and leaves the verdict without a move, though still evaluated.
            verdict.hasBestMove = move != "-";
        }
        read.push_back(verdict);
    }
    restoreCastlingRights(kept);
    // A line cut short between words parses well up to its end, so only the final count shows it.
    if (problem.empty() && read.size() != plan.positions.size()) problem = "positions missing";
    if (!problem.empty()) return fail(error, problem);
    *verdicts = read;
    return true;
}
