// Prints the first seed of each way a game ends at a level, for the tables of honest games:
// server_find_games LEVEL PERSON SEEDS [PERSON_NODES] [FIRST_SEED] (PERSON 0 random, 1 greedy,
// 2 deep).
#include <cstdio>
#include <map>
#include <set>

#include "tests/server/game_maker.h"

int main(int argc, char** argv) {
    int level = argc > 1 ? std::atoi(argv[1]) : 1;
    int person = argc > 2 ? std::atoi(argv[2]) : 0;
    uint32_t seeds = argc > 3 ? std::atoi(argv[3]) : 200;
    uint64_t personNodes = argc > 4 ? std::atoi(argv[4]) : 3000;
    uint32_t firstSeed = argc > 5 ? std::atoi(argv[5]) : 1;
    std::map<std::string, uint32_t> found;
    for (uint32_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        servertest::GamePlan plan;
        plan.level = level;
        plan.seed = seed;
        plan.person = static_cast<servertest::Person>(person);
        plan.personNodes = personNodes;
        servertest::PlayedGame g = servertest::playGame(plan);
        std::string key = g.ending + " " + g.record.result;
        if (!found.count(key)) {
            found[key] = seed;
            std::printf("level %d person %d seed %u: %s %s, %zu plies\n", level, person, seed,
                        g.ending.c_str(), g.record.result.c_str(), g.record.moves.size());
            std::fflush(stdout);
        }
    }
}
