// The leaderboard's operations, one per API call: each checks its input, asks the store and says
// what to answer. No HTTP here: the handlers pass the request's parts in and write the answer.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/store.h"

namespace server {

struct ServiceLimits {
    int64_t minRankedGames = 5;      // games played before a player is ranked
    int64_t addressPerMinute = 600;  // requests from one address
    int64_t playerPerMinute = 120;   // requests of one player
    int64_t leaseMs = 60000;         // how long a verifier holds a queued record
    std::size_t maxJsonDepth = 8;    // nesting of a request body
    int64_t maxBoardEntries = 100;
};

// Who asks: the peer's address and the bearer token, if any.
struct Caller {
    std::string address;
    std::string token;
};

struct Answer {
    int status = 200;
    nlohmann::json body;
};

// The Monday (UTC) that starts the week of a time, as "YYYY-MM-DD".
std::string weekOf(int64_t ms);

// Parses a request body as JSON, refusing one nested deeper than maxDepth.
std::optional<nlohmann::json> parseBody(const std::string& text, std::size_t maxDepth,
                                        std::string* error);

class LeaderboardService {
  public:
    using Clock = std::function<int64_t()>;  // milliseconds since 1970
    LeaderboardService(Store& store, ServiceLimits limits, Clock clock);

    Answer health();
    Answer createPlayer(const Caller& caller);
    Answer me(const Caller& caller);
    Answer rename(const Caller& caller, const std::string& body);
    Answer startGame(const Caller& caller, const std::string& body);
    Answer submitRecord(const Caller& caller, const std::string& sessionId,
                        const std::string& body);
    Answer board(const Caller& caller, const std::string& level, const std::string& period,
                 const std::string& limit);
    Answer around(const Caller& caller, const std::string& level, const std::string& period,
                  const std::string& span);

    // Verifies one record whose verifier went away; false when there was none.
    bool verifyAbandoned();
    // Drops rate-limit windows that are over.
    void tidy();

  private:
    struct Admitted {
        std::optional<PlayerRow> player;
        std::optional<Answer> refusal;
    };
    // Counts the request against the address and, with needPlayer, checks the token and counts
    // it against the player.
    Admitted admit(const Caller& caller, bool needPlayer);
    std::optional<Answer> overLimit(const std::string& bucket, int64_t perMinute);
    Answer finish(const SessionRow& session, const GameRecord& record);

    Store& store_;
    ServiceLimits limits_;
    Clock clock_;
};

}  // namespace server
