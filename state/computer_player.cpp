#include "state/computer_player.h"

#include "rules/deep/levels.h"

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
