// Measures the leaderboard service: submissions per second and their latency at 1, 2 and 4
// instances of passant-server over one PostgreSQL (libpq's PG* variables; run it under
// tests/server/with-postgres.sh), and the cost of verifying a game at each level. Loopback only,
// a fixed number of requests, and a deadline.
//
//   server_bench load [SUBMISSIONS] [SENDERS]     instances 1, 2, 4
//   server_bench verify [GAMES]                   per level
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/verify.h"
#include "tests/server/game_maker.h"
#include "tests/server/server_process.h"
#include "tests/server/store_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nearest-rank percentile for p from 0 to 1, taken from a sorted copy; an empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cast rounds to the nearest index: 600 values at p = 0.99 give 593.01 +
    // 0.5, so index 593.
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// The games submitted: won and lost at levels 1 to 3, as players play them.
std::vector<std::pair<int, std::string>> sampleGames() {
    std::vector<std::pair<int, std::string>> games;
    // Seeds 1 to 6 give levels 2, 3, 1, 2, 3, 1, and odd seeds use the Deep person. Each level
    // therefore appears twice, once with each kind of person.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        servertest::GamePlan plan;
        plan.level = 1 + seed % 3;
        plan.seed = seed;
        plan.person = seed % 2 ? servertest::Person::Deep : servertest::Person::Random;
        // The level is kept beside the record because load must open the session at the level the
        // game was played at.
        games.push_back({plan.level, server::recordJson(servertest::playGame(plan).record).dump()});
    }
    return games;
}

int load(int submissions, int senders) {
    if (!servertest::postgresStarted()) {
        std::fprintf(stderr, "run under tests/server/with-postgres.sh\n");
        return 2;
    }
    auto games = sampleGames();
    testsupport::TempFolder folder("passant-bench");
    std::printf("| instances | submissions | senders | per second | p50 ms | p99 ms | failed |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int instances : {1, 2, 4}) {
        // Empties the database for each instance count, so rows from the previous round do not
        // weigh on the next.
        servertest::emptyPostgres();
        std::vector<std::unique_ptr<servertest::ServerProcess>> servers;
        for (int i = 0; i < instances; ++i) {
            // All requests come from this one process and 50 players, so both rates are set far
            // above anything the run can send.
            servers.push_back(std::make_unique<servertest::ServerProcess>(
                std::vector<std::string>{"--database", servertest::postgresConnection(),
                                         "--address-rate", "100000000", "--player-rate",
                                         "100000000"},
                folder.path() + "/server" + std::to_string(i) + ".log"));
        }
        // Players and sessions first; only the submissions are timed.
        struct Job {
            // Index into servers. The sessions are all opened through the first server but
            // submitted to this one, which works on the same database.
            int instance;
            std::string token, session, body;
        };
        std::vector<Job> jobs;
        std::vector<std::string> tokens;
        httplib::Client setup = servers[0]->client();
        for (int p = 0; p < 50; ++p) {
            auto r = setup.Post("/v1/players", "", "application/json");
            tokens.push_back(nlohmann::json::parse(r->body)["token"]);
        }
        for (int i = 0; i < submissions; ++i) {
            // Games, players and instances are dealt out in turn. With 4 instances, submission 57
            // takes game 3, token 7 and instance 1.
            const auto& game = games[static_cast<std::size_t>(i) % games.size()];
            const std::string& token = tokens[static_cast<std::size_t>(i) % tokens.size()];
            nlohmann::json terms = {
                {"level", game.first}, {"humanColor", "white"}, {"timeLimitMinutes", 0}};
            auto r = setup.Post("/v1/games", bearer(token), terms.dump(), "application/json");
            jobs.push_back(
                {i % instances, token, nlohmann::json::parse(r->body)["session"], game.second});
        }
        // Shared by the senders: the atomic increment hands each job index to one thread only.
        std::atomic<std::size_t> next{0};
        std::atomic<int> failed{0};
        // One list per sender, sized before the threads start, so they can add their times without
        // a lock.
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(senders));
        // Checked before each request, so one already sent is still waited for and the round can
        // end somewhat later than 120 seconds.
        auto deadline = Clock::now() + std::chrono::seconds(120);
        auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < senders; ++t) {
            threads.emplace_back([&, t]() {
                // Every sender has its own client for each instance, so threads do not queue for a
                // shared one.
                std::vector<httplib::Client> clients;
                for (auto& s : servers) clients.push_back(s->client());
                for (std::size_t i; (i = next++) < jobs.size() && Clock::now() < deadline;) {
                    const Job& job = jobs[i];
                    auto sent = Clock::now();
                    auto r = clients[static_cast<std::size_t>(job.instance)].Post(
                        "/v1/games/" + job.session + "/record", bearer(job.token), job.body,
                        "application/json");
                    // Recorded before the outcome is looked at, so failed requests count in the
                    // latencies and in the rate too.
                    latencies[static_cast<std::size_t>(t)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    // The result is empty when no response came, so it is tested before its status
                    // is read.
                    if (!r || r->status != 200) ++failed;
                }
            });
        }
        // The lists and the failure count are read only after every sender has finished.
        for (std::thread& t : threads) t.join();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        // Shows the requests really sent, which are fewer than asked for if the deadline stopped
        // the round.
        std::printf("| %d | %zu | %d | %.0f | %.1f | %.1f | %d |\n", instances, all.size(), senders,
                    static_cast<double>(all.size()) / seconds, percentile(all, 0.5),
                    percentile(all, 0.99), failed.load());
        // Brings each row out as soon as its round is done, even when the output goes to a pipe.
        std::fflush(stdout);
    }
    return 0;
}

// Plays the games and verifies them in this process, without a server or database. gamesPerLevel
// must be at least 1, because the maximum is read from the list of times.
int verifyCost(int gamesPerLevel) {
    std::printf(
        "| level | games | plies (median) | verify ms per game: median | max | per ply |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = 1; level <= 5; ++level) {
        std::vector<double> ms, perPly, plies;
        for (int g = 1; g <= gamesPerLevel; ++g) {
            servertest::GamePlan plan;
            plan.level = level;
            plan.seed = static_cast<uint32_t>(g);
            plan.person = servertest::Person::Deep;
            plan.personNodes = 20000;
            // The node counts the game's own headless counted limits give each level.
            plan.computerNodes = level == 5 ? 60000 : 20000;
            server::GameRecord record = servertest::playGame(plan).record;
            // The level must be the one the game was played at, as the record is verified against
            // these terms.
            server::SessionTerms terms{level, true, 0, 0};
            // Started after the game has been played, so only the verification is timed.
            auto start = Clock::now();
            server::Verdict verdict = server::verifyRecord(record, terms, 1);
            double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // A refused game is reported on stderr but still counts in the figures.
            if (!verdict.accepted) std::fprintf(stderr, "refused: %s\n", verdict.reason.c_str());
            ms.push_back(took);
            plies.push_back(static_cast<double>(record.moves.size()));
            // The floor of 1 avoids dividing by zero for a record without moves.
            perPly.push_back(took /
                             static_cast<double>(std::max<std::size_t>(record.moves.size(), 1)));
        }
        // The last column is the median of each game's own cost per ply, which can differ from the
        // median time divided by the median plies.
        std::printf("| %d | %d | %.0f | %.1f | %.1f | %.2f |\n", level, gamesPerLevel,
                    percentile(plies, 0.5), percentile(ms, 0.5),
                    *std::max_element(ms.begin(), ms.end()), percentile(perPly, 0.5));
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "load") {
        // Values outside the range are clamped, not refused. Text that is not a number reads as 0
        // and so becomes 1; the default of 600 applies only when the argument is absent.
        int submissions = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 5000) : 600;
        int senders = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 64) : 16;
        return load(submissions, senders);
    }
    if (mode == "verify") return verifyCost(argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 50) : 5);
    std::fprintf(stderr, "usage: server_bench load [SUBMISSIONS] [SENDERS] | verify [GAMES]\n");
    return 2;
}
