/*
 * Runs SQL on PostgreSQL through libpqxx, passing parameters and results as text. Between begin
 * and commit or rollback, statements join the open transaction; outside it each call stands alone
 * and takes effect at once. Library failures come out as StoreError, except in rollback, which
 * swallows them.
 */
#include <pqxx/pqxx>

#include "server/sql.h"

namespace server {

namespace {

class PostgresConnection : public SqlConnection {
  public:
    // The try belongs to the whole constructor, because a block inside the body would miss an
    // exception from connecting in the initialiser list.
    explicit PostgresConnection(const std::string& connectionString) try
        : connection_(connectionString) {
    } catch (const std::exception& e) {
        throw StoreError(std::string("cannot connect to PostgreSQL: ") + e.what());
    }

    std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlParam>& params) override {
        std::vector<std::string> texts;
        for (const SqlParam& p : params) {
            if (const int64_t* number = std::get_if<int64_t>(&p)) {
                texts.push_back(std::to_string(*number));
            } else {
                texts.push_back(std::get<std::string>(p));
            }
        }
        try {
            pqxx::result result;
            if (work_) {
                result = work_->exec_params(sql, pqxx::prepare::make_dynamic_params(texts));
            } else {
                // A connection allows one transaction object at a time, so this one is made only
                // when work_ is empty and ends with its block.
                pqxx::nontransaction once(connection_);
                result = once.exec_params(sql, pqxx::prepare::make_dynamic_params(texts));
            }
            std::vector<SqlRow> rows;
            for (const auto& r : result) {
                SqlRow row;
                // NULL becomes an empty string, so callers cannot tell the two apart.
                for (const auto& field : r) row.emplace_back(field.is_null() ? "" : field.c_str());
                rows.push_back(std::move(row));
            }
            return rows;
        } catch (const std::exception& e) {
            // The transaction stays open after a failed statement, and PostgreSQL refuses further
            // ones in it until the caller rolls back.
            throw StoreError(std::string("postgresql: ") + e.what());
        }
    }

    void script(const std::string& sql) override {
        try {
            if (work_) {
                work_->exec(sql);
            } else {
                pqxx::nontransaction once(connection_);
                once.exec(sql);
            }
        } catch (const std::exception& e) {
            throw StoreError(std::string("postgresql: ") + e.what());
        }
    }

    void begin() override {
        try {
            work_ = std::make_unique<pqxx::work>(connection_);
        } catch (const std::exception& e) {
            throw StoreError(std::string("postgresql: ") + e.what());
        }
    }
    void commit() override {
        try {
            work_->commit();
            work_.reset();
        } catch (const std::exception& e) {
            // Dropped on failure as well, so that a later begin can open a new transaction.
            work_.reset();
            throw StoreError(std::string("postgresql: ") + e.what());
        }
    }
    // Calling this with no open transaction does nothing, and an abort that fails still clears
    // work_, so cleanup code can call it after another error.
    void rollback() override {
        try {
            if (work_) work_->abort();
        } catch (const std::exception&) {
        }
        work_.reset();
    }
    bool healthy() const override { return connection_.is_open(); }

  private:
    pqxx::connection connection_;
    // Declared after the connection so that it is destroyed first; a transaction must not outlive
    // its connection.
    std::unique_ptr<pqxx::work> work_;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& connectionString) {
    return std::make_unique<PostgresConnection>(connectionString);
}

}  // namespace server
