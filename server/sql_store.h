// The store over SQL, the same statements on SQLite and PostgreSQL; the two differ in how a
// connection is made, how a queued record is locked and how migrations wait for each other.
#pragma once

#include <functional>
#include <mutex>

#include "server/sql.h"
#include "server/store.h"

namespace server {

class SqlStore : public Store {
  public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;

    void migrate() override;
    bool healthy() override;
    void addPlayer(const PlayerRow& player, int64_t nowMs) override;
    std::optional<PlayerRow> player(const std::string& id) override;
    void renamePlayer(const std::string& id, const std::string& name) override;
    void startSession(const SessionRow& session) override;
    std::optional<SessionRow> session(const std::string& id) override;
    Enqueued enqueue(const std::string& sessionId, const std::string& record, int64_t nowMs,
                     int64_t leaseUntilMs) override;
    std::optional<Job> takeAbandonedJob(int64_t nowMs, int64_t leaseUntilMs) override;
    bool countGame(const SessionRow& session, Outcome outcome, int64_t nowMs) override;
    void dropJob(const std::string& sessionId) override;
    bool counted(const std::string& sessionId) override;
    std::vector<BoardEntry> board(int level, const std::string& period, int64_t minPlayed,
                                  int64_t offset, int64_t limit) override;
    std::optional<BoardEntry> standingOf(const std::string& playerId, int level,
                                         const std::string& period, int64_t minPlayed) override;
    int64_t hit(const std::string& bucket, int64_t windowStart) override;
    void forgetWindowsBefore(int64_t windowStart) override;

  protected:
    SqlStore(Connect connect, std::string lockSkippingLocked, std::string migrationLock);

  private:
    class Lease;
    Lease lease();
    void giveBack(std::unique_ptr<SqlConnection> connection);
    template <typename Body>
    auto inTransaction(Body body);
    void addToStanding(SqlConnection& sql, const SessionRow& session, const std::string& period,
                       const char* change);

    Connect connect_;
    std::string lockSkippingLocked_;  // appended to the select that takes a queued record
    std::string migrationLock_;       // run first in the migrations' transaction
    std::mutex idleLock_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace server
