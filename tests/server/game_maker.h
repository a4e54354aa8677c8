// Honest games against the computer, played through the same rules and computer players the
// game uses, recorded as the game records them: a seeded random mover or the deep search plays
// the person, the computer plays its level from recorded generator states and node counts.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "server/record.h"
#include "server/replay_rules.h"

namespace servertest {

// Random: any legal move. Greedy: the capture of the most valuable piece, else any move.
// Deep: a few random moves, then the deep search.
enum class Person { Random, Greedy, Deep };

// The person's move under a policy that needs no search.
inline Move pickedMove(const server::ReplayedGame& game, Person person, std::mt19937_64& draw) {
    std::vector<Move> moves = game.legalMoves();
    if (person != Person::Greedy) return moves[draw() % moves.size()];
    static const int kValue[] = {0, 1, 5, 3, 3, 9, 0};
    std::vector<Move> best;
    int bestValue = 0;
    for (const Move& m : moves) {
        int value = m.toRow >= 0 ? kValue[pieceKind(game.pieceAt(m.toRow, m.toCol))] : 0;
        if (value > bestValue) best.clear(), bestValue = value;
        if (value == bestValue) best.push_back(m);
    }
    return best[draw() % best.size()];
}

struct GamePlan {
    int level = 1;
    bool humanWhite = true;
    int timeLimitMinutes = 0;
    uint32_t seed = 1;
    Person person = Person::Random;
    uint64_t personNodes = 3000;   // the person's deep search
    int randomOpening = 3;         // random moves before the deep person searches
    uint64_t computerNodes = 400;  // the computer's deep search at levels 4-5
    int stopAfterPlies = 600;      // then the side to move runs out of time (timed games)
    int64_t personMsPerMove = 2000;
    int64_t computerMsPerMove = 500;
};

struct PlayedGame {
    server::GameRecord record;
    std::string ending;       // the record's reason
    int64_t clockUsedMs = 0;  // both clocks together
};

inline PlayedGame playGame(const GamePlan& plan) {
    std::mt19937_64 draw(plan.seed);
    server::ReplayedGame game;
    PlayedGame played;
    server::GameRecord& record = played.record;
    record.level = plan.level;
    record.humanWhite = plan.humanWhite;
    record.timeLimitMinutes = plan.timeLimitMinutes;
    int64_t limitMs = int64_t{plan.timeLimitMinutes} * 60000;
    int64_t left[2] = {limitMs, limitMs};
    int winner = -2;  // TEAM_1, TEAM_2, -1 drawn; -2 still playing
    while (winner == -2) {
        GameStatus status = game.status();
        int toMove = game.teamToMove();
        if (status != GameStatus::PLAYING) {
            switch (status) {
                case GameStatus::CHECKMATE:
                    record.reason = "checkmate";
                    break;
                case GameStatus::STALEMATE:
                    record.reason = "stalemate";
                    break;
                case GameStatus::REPETITION:
                    record.reason = "threefold repetition";
                    break;
                case GameStatus::FIFTY_MOVE:
                    record.reason = "fifty-move rule";
                    break;
                default:
                    record.reason = "insufficient material";
                    break;
            }
            winner = status == GameStatus::CHECKMATE ? opponentOf(toMove) : -1;
            break;
        }
        int side = toMove == TEAM_1 ? 0 : 1;
        if (limitMs > 0 && game.ply() >= plan.stopAfterPlies) {
            record.reason = "time";
            left[side] = 0;
            winner = game.canMate(opponentOf(toMove)) ? opponentOf(toMove) : -1;
            break;
        }
        server::RecordedMove recorded;
        Move move{};
        if (toMove == TEAM_1) {
            // The deep person opens with a few random moves, so that seeds give other games.
            if (plan.person != Person::Deep) {
                move = pickedMove(game, plan.person, draw);
            } else if (game.ply() < 2 * plan.randomOpening) {
                move = pickedMove(game, Person::Random, draw);
            } else {
                move = game.deepMove(5, plan.personNodes)->move;
            }
        } else if (plan.level <= 3) {
            uint64_t state = draw() & ((uint64_t{1} << 48) - 1);
            move = *game.fixedDepthMove(plan.level, state);
            recorded.rng = state;
        } else {
            server::ReplayedGame::DeepMove deep = *game.deepMove(plan.level, plan.computerNodes);
            move = deep.move;
            recorded.nodes = deep.nodes;
        }
        recorded.move = game.moveText(move, plan.humanWhite);
        if (limitMs > 0) {
            int64_t spent = toMove == TEAM_1 ? plan.personMsPerMove : plan.computerMsPerMove;
            left[side] = std::max<int64_t>(left[side] - spent, 1000);
            recorded.clockMs = left[side];
        }
        record.moves.push_back(recorded);
        game.play(move);
    }
    bool whiteWon = (winner == TEAM_1) == plan.humanWhite;
    record.result = winner == -1 ? "1/2-1/2" : whiteWon ? "1-0" : "0-1";
    played.ending = record.reason;
    played.clockUsedMs = limitMs > 0 ? 2 * limitMs - left[0] - left[1] : 0;
    return played;
}

}  // namespace servertest
