/*
 * Runs the store's operations on pooled connections and keeps the standings in step with the
 * games. A method leases a connection, idle or newly opened, and the lease's end gives it back.
 * Changes that belong together run through inTransaction, so they land as one or not at all. A
 * game adds to played when its session starts; its record then waits in the queue until countGame
 * or dropJob removes it, and a win adds to won. Threads share the idle list under idleLock_.
 */
#include "server/sql_store.h"

#include "server/migrations.h"
#include "state/leaderboard_score.h"

namespace server {

// Holds one connection for as long as a method needs it and gives it back on every way out,
// exceptions included. The store must outlive its leases, since the destructor calls into it.
class SqlStore::Lease {
  public:
    Lease(SqlStore* store, std::unique_ptr<SqlConnection> connection)
        : store_(store), connection_(std::move(connection)) {}
    // Moving empties the source's pointer, so the check in the destructor lets just one lease give
    // the connection back.
    Lease(Lease&&) = default;
    ~Lease() {
        if (connection_) store_->giveBack(std::move(connection_));
    }
    SqlConnection& operator*() { return *connection_; }
    SqlConnection* operator->() { return connection_.get(); }

  private:
    SqlStore* store_;
    std::unique_ptr<SqlConnection> connection_;
};

SqlStore::SqlStore(Connect connect, std::string lockSkippingLocked, std::string migrationLock)
    : connect_(std::move(connect)),
      lockSkippingLocked_(std::move(lockSkippingLocked)),
      migrationLock_(std::move(migrationLock)) {}

SqlStore::Lease SqlStore::lease() {
    {
        std::lock_guard<std::mutex> hold(idleLock_);
        if (!idle_.empty()) {
            std::unique_ptr<SqlConnection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(connection));
        }
    }
    // Connecting happens after idleLock_ is released, so a slow database does not hold up threads
    // that reuse or return connections. Nothing caps how many are open.
    return Lease(this, connect_());
}

void SqlStore::giveBack(std::unique_ptr<SqlConnection> connection) {
    // An unhealthy connection is destroyed on return instead of going back to the idle list.
    if (!connection->healthy()) return;
    std::lock_guard<std::mutex> hold(idleLock_);
    idle_.push_back(std::move(connection));
}

// The body must return a value, hence the return 0 in some of them, and the deduced return type
// means this definition has to stand above its callers. A failed begin leaves nothing to roll
// back, so it is outside the try; a failed commit does reach the rollback.
template <typename Body>
auto SqlStore::inTransaction(Body body) {
    Lease sql = lease();
    sql->begin();
    try {
        auto result = body(*sql);
        sql->commit();
        return result;
    } catch (...) {
        sql->rollback();
        throw;
    }
}

void SqlStore::migrate() {
    inTransaction([&](SqlConnection& sql) {
        // Taken before the applied versions are read, so a second instance waits and then sees
        // what the first one committed.
        if (!migrationLock_.empty()) sql.run(migrationLock_);
        sql.script(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
            "name TEXT NOT NULL)");
        for (const Migration& migration : migrations()) {
            auto applied = sql.run("SELECT 1 FROM schema_migrations WHERE version = $1",
                                   {int64_t{migration.version}});
            // With version 1 recorded and versions 1 and 2 listed, only 2 runs. A script and its
            // version row share the transaction, so a failure leaves neither.
            if (!applied.empty()) continue;
            sql.script(migration.sql);
            sql.run("INSERT INTO schema_migrations (version, name) VALUES ($1, $2)",
                    {int64_t{migration.version}, migration.name});
        }
        return 0;
    });
}

bool SqlStore::healthy() {
    try {
        Lease sql = lease();
        return !sql->run("SELECT 1").empty();
    } catch (const StoreError&) {
        return false;
    }
}

void SqlStore::addPlayer(const PlayerRow& player, int64_t nowMs) {
    lease()->run("INSERT INTO players (id, secret_hash, name, created_at) VALUES ($1, $2, $3, $4)",
                 {player.id, player.secretHash, player.name, nowMs});
}

std::optional<PlayerRow> SqlStore::player(const std::string& id) {
    auto rows = lease()->run("SELECT id, secret_hash, name FROM players WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return PlayerRow{rows[0][0], rows[0][1], rows[0][2]};
}

void SqlStore::renamePlayer(const std::string& id, const std::string& name) {
    lease()->run("UPDATE players SET name = $1 WHERE id = $2", {name, id});
}

// Must run inside the caller's transaction: the count changes first, then the score is computed
// from the counts that come back. Any change other than "played" is taken as a win.
void SqlStore::addToStanding(SqlConnection& sql, const SessionRow& session,
                             const std::string& period, const char* change) {
    std::vector<SqlRow> counts;
    if (std::string(change) == "played") {
        counts = sql.run(
            "INSERT INTO standings (player_id, level, period, played, won, score) "
            "VALUES ($1, $2, $3, 1, 0, 0) ON CONFLICT (player_id, level, period) "
            "DO UPDATE SET played = standings.played + 1 RETURNING played, won",
            {session.playerId, int64_t{session.level}, period});
    } else {
        counts = sql.run(
            "UPDATE standings SET won = won + 1 "
            "WHERE player_id = $1 AND level = $2 AND period = $3 RETURNING played, won",
            {session.playerId, int64_t{session.level}, period});
    }
    // A win needs the row that startSession made. Throwing undoes the caller's whole transaction,
    // so the game stays uncounted.
    if (counts.empty()) throw StoreError("no standing for a counted game");
    // The row holds played, then won, but the wins are passed first: 3 played and 1 won becomes
    // "3", "2" after a win and gives leaderboardScore(2, 3).
    int64_t score = leaderboardScore(std::stoll(counts[0][1]), std::stoll(counts[0][0]));
    sql.run("UPDATE standings SET score = $1 WHERE player_id = $2 AND level = $3 AND period = $4",
            {score, session.playerId, int64_t{session.level}, period});
}

void SqlStore::startSession(const SessionRow& session) {
    inTransaction([&](SqlConnection& sql) {
        sql.run(
            "INSERT INTO sessions (id, player_id, level, human_white, time_limit_minutes, "
            "started_at, week) VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {session.id, session.playerId, int64_t{session.level},
             int64_t{session.humanWhite ? 1 : 0}, int64_t{session.timeLimitMinutes},
             session.startedAtMs, session.week});
        addToStanding(sql, session, "all", "played");
        addToStanding(sql, session, session.week, "played");
        return 0;
    });
}

std::optional<SessionRow> SqlStore::session(const std::string& id) {
    auto rows = lease()->run(
        "SELECT id, player_id, level, human_white, time_limit_minutes, started_at, week "
        "FROM sessions WHERE id = $1",
        {id});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    return SessionRow{r[0], r[1], std::stoi(r[2]), r[3] == "1", std::stoi(r[4]), std::stoll(r[5]),
                      r[6]};
}

Enqueued SqlStore::enqueue(const std::string& sessionId, const std::string& record, int64_t nowMs,
                           int64_t leaseUntilMs) {
    return inTransaction([&](SqlConnection& sql) {
        if (!sql.run("SELECT 1 FROM counted_games WHERE session_id = $1", {sessionId}).empty())
            return Enqueued::AlreadyCounted;
        // The caller holds the first lease, so attempts starts at 1; under takeAbandonedJob's
        // limit of 5 the record can be taken up four more times. A second record for a queued
        // session is ignored and the first one stays.
        auto inserted = sql.run(
            "INSERT INTO verification_queue (session_id, record, received_at, lease_until, "
            "attempts) VALUES ($1, $2, $3, $4, 1) ON CONFLICT (session_id) DO NOTHING "
            "RETURNING session_id",
            {sessionId, record, nowMs, leaseUntilMs});
        return inserted.empty() ? Enqueued::AlreadyQueued : Enqueued::Queued;
    });
}

std::optional<Job> SqlStore::takeAbandonedJob(int64_t nowMs, int64_t leaseUntilMs) {
    // A record that brought its verifier down this often is not tried again.
    return inTransaction([&](SqlConnection& sql) -> std::optional<Job> {
        // The lease that ran out longest ago goes first, and one ending exactly at nowMs has not
        // run out yet. The lock clause has to sit inside the subselect, where it makes a worker
        // pass over a row that another has locked.
        auto rows = sql.run(
            "UPDATE verification_queue SET lease_until = $1, attempts = attempts + 1 "
            "WHERE session_id = (SELECT session_id FROM verification_queue "
            "WHERE lease_until < $2 AND attempts < 5 ORDER BY lease_until LIMIT 1 " +
                lockSkippingLocked_ + ") RETURNING session_id, record",
            {leaseUntilMs, nowMs});
        if (rows.empty()) return std::nullopt;
        return Job{rows[0][0], rows[0][1]};
    });
}

bool SqlStore::countGame(const SessionRow& session, Outcome outcome, int64_t nowMs) {
    return inTransaction([&](SqlConnection& sql) {
        auto inserted = sql.run(
            "INSERT INTO counted_games (session_id, outcome, counted_at) VALUES ($1, $2, $3) "
            "ON CONFLICT (session_id) DO NOTHING RETURNING session_id",
            {session.id, std::string(outcomeName(outcome)), nowMs});
        // Comes before the early return, so a leftover queue entry goes even when the session was
        // counted already; returning false still commits.
        sql.run("DELETE FROM verification_queue WHERE session_id = $1", {session.id});
        if (inserted.empty()) return false;
        // Losses and draws change no standing, because startSession has already counted the game
        // as played.
        if (outcome == Outcome::PersonWon) {
            addToStanding(sql, session, "all", "won");
            addToStanding(sql, session, session.week, "won");
        }
        return true;
    });
}

void SqlStore::dropJob(const std::string& sessionId) {
    lease()->run("DELETE FROM verification_queue WHERE session_id = $1", {sessionId});
}

bool SqlStore::counted(const std::string& sessionId) {
    return !lease()->run("SELECT 1 FROM counted_games WHERE session_id = $1", {sessionId}).empty();
}

std::vector<BoardEntry> SqlStore::board(int level, const std::string& period, int64_t minPlayed,
                                        int64_t offset, int64_t limit) {
    auto rows = lease()->run(
        "SELECT p.name, s.score, s.played, s.won FROM standings s "
        "JOIN players p ON p.id = s.player_id "
        "WHERE s.level = $1 AND s.period = $2 AND s.played >= $3 "
        "ORDER BY s.score DESC, s.won DESC, s.player_id LIMIT $4 OFFSET $5",
        {int64_t{level}, period, minPlayed, limit, offset});
    std::vector<BoardEntry> entries;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Ranks run on across pages: with offset 20 the first row is 21. The player id in the
        // ordering settles ties, so equal scores keep a fixed order.
        entries.push_back(BoardEntry{offset + static_cast<int64_t>(i) + 1, rows[i][0],
                                     std::stoi(rows[i][1]), std::stoll(rows[i][2]),
                                     std::stoll(rows[i][3])});
    }
    return entries;
}

std::optional<BoardEntry> SqlStore::standingOf(const std::string& playerId, int level,
                                               const std::string& period, int64_t minPlayed) {
    Lease sql = lease();
    auto rows = sql->run(
        "SELECT p.name, s.score, s.played, s.won FROM standings s "
        "JOIN players p ON p.id = s.player_id "
        "WHERE s.player_id = $1 AND s.level = $2 AND s.period = $3",
        {playerId, int64_t{level}, period});
    if (rows.empty()) return std::nullopt;
    BoardEntry entry{0, rows[0][0], std::stoi(rows[0][1]), std::stoll(rows[0][2]),
                     std::stoll(rows[0][3])};
    if (entry.played < minPlayed) return entry;
    // Counts the players ahead by the same order as board, so the two must change together. For
    // score 50, 5 wins and id "b", the rows with score 60, with 50 and 6 wins, and with 50, 5 wins
    // and id "a" are ahead: rank 4.
    auto ahead = sql->run(
        "SELECT COUNT(*) FROM standings WHERE level = $1 AND period = $2 AND played >= $3 AND "
        "(score > $4 OR (score = $4 AND (won > $5 OR (won = $5 AND player_id < $6))))",
        {int64_t{level}, period, minPlayed, int64_t{entry.score}, entry.won, playerId});
    entry.rank = std::stoll(ahead[0][0]) + 1;
    return entry;
}

int64_t SqlStore::hit(const std::string& bucket, int64_t windowStart) {
    // Inserting or adding is one statement, so two requests at the same moment get different
    // counts, 1 and 2.
    auto rows = lease()->run(
        "INSERT INTO rate_limits (bucket, window_start, hits) VALUES ($1, $2, 1) "
        "ON CONFLICT (bucket, window_start) DO UPDATE SET hits = rate_limits.hits + 1 "
        "RETURNING hits",
        {bucket, windowStart});
    return std::stoll(rows.at(0).at(0));
}

void SqlStore::forgetWindowsBefore(int64_t windowStart) {
    lease()->run("DELETE FROM rate_limits WHERE window_start < $1", {windowStart});
}

}  // namespace server
