#include "state/computer_player.h"

#include "rules/deep/levels.h"
#include "rules/search.h"

namespace {

// The deep levels judge an offer on a short search: an answer at once, the same on every machine.
constexpr uint64_t kDrawJudgeNodes = 20000;

}  // namespace

ComputerChoice ComputerPlayer::choose(const MatchPosition& position,
                                      const std::vector<PlayedPosition>& played,
                                      const DeepLimits& limits, int64_t clockMs) const {
    ComputerChoice choice;
    if (isDeepLevel(level_)) {
        DeepLimits bounds = limits;
        if (bounds.seconds <= 0 && bounds.nodes == 0 && bounds.depth == 0)
            bounds = deepTimedLimits(level_, clockMs < 0 ? -1 : static_cast<int>(clockMs / 1000));
        return deepChoice(position, played, bounds);
    }
    choice.rng = static_cast<int64_t>(matchRules::generatorState());
    choice.found = matchRules::fixedDepthMove(position, level_, &choice.move);
    return choice;
}

ComputerChoice ComputerPlayer::chooseAgain(const MatchPosition& position,
                                           const std::vector<PlayedPosition>& played,
                                           uint64_t generatorState,
                                           const DeepLimits& limits) const {
    if (isDeepLevel(level_)) return deepChoice(position, played, limits);
    ComputerChoice choice;
    Rand48 random = rand48At(generatorState);
    choice.rng = static_cast<int64_t>(random.state);
    choice.found = matchRules::fixedDepthMove(position, level_, &random, &choice.move);
    return choice;
}

ComputerChoice ComputerPlayer::deepChoice(const MatchPosition& position,
                                          const std::vector<PlayedPosition>& played,
                                          const DeepLimits& limits) const {
    ComputerChoice choice;
    DeepResult found = matchRules::deepMove(position, played, limits);
    choice.found = found.found;
    choice.move = found.move;
    choice.nodes = static_cast<int64_t>(found.nodes);
    return choice;
}

bool ComputerPlayer::acceptsDraw(const MatchPosition& position,
                                 const std::vector<PlayedPosition>& played,
                                 bool computerTeam2) const {
    // The deep search's evaluation, as far as the level looks ahead: levels 1-3 to the depth
    // they search their moves at, levels 4-5 within a short node bound.
    DeepLimits limits{0, kDrawJudgeNodes, isDeepLevel(level_) ? 0 : searchDepthOfLevel(level_)};
    const DeepResult found = matchRules::deepMove(position, played, limits);
    const bool computerToMove = (position.team != TEAM_1) == computerTeam2;
    // The score is the side to move's.
    const int forComputer = computerToMove ? found.score : -found.score;
    return forComputer <= 0;
}
