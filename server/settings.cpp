/*
 * Fills Settings from environment variables and then from the command line, both through one table
 * that maps a flag's name to a function checking and storing its value. The command line comes
 * second and therefore wins. Settings given in neither place keep what the caller put there. The
 * first bad value stops the reading with a message, and values stored before it remain.
 */
#include "server/settings.h"

#include <cstdlib>
#include <functional>
#include <map>

#include "server/decimal.h"

namespace server {

const char* settingsUsage() {
    return "usage: passant-server [--address A] [--port P] [--database PATH|CONNECTION]\n"
           "                      [--allowed-origin ORIGIN] [--max-body BYTES]\n"
           "                      [--min-games N] [--address-rate N] [--player-rate N]\n"
           "                      [--lease-ms MS] [--worker-interval-ms MS]\n"
           "Each flag can also be set as PASSANT_SERVER_<FLAG> (e.g. PASSANT_SERVER_PORT).\n"
           "--database: a SQLite file (default passant-leaderboard.sqlite) or a PostgreSQL\n"
           "connection string (postgresql://user@host/db or \"host=... dbname=...\").\n";
}

// True also when help was asked for, so the caller must test *help before using the settings.
bool readSettings(int argc, char** argv, Settings* s, std::string* message, bool* help) {
    *help = false;
    auto number = [&](const std::string& flag, int64_t low, int64_t high,
                      auto* field) -> std::function<bool(const std::string&)> {
        // Captures by copy, because the function is kept in the table after number has returned.
        // The value is cast to the field's own type, so high must fit that type.
        return [=](const std::string& text) {
            int64_t v = 0;
            if (!parseDecimal(text, low, high, &v)) {
                *message = flag + " needs a number from " + std::to_string(low) + " to " +
                           std::to_string(high);
                return false;
            }
            *field = static_cast<std::remove_pointer_t<decltype(field)>>(v);
            return true;
        };
    };
    auto text = [&](std::string* field) {
        return [field](const std::string& value) {
            *field = value;
            return true;
        };
    };
    std::map<std::string, std::function<bool(const std::string&)>> flags = {
        {"address", text(&s->address)},
        {"port", number("--port", 0, 65535, &s->port)},
        {"database", text(&s->database)},
        {"allowed-origin", text(&s->allowedOrigin)},
        {"max-body", number("--max-body", 1024, 16 << 20, &s->maxBodyBytes)},
        {"min-games", number("--min-games", 1, 1000000, &s->limits.minRankedGames)},
        {"address-rate", number("--address-rate", 1, 100000000, &s->limits.addressPerMinute)},
        {"player-rate", number("--player-rate", 1, 100000000, &s->limits.playerPerMinute)},
        {"lease-ms", number("--lease-ms", 100, 86400000, &s->limits.leaseMs)},
        {"worker-interval-ms", number("--worker-interval-ms", 10, 3600000, &s->workerIntervalMs)},
    };
    for (auto& [name, apply] : flags) {
        std::string variable = "PASSANT_SERVER_";
        // "max-body" is looked up as PASSANT_SERVER_MAX_BODY.
        for (char c : name) variable += c == '-' ? '_' : static_cast<char>(std::toupper(c));
        // A variable that is set but empty is not null, so it is applied too and can blank a text
        // setting.
        if (const char* value = std::getenv(variable.c_str())) {
            if (!apply(value)) return false;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Ends the reading at once; later arguments are not checked.
        if (arg == "--help" || arg == "-h") {
            *help = true;
            return true;
        }
        // rfind with position 0 tests for a leading "--". The whole rest must be a flag name, so
        // "--port=80" is unknown.
        auto it = arg.rfind("--", 0) == 0 ? flags.find(arg.substr(2)) : flags.end();
        if (it == flags.end()) {
            *message = "unknown argument " + arg;
            return false;
        }
        if (i + 1 >= argc) {
            *message = arg + " needs a value";
            return false;
        }
        // Takes the next argument as the value even if it starts with "--", and steps over it. A
        // flag given twice keeps its last value.
        if (!it->second(argv[++i])) return false;
    }
    return true;
}

}  // namespace server
