#include "server/store.h"

#include "server/sql_store.h"

namespace server {

namespace {

class SqliteStore : public SqlStore {
  public:
    // SQLite has one writer at a time: a queued record is taken under its write lock.
    explicit SqliteStore(const std::string& path)
        : SqlStore([path]() { return openSqlite(path); }, "", "") {}
    std::string kind() const override { return "sqlite"; }
};

class PostgresStore : public SqlStore {
  public:
    // Instances starting together apply the migrations one after the other.
    explicit PostgresStore(const std::string& connectionString)
        : SqlStore([connectionString]() { return openPostgres(connectionString); },
                   "FOR UPDATE SKIP LOCKED", "SELECT pg_advisory_xact_lock(4207261)") {}
    std::string kind() const override { return "postgresql"; }
};

}  // namespace

bool isPostgresConnectionString(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0 ||
           database.find('=') != std::string::npos;
}

std::unique_ptr<Store> openStore(const std::string& database) {
    if (isPostgresConnectionString(database)) return std::make_unique<PostgresStore>(database);
    return std::make_unique<SqliteStore>(database);
}

}  // namespace server
