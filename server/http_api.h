// The versioned JSON API over HTTP: each route reads the request's parts, calls one operation of
// the service and writes its answer. One log line per request, without tokens or bodies.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

#include "server/service.h"
#include "server/settings.h"
#include "server/sql.h"

namespace server {

using LogLine = std::function<void(const std::string&)>;

void installRoutes(httplib::Server& http, LeaderboardService& service, const Settings& settings,
                   LogLine log);

}  // namespace server
