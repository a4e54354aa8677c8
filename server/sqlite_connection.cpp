/*
 * Carries out SqlConnection on a SQLite file: run executes one statement with bound values, script
 * several without, and failures become StoreError with SQLite's message. A transaction belongs to
 * the handle, so its statements must use the same connection.
 */
#include <sqlite3.h>

#include "server/sql.h"

namespace server {

namespace {

// "$3" becomes "?3", SQLite's numbered parameter.
std::string numberedParameters(const std::string& sql) {
    // The number after ? is the bind index, so $4 used twice reads one value. The change is purely
    // textual, so a statement must not hold $ and a digit inside a quoted literal.
    std::string out = sql;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    }
    return out;
}

class SqliteConnection : public SqlConnection {
  public:
    explicit SqliteConnection(const std::string& path) {
        // SQLITE_OPEN_NOMUTEX leaves locking to the caller: two threads must not use one
        // connection at once, which SqlStore's leases see to.
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before the close.
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 15000);
        script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteConnection() override { sqlite3_close(db_); }

    std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* statement = nullptr;
        std::string text = numberedParameters(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            fail("prepare");
        for (std::size_t i = 0; i < params.size(); ++i) {
            int index = static_cast<int>(i + 1);
            if (const int64_t* number = std::get_if<int64_t>(&params[i])) {
                sqlite3_bind_int64(statement, index, *number);
            } else {
                const std::string& s = std::get<std::string>(params[i]);
                sqlite3_bind_text(statement, index, s.data(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        std::vector<SqlRow> rows;
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            SqlRow row;
            int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                const unsigned char* value = sqlite3_column_text(statement, c);
                // A NULL comes back as "", just like empty text.
                row.emplace_back(value ? reinterpret_cast<const char*>(value) : "");
            }
            rows.push_back(std::move(row));
        }
        // Finalized before the error check, so a failed statement is released too.
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE) fail("step");
        return rows;
    }

    void script(const std::string& sql) override {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail("exec");
    }
    void begin() override { script("BEGIN IMMEDIATE"); }
    void commit() override { script("COMMIT"); }
    void rollback() override {
        // Some errors make SQLite roll back by itself, and then a second ROLLBACK would fail. The
        // result is ignored so that the exception that led here travels on.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool healthy() const override { return true; }

  private:
    [[noreturn]] void fail(const char* what) {
        throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> openSqlite(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace server
