// A fresh store of either kind for one test: a SQLite file in a temporary folder, or the
// PostgreSQL that the test script started (PASSANT_TEST_POSTGRES=1, libpq's PG* variables),
// emptied first. PostgreSQL cases are skipped when no such server was started.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "server/sql.h"
#include "server/store.h"
#include "tests/support/temp_folder.h"

namespace servertest {

inline bool postgresStarted() {
    const char* flag = std::getenv("PASSANT_TEST_POSTGRES");
    return flag != nullptr && std::string(flag) == "1";
}

// libpq reads host, port, user and password from the environment.
inline std::string postgresConnection() { return "postgresql://"; }

inline void emptyPostgres() {
    std::unique_ptr<server::SqlConnection> sql = server::openPostgres(postgresConnection());
    sql->script("DROP SCHEMA public CASCADE; CREATE SCHEMA public;");
}

class StoreFixture {
  public:
    // False when the kind cannot be had here (the caller skips).
    bool open(const std::string& kind) {
        if (kind == "postgresql") {
            if (!postgresStarted()) return false;
            emptyPostgres();
            database_ = postgresConnection();
        } else {
            folder_ = std::make_unique<testsupport::TempFolder>("passant-server");
            database_ = folder_->path() + "/leaderboard.sqlite";
        }
        store_ = server::openStore(database_);
        store_->migrate();
        return true;
    }
    server::Store& store() { return *store_; }
    const std::string& database() const { return database_; }
    // A raw connection for checks on the tables themselves.
    std::unique_ptr<server::SqlConnection> sql() const {
        return server::isPostgresConnectionString(database_) ? server::openPostgres(database_)
                                                             : server::openSqlite(database_);
    }

  private:
    std::unique_ptr<testsupport::TempFolder> folder_;
    std::string database_;
    std::unique_ptr<server::Store> store_;
};

inline std::string storeKindName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param == "postgresql" ? "Postgres" : "Sqlite";
}

}  // namespace servertest
