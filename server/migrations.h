// The numbered schema migrations, embedded at build time from server/migrations/*.sql.
#pragma once

#include <string>
#include <vector>

namespace server {

struct Migration {
    int version;
    std::string name;
    std::string sql;
};

// In ascending order of version.
const std::vector<Migration>& migrations();

}  // namespace server
