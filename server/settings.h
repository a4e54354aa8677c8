// The server's settings: flags first, then PASSANT_SERVER_* environment variables, then defaults.
#pragma once

#include <string>

#include "server/service.h"

namespace server {

struct Settings {
    std::string address = "127.0.0.1";
    int port = 8787;  // 0: any free port (the chosen one is printed)
    std::string database = "passant-leaderboard.sqlite";
    std::string allowedOrigin;  // the page's origin that may call the API from a browser
    std::size_t maxBodyBytes = 256 * 1024;
    int workerIntervalMs = 1000;  // how often the worker looks for abandoned records
    ServiceLimits limits;
};

// False with a message for an unknown flag or a bad value; `help` is set for --help.
bool readSettings(int argc, char** argv, Settings* settings, std::string* message, bool* help);
const char* settingsUsage();

}  // namespace server
