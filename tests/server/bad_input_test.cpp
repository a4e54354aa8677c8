// Bad input answered with a clear 4xx and nothing written: malformed bodies, wrong types,
// unknown fields and levels, names too long, with control characters or SQL in them; and the
// rate limits, shared through the store by every instance.
#include "server/names.h"
#include "tests/server/service_fixture.h"

namespace servertest {
namespace {

// Balanced brackets, so nested(3) is "[[[]]]": well-formed JSON whose only unusual trait is its
// depth. A refusal of it comes from a depth limit and not from a syntax error.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The raw body goes straight to startGame, with no HTTP in between. Levels 0 and 6 lie just
// outside the accepted range, and 18446744073709551615 is 2^64 - 1, which would turn into -1 if it
// were forced into a signed 64-bit integer; it has to be reported as out of range instead. Unknown
// fields are refused rather than ignored, so a client cannot believe that a "score" it sent was
// taken.
TEST_P(ServiceTest, BadGameTermsAreRefusedAndStartNothing) {
    std::string token = newPlayer();
    struct Case {
        std::string body;
        const char* error;
    } cases[] = {
        {"", "not JSON"},
        {"{\"level\": 1,", "not JSON"},
        {nested(100000), "nested too deeply"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"level": "2", "humanColor": "white", "timeLimitMinutes": 0})", "must be an integer"},
        {R"({"level": 2.5, "humanColor": "white", "timeLimitMinutes": 0})", "must be an integer"},
        {R"({"level": 6, "humanColor": "white", "timeLimitMinutes": 0})", "out of range"},
        {R"({"level": 0, "humanColor": "white", "timeLimitMinutes": 0})", "out of range"},
        {R"({"level": 18446744073709551615, "humanColor": "white", "timeLimitMinutes": 0})",
         "out of range"},
        {R"({"level": 1, "humanColor": "green", "timeLimitMinutes": 0})", "\"humanColor\""},
        {R"({"level": 1, "humanColor": "white", "timeLimitMinutes": -1})", "out of range"},
        {R"({"level": 1, "humanColor": "white"})", "missing field \"timeLimitMinutes\""},
        {R"({"level": 1, "humanColor": "white", "timeLimitMinutes": 0, "score": 10000})",
         "unknown field \"score\""},
        {R"({"level": 1, "humanColor": "white", "timeLimitMinutes": 0, "moves": []})",
         "unknown field \"moves\""},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters because the nested body alone is 200000 characters long.
        SCOPED_TRACE(c.body.substr(0, 80));
        server::Answer answer = service_->startGame(caller(token), c.body);
        EXPECT_EQ(answer.status, 400);
        // The wording is matched as a part of the message, so the text around it may change, but
        // the words that tell the client what is wrong may not.
        EXPECT_NE(answer.body.value("error", "").find(c.error), std::string::npos)
            << answer.body.dump();
    }
    // Counted after the whole loop, so a row left behind by one of the cases shows up here.
    // Starting a game is what adds a played game to the standings, hence both tables are checked.
    EXPECT_EQ(rowsIn("sessions"), 0);
    EXPECT_EQ(rowsIn("standings"), 0);
}

// One session serves for all the bad records. That works because a refused record does not use the
// session up: it stays open, counted as played and not won.
TEST_P(ServiceTest, BadRecordsAreRefusedBeforeTheyAreQueued) {
    std::string token = newPlayer();
    std::string session = startGame(token, 1);
    // Valid terms at the session's own level, ending in a comma so that each case appends just its
    // moves, result and reason. The fault is then in the appended part and not in the terms.
    const std::string head = R"({"level": 1, "humanColor": "white", "timeLimitMinutes": 0, )";
    struct Case {
        std::string body;
        const char* error;
    } cases[] = {
        {head + R"("moves": {}, "result": "1-0", "reason": "checkmate"})", "\"moves\" must be"},
        {head + R"("moves": ["e2e4"], "result": "1-0", "reason": "checkmate"})",
         "move 1 must be an object"},
        {head + R"("moves": [{"move": 42}], "result": "1-0", "reason": "checkmate"})",
         "must be a string"},
        {head +
             R"("moves": [{"move": "e2e4", "rng": -1}], "result": "1-0", "reason": "checkmate"})",
         "out of range in move 1"},
        {head + R"("moves": [{"move": "e2e4", "rng": 281474976710656}], "result": "1-0",)"
                R"( "reason": "checkmate"})",
         "out of range"},
        {head +
             R"("moves": [{"move": "e2e4", "eval": 3}], "result": "1-0", "reason": "checkmate"})",
         "unknown field \"eval\" in move 1"},
        {head + R"("moves": [{"move": "e2-e4+"}], "result": "1-0", "reason": "checkmate"})",
         "from-to"},
        {head + R"("moves": [], "result": "2-0", "reason": "checkmate"})", "\"result\""},
        {head + R"("moves": [], "result": "1-0", "reason": "resigned"})", "\"reason\""},
        {head + R"("moves": [], "result": "1-0"})", "missing field \"reason\""},
        {R"({"level": 1, "humanColor": "white", "timeLimitMinutes": 0, "moves": [[[[[[[[[]]]]]]]]])"
         R"(, "result": "1-0", "reason": "checkmate"})",
         "nested too deeply"},
    };
    // Messages about a move count from 1, so the first element of "moves" is reported as "move 1".
    // The value 281474976710656 is 2^48, and it is refused although it fits a 64-bit integer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server::Answer answer = service_->submitRecord(caller(token), session, c.body);
        EXPECT_EQ(answer.status, 400);
        EXPECT_NE(answer.body.value("error", "").find(c.error), std::string::npos)
            << answer.body.dump();
    }
    // Over the cap of moves: refused before any replay.
    server::GameRecord longGame;
    longGame.level = 1;
    longGame.result = "1/2-1/2";
    longGame.reason = "fifty-move rule";
    // One move more than the cap is the shortest list that is too long. Each entry is well-formed
    // from-to text, unlike "e2-e4+" above, so the form of the moves gives no ground for refusal.
    longGame.moves.assign(server::kMaxRecordedMoves + 1, server::RecordedMove{"g1f3", {}, {}, {}});
    EXPECT_EQ(submit(token, session, longGame).status, 400);

    EXPECT_EQ(rowsIn("verification_queue"), 0);
    EXPECT_EQ(rowsIn("counted_games"), 0);
    // The pair is games played, then games won. The start of the session already counted as
    // played, so it reads 1 and 0 and not 0 and 0.
    EXPECT_EQ(counts(token, 1), std::make_pair(1L, 0L));
}

// Status 422 is for a readable request whose name breaks a rule, 400 for a body of the wrong
// shape: a number as the name, an extra field, an array.
TEST_P(ServiceTest, RenamesKeepToTheNameRulesAndStoreTheTextAsGiven) {
    std::string token = newPlayer();
    std::string given = service_->me(caller(token)).body["name"];
    // nameProblem returns an empty text for an acceptable name, so names the server hands out must
    // pass the same rules as names a player chooses.
    EXPECT_TRUE(server::nameProblem(given).empty()) << given;
    struct Case {
        std::string body;
        int status;
        const char* reason;
    } cases[] = {
        {nlohmann::json({{"name", std::string(10000, 'a')}}).dump(), 422, "at most 24"},
        {nlohmann::json({{"name", "ab"}}).dump(), 422, "at least 3"},
        {R"({"name": "bell\u0007ringer"})", 422, "only letters"},
        {R"({"name": "new\nline"})", 422, "only letters"},
        {R"({"name": "nul\u0000byte"})", 422, "only letters"},
        {nlohmann::json({{"name", "K\xc3\xb6nig"}}).dump(), 422, "only letters"},
        {nlohmann::json({{"name", "x'); DROP TABLE players;--"}}).dump(), 422, "at most 24"},
        {nlohmann::json({{"name", "x' OR '1'='1"}}).dump(), 422, "only letters"},
        {nlohmann::json({{"name", " padded"}}).dump(), 422, "start or end with a space"},
        {nlohmann::json({{"name", "two  spaces"}}).dump(), 422, "two spaces"},
        {R"({"name": 5})", 400, ""},
        {R"({"name": "Fine name", "admin": true})", 400, ""},
        {R"(["Fine name"])", 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 80));
        server::Answer answer = service_->rename(caller(token), c.body);
        EXPECT_EQ(answer.status, c.status) << answer.body.dump();
        EXPECT_NE(answer.body.value("reason", "").find(c.reason), std::string::npos)
            << answer.body.dump();
        // Read back after each case, since a refusal must leave the stored name untouched and not
        // cut or cleaned up.
        EXPECT_EQ(service_->me(caller(token)).body["name"], given);
    }
    // Words of SQL within the rules are a name like any other, stored as given.
    const std::string sqlWords = "DROP TABLE players--";
    EXPECT_EQ(service_->rename(caller(token), nlohmann::json({{"name", sqlWords}}).dump()).status,
              200);
    EXPECT_EQ(service_->me(caller(token)).body["name"], sqlWords);
    // The table still exists and holds the one player, so the name was kept as data and not run as
    // a statement.
    EXPECT_EQ(rowsIn("players"), 1);
}

// A token is the player's id, a dot and the secret. The secret is in the client's hands from the
// answer to createPlayer, and the store must not hold it in readable form.
TEST_P(ServiceTest, OnlyAHashOfTheSecretIsStored) {
    server::Answer created = service_->createPlayer(caller());
    std::string token = created.body["token"];
    std::string id = created.body["player"];
    // Splits at the first dot, which relies on ids having no dot in them.
    std::string secret = token.substr(token.find('.') + 1);
    EXPECT_EQ(secret.size(), 64u);  // 256 bits
    // Reads the table directly, past the service. SELECT * makes the search cover columns added to
    // players later as well.
    auto rows = stores_.sql()->run("SELECT * FROM players");
    ASSERT_EQ(rows.size(), 1u);
    for (const std::string& column : rows[0]) EXPECT_EQ(column.find(secret), std::string::npos);
    EXPECT_EQ(service_->me(caller(token)).status, 200);
    std::string wrong = secret;
    // Changes one character and is sure to change it: an 'a' becomes 'b', any other becomes 'a'.
    // The wrong secret keeps the right length, so only its content can give it away.
    wrong[10] = wrong[10] == 'a' ? 'b' : 'a';
    // Besides the wrong secret, these are tokens with the secret, the dot or the id missing, and
    // one with an id of 5000 characters. All get the same 401, so the status does not tell which
    // part was wrong.
    for (const std::string& bad : {id + "." + wrong, id, id + ".", "." + secret, std::string(),
                                   std::string(5000, 'x') + "." + secret}) {
        EXPECT_EQ(service_->me(caller(bad)).status, 401) << bad.substr(0, 80);
    }
}

// Two limits run side by side, six calls a minute for an address and three for a player. The
// numbers behind the calls follow both counts.
TEST_P(ServiceTest, RateLimitsHoldAcrossInstancesAndRenewEachMinute) {
    server::ServiceLimits limits;
    limits.addressPerMinute = 6;
    limits.playerPerMinute = 3;
    makeService(limits);
    // A second instance over the same store.
    server::LeaderboardService other(stores_.store(), limits, [this]() { return now_.load(); });
    // Integer division drops the part of a minute already gone, for example 125000 becomes 120000.
    // All calls up to the next change of the clock then fall in one minute.
    now_ = now_ / 60000 * 60000;

    std::string token = newPlayer();                     // address: 1
    EXPECT_EQ(service_->me(caller(token)).status, 200);  // 2, player 1
    EXPECT_EQ(other.me(caller(token)).status, 200);      // 3, player 2
    EXPECT_EQ(service_->me(caller(token)).status, 200);  // 4, player 3
    // Only the fifth call of the address, so it is the player's limit that refuses it. Two calls
    // went to each instance before it besides the creation, so separate counts per instance would
    // have let it through.
    server::Answer limited = other.me(caller(token));    // 5, player 4
    EXPECT_EQ(limited.status, 429) << limited.body.dump();
    EXPECT_EQ(service_->board(caller(), "1", "all", "").status, 200);  // 6
    // This is the seventh only because the refused fifth call was counted for the address too. The
    // refusal comes before anything is written, so there is still one player.
    EXPECT_EQ(other.createPlayer(caller()).status, 429);               // 7
    EXPECT_EQ(rowsIn("players"), 1);
    server::Caller elsewhere{"127.0.0.2", ""};
    EXPECT_EQ(other.createPlayer(elsewhere).status, 201);

    now_ += 60000;
    EXPECT_EQ(service_->me(caller(token)).status, 200);
    service_->tidy();
    EXPECT_EQ(rowsIn("rate_limits"), 2);  // this minute's two buckets
}

}  // namespace
}  // namespace servertest
