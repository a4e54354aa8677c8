// The API over HTTP, against the real passant-server on a SQLite file: a whole ranked game, the
// caps on what it reads, CORS for the page's origin only, and a log without secrets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/server/game_maker.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_folder.h"

namespace servertest {
namespace {

// Drives a running server through an httplib client and checks statuses, JSON bodies, headers and
// the log. The fixture starts a new server with its own folder and database for each test, so no
// test sees another's players or log lines. One test follows a player from account to board, one
// sends a table of bad requests, and one compares answers to two origins. The origin here is both
// the one the server is told to allow and the one the tests send as the page's.
constexpr const char* kOrigin = "https://passant.example";

// The folder is declared before the server because members are built in that order: the server's
// arguments need the folder's path, and on the way out the server is destroyed before the folder.
class HttpTest : public ::testing::Test {
  protected:
    // A minimum of one game lets a single win reach the board, and the body cap of 65536 bytes
    // lies below the 70000 bytes sent by the bad requests.
    HttpTest()
        : server_({"--database", folder_.path() + "/board.sqlite", "--allowed-origin", kOrigin,
                   "--min-games", "1", "--max-body", "65536"},
                  folder_.path() + "/server.log") {}

    // Gives null if no answer came. Parsing runs without exceptions, so a body that isn't JSON
    // becomes a discarded value and fails the caller's check instead of ending the test with a
    // throw.
    nlohmann::json json(const httplib::Result& result) {
        EXPECT_TRUE(result);
        if (!result) return nullptr;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json") << result->body;
        return nlohmann::json::parse(result->body, nullptr, false);
    }
    httplib::Headers bearer(const std::string& token) {
        return {{"Authorization", "Bearer " + token}};
    }

    testsupport::TempFolder folder_{"passant-http"};
    ServerProcess server_;
};

TEST_F(HttpTest, ARankedGameFromAccountToBoard) {
    // The server's first line of output names the loopback address it listens on.
    EXPECT_NE(server_.firstLine().find("http://127.0.0.1:"), std::string::npos);
    httplib::Client client = server_.client();
    auto health = client.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json(health)["database"], "sqlite");

    auto created = client.Post("/v1/players", "", "application/json");
    ASSERT_EQ(created->status, 201);
    std::string token = json(created)["token"];
    auto renamed =
        client.Put("/v1/me/name", bearer(token), R"({"name": "Tester"})", "application/json");
    EXPECT_EQ(renamed->status, 200) << renamed->body;

    // The plan's defaults, White and no time limit, must match the session opened below. The game
    // has to be untimed: this server runs on real time, and a timed record would need its minutes
    // to pass first.
    GamePlan plan;
    plan.level = 2;
    plan.person = Person::Deep;
    server::GameRecord record = playGame(plan).record;
    auto started = client.Post("/v1/games", bearer(token),
                               R"({"level": 2, "humanColor": "white", "timeLimitMinutes": 0})",
                               "application/json");
    ASSERT_EQ(started->status, 201) << started->body;
    std::string session = json(started)["session"];
    // The session is part of the path, while the player is known by the token in the header.
    auto submitted = client.Post("/v1/games/" + session + "/record", bearer(token),
                                 server::recordJson(record).dump(), "application/json");
    ASSERT_EQ(submitted->status, 200) << submitted->body;
    EXPECT_EQ(json(submitted)["outcome"], "won");

    // Boards are read without a token; around-me needs one to know whose rank to give.
    nlohmann::json board = json(client.Get("/v1/boards/2?period=week&limit=5"));
    ASSERT_EQ(board["entries"].size(), 1u);
    EXPECT_EQ(board["entries"][0]["name"], "Tester");
    EXPECT_EQ(board["entries"][0]["score"], 10000);
    nlohmann::json mine = json(client.Get("/v1/boards/2/around-me", bearer(token)));
    EXPECT_EQ(mine["you"]["rank"], 1);

    // One line per request, none with the token or its secret. The server writes a request's
    // line once it has answered, so the last one may still be on its way.
    std::string log = server_.log();
    // Seven requests were made: health, player, name, game, record, board and around-me. The wait
    // is at most 100 * 50 ms, about five seconds.
    for (int wait = 0; wait < 100 && std::count(log.begin(), log.end(), '\n') < 7; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log = server_.log();
    }
    EXPECT_NE(log.find("POST /v1/games/" + session + "/record 200"), std::string::npos) << log;
    // Looks for the part after the dot, which would also be found if the whole token were logged.
    // Without a dot, npos + 1 wraps to 0 and the whole token is looked for.
    EXPECT_EQ(log.find(token.substr(token.find('.') + 1)), std::string::npos) << log;
    // The wait ends at seven lines or more, so this exact count also catches a line too many.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 7) << log;
}

TEST_F(HttpTest, BadRequestsGetAClearFourHundredAnswer) {
    httplib::Client client = server_.client();
    // A real token, so that the refusals below come from the requests themselves and not from a
    // missing login.
    std::string token = json(client.Post("/v1/players", "", "application/json"))["token"];
    // The rows sit on both sides of limits. 70000 spaces pass the cap and get 413, while 30000
    // brackets stay under it, reach the JSON parser and get 400. An id of 64 letters gets as far
    // as its bad body, 400, but one of 65 is 404. A well-formed record for an unknown game is 404
    // too, so the body is judged before the session is looked up.
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        {"POST", "/v1/games", std::string(70000, ' '), 413},
        {"POST", "/v1/games", "{\"level\": " + std::string(30000, '[') + "}", 400},
        {"POST", "/v1/games", "\xff\xfe not json", 400},
        {"POST", "/v1/games", R"({"level": 9, "humanColor": "white", "timeLimitMinutes": 0})", 400},
        {"POST", "/v1/games/" + std::string(64, 'a') + "/record", "{}", 400},
        {"POST", "/v1/games/nosuchgame/record",
         R"({"level": 1, "humanColor": "white", "timeLimitMinutes": 0, "moves": [],)"
         R"( "result": "1-0", "reason": "checkmate"})",
         404},
        {"POST", "/v1/games/" + std::string(65, 'a') + "/record", "{}", 404},
        {"POST", "/v1/games/..%2f..%2fetc/record", "{}", 404},
        {"GET", "/v1/boards/6", "", 404},
        {"GET", "/v1/boards/1?period=month", "", 400},
        {"GET", "/v1/boards/1?limit=100000", "", 400},
        {"GET", "/v1/boards/1?limit=-1", "", 400},
        {"GET", "/v1/boards/1' OR 1=1--", "", 404},
        {"GET", "/v1/nothing", "", 404},
        {"GET", "/v2/health", "", 404},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters to keep the long paths short in a failure message.
        SCOPED_TRACE(std::string(c.method) + " " + c.path.substr(0, 60));
        httplib::Result result =
            std::string(c.method) == "GET"
                ? client.Get(c.path.c_str(), bearer(token))
                : client.Post(c.path.c_str(), bearer(token), c.body, "application/json");
        // Stops here if the connection failed, as the next line dereferences the result.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status) << result->body;
        EXPECT_TRUE(json(result).contains("error")) << result->body;
    }
    // After all of these the server must still be answering.
    EXPECT_EQ(client.Get("/v1/health")->status, 200);
}

TEST_F(HttpTest, CorsOnlyForThePagesOrigin) {
    httplib::Client client = server_.client();
    auto allowed = client.Get("/v1/boards/1", {{"Origin", kOrigin}});
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), kOrigin);
    // A request from another origin is served as usual; without the allow header a browser keeps
    // the answer from that page's scripts.
    auto other = client.Get("/v1/boards/1", {{"Origin", "https://evil.example"}});
    EXPECT_EQ(other->status, 200);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));

    // Browsers send this request before one that carries an Authorization header, and go on only
    // if the answer allows that header.
    auto preflight = client.Options(
        "/v1/games", {{"Origin", kOrigin}, {"Access-Control-Request-Method", "POST"}});
    EXPECT_EQ(preflight->status, 204);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
    auto foreign = client.Options("/v1/games", {{"Origin", "https://evil.example"},
                                                {"Access-Control-Request-Method", "POST"}});
    // Unlike the plain GET above, a preflight from another origin is refused outright.
    EXPECT_EQ(foreign->status, 403);
    EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
}  // namespace servertest
