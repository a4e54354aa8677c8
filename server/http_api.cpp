/*
 * Translates HTTP requests into calls on the leaderboard service and its answers into JSON. A
 * request first meets the pre-routing hook, which stamps its start time, then the handler of the
 * matching route, which gathers caller, path, query and body. The error handler fills in bare
 * failures, the post-routing hook adds the cross-origin headers, and the logger reads the stamp
 * last. The handlers stay installed after installRoutes returns, so what they capture has to live
 * as long as the server.
 */
#include "server/http_api.h"

#include <chrono>
#include <cstdio>

namespace server {

namespace {

// The library handles a request from first hook to logger on one thread, so each thread needs only
// its own stamp and no lock.
thread_local std::chrono::steady_clock::time_point requestStart;

Caller callerOf(const httplib::Request& request) {
    Caller caller{request.remote_addr, ""};
    std::string authorization = request.get_header_value("Authorization");
    const std::string bearer = "Bearer ";
    // The token stays empty when the header is absent or has another scheme. The match is exact,
    // including the capital B and the single space.
    if (authorization.rfind(bearer, 0) == 0) caller.token = authorization.substr(bearer.size());
    return caller;
}

void write(httplib::Response& response, const Answer& answer) {
    response.status = answer.status;
    response.set_content(answer.body.dump(), "application/json");
}

std::string param(const httplib::Request& request, const char* name, const char* fallback) {
    // A parameter that is present but empty, as in "?limit=", yields the empty string and not the
    // fallback.
    return request.has_param(name) ? request.get_param_value(name) : fallback;
}

// Runs an operation; a failing database is the one fault answered with a 5xx.
template <typename Operation>
httplib::Server::Handler route(Operation operation) {
    return [operation](const httplib::Request& request, httplib::Response& response) {
        try {
            write(response, operation(request));
        } catch (const StoreError&) {
            write(response, Answer{503, {{"error", "the database is unavailable"}}});
        }
    };
}

}  // namespace

void installRoutes(httplib::Server& http, LeaderboardService& service, const Settings& settings,
                   LogLine log) {
    // The lambdas copy this pointer, not the service, so the service must outlive the server.
    LeaderboardService* s = &service;
    http.set_payload_max_length(settings.maxBodyBytes);
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        // Unhandled lets the normal routing go on; Handled would end the request here.
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http.Get("/v1/health", route([s](const httplib::Request&) { return s->health(); }));
    http.Post("/v1/players",
              route([s](const httplib::Request& r) { return s->createPlayer(callerOf(r)); }));
    http.Get("/v1/me", route([s](const httplib::Request& r) { return s->me(callerOf(r)); }));
    http.Put("/v1/me/name",
             route([s](const httplib::Request& r) { return s->rename(callerOf(r), r.body); }));
    http.Post("/v1/games",
              route([s](const httplib::Request& r) { return s->startGame(callerOf(r), r.body); }));
    // The whole path must match, so an id with other characters or over 64 of them finds no route
    // and gets a 404.
    http.Post(R"(/v1/games/([0-9a-zA-Z]{1,64})/record)", route([s](const httplib::Request& r) {
                  return s->submitRecord(callerOf(r), r.matches[1], r.body);
              }));
    // The segment excludes slashes, so this pattern cannot swallow the around-me path below. An
    // empty limit tells the service that none was given.
    http.Get(R"(/v1/boards/([^/]{1,8}))", route([s](const httplib::Request& r) {
                 return s->board(callerOf(r), r.matches[1], param(r, "period", "all"),
                                 param(r, "limit", ""));
             }));
    http.Get(R"(/v1/boards/([^/]{1,8})/around-me)", route([s](const httplib::Request& r) {
                 return s->around(callerOf(r), r.matches[1], param(r, "period", "all"),
                                  param(r, "span", ""));
             }));

    // Copied into the handlers, so they do not depend on the settings object staying alive.
    std::string origin = settings.allowedOrigin;
    http.Options(R"(/v1/.*)", [origin](const httplib::Request& r, httplib::Response& response) {
        // With no allowed origin configured, every preflight request is refused, even one without
        // an Origin header.
        response.status = !origin.empty() && r.get_header_value("Origin") == origin ? 204 : 403;
    });
    http.set_post_routing_handler([origin](const httplib::Request& r, httplib::Response& response) {
        if (origin.empty() || r.get_header_value("Origin") != origin) return;
        response.set_header("Access-Control-Allow-Origin", origin);
        response.set_header("Vary", "Origin");
        response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS");
        response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // An answer written by a route already has its JSON body and keeps it. Only failures
        // raised by the library itself arrive empty.
        if (!response.body.empty()) return;
        const char* message = response.status == 413   ? "the body is too large"
                              : response.status == 404 ? "no such resource"
                              : response.status == 405 ? "method not allowed"
                                                       : "bad request";
        response.set_content(nlohmann::json({{"error", message}}).dump(), "application/json");
    });
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            // The exception's text is left out of the answer.
            write(response, Answer{500, {{"error", "internal error"}}});
        });
    http.set_logger([log](const httplib::Request& r, const httplib::Response& response) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              requestStart)
                        .count();
        char line[512];
        // The precisions cap the path at 200 characters and the address at 64, and snprintf cuts
        // whatever would still overflow the buffer.
        std::snprintf(line, sizeof line, "%s %.200s %d %.1fms from %.64s", r.method.c_str(),
                      r.path.c_str(), response.status, ms, r.remote_addr.c_str());
        log(line);
    });
}

}  // namespace server
