// Where the service keeps players, ranked games, the verification queue and the standings. The
// service holds no state of its own, so any number of instances can share one store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/verify.h"

namespace server {

struct PlayerRow {
    std::string id;
    std::string secretHash;
    std::string name;
};

struct SessionRow {
    std::string id;
    std::string playerId;
    int level = 1;
    bool humanWhite = true;
    int timeLimitMinutes = 0;
    int64_t startedAtMs = 0;
    std::string week;  // the Monday that starts the week it was started in
};

// A record waiting to be verified.
struct Job {
    std::string sessionId;
    std::string record;
};

struct BoardEntry {
    int64_t rank = 0;  // 0: not ranked yet
    std::string name;
    int32_t score = 0;
    int64_t played = 0;
    int64_t won = 0;
};

enum class Enqueued { Queued, AlreadyQueued, AlreadyCounted };

class Store {
  public:
    virtual ~Store() = default;
    virtual std::string kind() const = 0;  // "sqlite" or "postgresql"
    // Applies the migrations not yet applied; safe when several instances start at once.
    virtual void migrate() = 0;
    virtual bool healthy() = 0;

    virtual void addPlayer(const PlayerRow& player, int64_t nowMs) = 0;
    virtual std::optional<PlayerRow> player(const std::string& id) = 0;
    virtual void renamePlayer(const std::string& id, const std::string& name) = 0;

    // Stores the session and counts the game as played, all time and in its week.
    virtual void startSession(const SessionRow& session) = 0;
    virtual std::optional<SessionRow> session(const std::string& id) = 0;

    // Queues a record, leased to the caller until leaseUntilMs.
    virtual Enqueued enqueue(const std::string& sessionId, const std::string& record, int64_t nowMs,
                             int64_t leaseUntilMs) = 0;
    // A queued record whose lease ran out (its verifier died), leased anew; none when there is
    // none free. Workers on several instances never take the same one.
    virtual std::optional<Job> takeAbandonedJob(int64_t nowMs, int64_t leaseUntilMs) = 0;
    // Counts a verified game and takes it off the queue, all at once. False when the session had
    // been counted already (then nothing changes).
    virtual bool countGame(const SessionRow& session, Outcome outcome, int64_t nowMs) = 0;
    // Takes a refused record off the queue.
    virtual void dropJob(const std::string& sessionId) = 0;
    virtual bool counted(const std::string& sessionId) = 0;

    // Ranked entries (at least minPlayed games), best first.
    virtual std::vector<BoardEntry> board(int level, const std::string& period, int64_t minPlayed,
                                          int64_t offset, int64_t limit) = 0;
    // The player's entry: rank 0 when not ranked yet; none when never played at that level.
    virtual std::optional<BoardEntry> standingOf(const std::string& playerId, int level,
                                                 const std::string& period, int64_t minPlayed) = 0;

    // Counts one request in a bucket's window and answers the count so far.
    virtual int64_t hit(const std::string& bucket, int64_t windowStart) = 0;
    virtual void forgetWindowsBefore(int64_t windowStart) = 0;
};

// A PostgreSQL connection string ("postgresql://..." or "host=... dbname=...") opens PostgreSQL;
// anything else is the path of a SQLite file.
std::unique_ptr<Store> openStore(const std::string& database);
bool isPostgresConnectionString(const std::string& database);

}  // namespace server
