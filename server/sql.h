// One connection to a SQL database: parameterised statements ($1, $2, ... in the text), scripts
// for the migrations, and transactions. Every value comes back as text.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

using SqlParam = std::variant<int64_t, std::string>;
using SqlRow = std::vector<std::string>;

// A failure of the database itself (not of the request).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    virtual std::vector<SqlRow> run(const std::string& sql,
                                    const std::vector<SqlParam>& params = {}) = 0;
    // Several statements without parameters (a migration file).
    virtual void script(const std::string& sql) = 0;
    // A transaction that writes: SQLite takes its write lock at once.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool healthy() const = 0;
};

std::unique_ptr<SqlConnection> openSqlite(const std::string& path);
std::unique_ptr<SqlConnection> openPostgres(const std::string& connectionString);

}  // namespace server
