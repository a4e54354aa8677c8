/*
 * Carries out the leaderboard's calls on a Store and turns each outcome into a status and a JSON
 * body. Apart from health, each call passes admit first, and only then are its arguments read. A
 * ranked game starts in startGame, which saves a session with its terms; submitRecord later queues
 * the record and calls finish, which verifies it and counts the game or drops the job.
 * verifyAbandoned takes up queued records whose lease ran out and sends them through the same
 * finish.
 */
#include "server/service.h"

#include <ctime>

#include "server/decimal.h"
#include "server/names.h"
#include "server/record.h"
#include "server/tokens.h"

namespace server {

namespace {

constexpr int64_t kMinuteMs = 60000;

Answer error(int status, const std::string& message) {
    return Answer{status, {{"error", message}}};
}

// The "error" text stays fixed and the cause goes into "reason", so a client can tell a refused
// record from a malformed request, which gets 400.
Answer refusal(const std::string& reason) {
    return Answer{422, {{"error", "record refused"}, {"reason", reason}}};
}

// "id.secret"; the id alone names the player, the secret proves it.
bool splitToken(const std::string& token, std::string* id, std::string* secret) {
    // Splits at the first dot, and neither half may be empty: ".abc" and "abc." both fail.
    std::size_t dot = token.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == token.size()) return false;
    *id = token.substr(0, dot);
    *secret = token.substr(dot + 1);
    // The halves are already written when the length test fails, so use them only after true. The
    // caps keep overlong text away from the store and the hash.
    return id->size() <= 64 && secret->size() <= 128;
}

// Exactly one digit from kLowestLevel to kHighestLevel: "3" gives 3, while "", "0", "6" and "03"
// fail.
bool parseLevel(const std::string& text, int* level) {
    if (text.size() != 1 || text[0] < '0' + kLowestLevel || text[0] > '0' + kHighestLevel)
        return false;
    *level = text[0] - '0';
    return true;
}

nlohmann::json entryJson(const BoardEntry& entry) {
    nlohmann::json json = {
        {"name", entry.name}, {"score", entry.score}, {"played", entry.played}, {"won", entry.won}};
    // A rank of 0 or less means the player is not ranked, and is sent as null.
    json["rank"] = entry.rank > 0 ? nlohmann::json(entry.rank) : nlohmann::json(nullptr);
    return json;
}

}  // namespace

std::string weekOf(int64_t ms) {
    // Whole days since 1970. Day 7, a Thursday, gives (7 + 3) % 7 = 3, so the Monday is day 4:
    // "1970-01-05".
    int64_t days = ms / 86400000;
    // 1 January 1970 was a Thursday: three days after a Monday.
    int64_t monday = days - (days + 3) % 7;
    std::time_t seconds = static_cast<std::time_t>(monday * 86400);
    std::tm utc{};
    // gmtime_r writes to the caller's struct, where gmtime would use a buffer shared between
    // threads.
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::optional<nlohmann::json> parseBody(const std::string& text, std::size_t maxDepth,
                                        std::string* error) {
    // Remembers that the depth was exceeded, since the parse result alone would not tell that
    // apart from bad syntax.
    bool tooDeep = false;
    nlohmann::json::parser_callback_t depthCheck = [&](int depth, nlohmann::json::parse_event_t,
                                                       nlohmann::json&) {
        if (static_cast<std::size_t>(depth) > maxDepth) tooDeep = true;
        return !tooDeep;
    };
    // With exceptions switched off by the last argument, a syntax error gives a discarded value
    // instead of a throw.
    nlohmann::json json = nlohmann::json::parse(text, depthCheck, false);
    // Must come before the is_discarded test: values the callback refused can also leave the
    // result discarded, and the caller would get the wrong message.
    if (tooDeep) {
        *error = "the body is nested too deeply";
        return std::nullopt;
    }
    if (json.is_discarded()) {
        *error = "the body is not JSON";
        return std::nullopt;
    }
    return json;
}

LeaderboardService::LeaderboardService(Store& store, ServiceLimits limits, Clock clock)
    : store_(store), limits_(limits), clock_(std::move(clock)) {}

// Counts in fixed one-minute windows: a clock of 125000 belongs to window 120000. With perMinute
// at 120, a count of 120 passes and 121 is answered with 429.
std::optional<Answer> LeaderboardService::overLimit(const std::string& bucket, int64_t perMinute) {
    int64_t window = clock_() / kMinuteMs * kMinuteMs;
    if (store_.hit(bucket, window) <= perMinute) return std::nullopt;
    return error(429, "too many requests; try again in a minute");
}

// Callers must look at refusal first; player is set only when needPlayer was asked for and nothing
// was refused.
LeaderboardService::Admitted LeaderboardService::admit(const Caller& caller, bool needPlayer) {
    Admitted admitted;
    // Counted before the token is looked at, so requests with a bad token use up the address's
    // allowance too. The "address:" and "player:" prefixes keep the two kinds of bucket apart.
    admitted.refusal = overLimit("address:" + caller.address, limits_.addressPerMinute);
    if (admitted.refusal || !needPlayer) return admitted;
    std::string id, secret;
    std::optional<PlayerRow> player;
    if (splitToken(caller.token, &id, &secret)) player = store_.player(id);
    // A malformed token, an unknown id and a wrong secret all get the same answer. The store holds
    // only the hash, so the secret sent is hashed before the comparison.
    if (!player || !sameSecret(player->secretHash, sha256Hex(secret))) {
        admitted.refusal = error(401, "a valid player token is needed");
        return admitted;
    }
    // Charged after the secret has matched, so a request that merely names a player's id does not
    // use up that player's allowance.
    admitted.refusal = overLimit("player:" + player->id, limits_.playerPerMinute);
    if (!admitted.refusal) admitted.player = player;
    return admitted;
}

// Skips admit, so health checks are not counted against any limit.
Answer LeaderboardService::health() {
    bool up = store_.healthy();
    return Answer{up ? 200 : 503,
                  {{"status", up ? "ok" : "database unavailable"}, {"database", store_.kind()}}};
}

Answer LeaderboardService::createPlayer(const Caller& caller) {
    Admitted admitted = admit(caller, false);
    if (admitted.refusal) return *admitted.refusal;
    // The hash stays empty until the secret exists, and must be filled in before addPlayer stores
    // the row.
    PlayerRow player{randomHex(16), "", generatedName(randomNumber())};
    std::string secret = randomHex(32);
    player.secretHash = sha256Hex(secret);
    store_.addPlayer(player, clock_());
    // The one answer that carries the secret: the stored row has only its hash, so a lost token
    // cannot be rebuilt from it.
    return Answer{
        201, {{"player", player.id}, {"token", player.id + "." + secret}, {"name", player.name}}};
}

Answer LeaderboardService::me(const Caller& caller) {
    Admitted admitted = admit(caller, true);
    if (admitted.refusal) return *admitted.refusal;
    return Answer{200, {{"player", admitted.player->id}, {"name", admitted.player->name}}};
}

Answer LeaderboardService::rename(const Caller& caller, const std::string& body) {
    Admitted admitted = admit(caller, true);
    if (admitted.refusal) return *admitted.refusal;
    std::string problem;
    std::optional<nlohmann::json> json = parseBody(body, limits_.maxJsonDepth, &problem);
    if (!json) return error(400, problem);
    // Exactly one field, "name"; any extra field is refused instead of ignored.
    if (!json->is_object() || json->size() != 1 || !json->contains("name"))
        return error(400, "the body must be {\"name\": \"...\"}");
    if (!(*json)["name"].is_string()) return error(400, "\"name\" must be a string");
    std::string name = (*json)["name"].get<std::string>();
    // An empty problem means the name is accepted. A wrongly shaped body gets 400, a well-formed
    // but unacceptable name 422.
    problem = nameProblem(name);
    if (!problem.empty()) return Answer{422, {{"error", "name refused"}, {"reason", problem}}};
    store_.renamePlayer(admitted.player->id, name);
    return Answer{200, {{"player", admitted.player->id}, {"name", name}}};
}

Answer LeaderboardService::startGame(const Caller& caller, const std::string& body) {
    Admitted admitted = admit(caller, true);
    if (admitted.refusal) return *admitted.refusal;
    std::string problem;
    std::optional<nlohmann::json> json = parseBody(body, limits_.maxJsonDepth, &problem);
    if (!json) return error(400, problem);
    // The terms are read as a record without moves.
    GameRecord terms;
    nlohmann::json asRecord = *json;
    // A body that is not an object goes on unchanged, and readRecord refuses it.
    if (asRecord.is_object()) {
        for (auto it = asRecord.begin(); it != asRecord.end(); ++it) {
            // These fields are filled in below, so a client that sent them would otherwise have
            // them silently overwritten.
            if (it.key() == "moves" || it.key() == "result" || it.key() == "reason")
                return error(400, "unknown field \"" + it.key() + "\"");
        }
        asRecord["moves"] = nlohmann::json::array();
        // Placeholders that satisfy readRecord; they must stay in its lists of known results and
        // reasons. Only the level, colour and time limit are used afterwards.
        asRecord["result"] = "1/2-1/2";
        asRecord["reason"] = "stalemate";
    }
    if (!readRecord(asRecord, &terms, &problem)) return error(400, problem);
    int64_t now = clock_();
    // The start time and the week come from the same clock reading, so they agree even when the
    // call falls on the turn of a week.
    SessionRow session{randomHex(16),    admitted.player->id,    terms.level,
                       terms.humanWhite, terms.timeLimitMinutes, now,
                       weekOf(now)};
    store_.startSession(session);
    return Answer{201,
                  {{"session", session.id},
                   {"level", session.level},
                   {"startedAt", now},
                   {"humanColor", session.humanWhite ? "white" : "black"},
                   {"timeLimitMinutes", session.timeLimitMinutes}}};
}

Answer LeaderboardService::submitRecord(const Caller& caller, const std::string& sessionId,
                                        const std::string& body) {
    Admitted admitted = admit(caller, true);
    if (admitted.refusal) return *admitted.refusal;
    std::string problem;
    std::optional<nlohmann::json> json = parseBody(body, limits_.maxJsonDepth, &problem);
    if (!json) return error(400, problem);
    GameRecord record;
    if (!readRecord(*json, &record, &problem)) return error(400, problem);
    std::optional<SessionRow> session;
    // An overlong id is not looked up and ends in the same 404 as an unknown one.
    if (sessionId.size() <= 64) session = store_.session(sessionId);
    if (!session) return error(404, "no such game");
    if (session->playerId != admitted.player->id)
        return error(403, "this game belongs to another player");

    int64_t now = clock_();
    // The record is queued before it is verified, so that if this process stops halfway,
    // verifyAbandoned can pick it up once the lease is over, by default 60000 ms from now. What is
    // stored is the record written anew by recordJson, not the body as sent.
    switch (store_.enqueue(session->id, recordJson(record).dump(), now, now + limits_.leaseMs)) {
        case Enqueued::AlreadyCounted:
            return error(409, "this game has been counted already");
        case Enqueued::AlreadyQueued:
            return error(409, "this game is being verified already");
        case Enqueued::Queued:
            break;
    }
    return finish(*session, record);
}

// Called with a job already queued and leased, by submitRecord or verifyAbandoned. The terms come
// from the stored session, so the record is held against what startGame saved and not against its
// own claims.
Answer LeaderboardService::finish(const SessionRow& session, const GameRecord& record) {
    SessionTerms terms{session.level, session.humanWhite, session.timeLimitMinutes,
                       session.startedAtMs};
    Verdict verdict = verifyRecord(record, terms, clock_());
    if (!verdict.accepted) {
        store_.dropJob(session.id);
        return refusal(verdict.reason);
    }
    // Verifying can outlast the lease, and another verifier may then have counted the game; false
    // means this one came second. The clock is read again because time has passed.
    if (!store_.countGame(session, verdict.outcome, clock_()))
        return error(409, "this game has been counted already");
    return Answer{200, {{"counted", true}, {"outcome", outcomeName(verdict.outcome)}}};
}

// True means a job was taken, even if it was then dropped or refused, so a caller can repeat until
// false. Taking a job gives it a new lease.
bool LeaderboardService::verifyAbandoned() {
    int64_t now = clock_();
    std::optional<Job> job = store_.takeAbandonedJob(now, now + limits_.leaseMs);
    if (!job) return false;
    std::optional<SessionRow> session = store_.session(job->sessionId);
    std::string problem;
    std::optional<nlohmann::json> json = parseBody(job->record, limits_.maxJsonDepth, &problem);
    GameRecord record;
    // A job without a session or with an unreadable record cannot be verified later either; left
    // in the queue, it would come up again after each lease.
    if (!session || !json || !readRecord(*json, &record, &problem)) {
        store_.dropJob(job->sessionId);
        return true;
    }
    // Nobody waits for this answer, so it is discarded.
    finish(*session, record);
    return true;
}

// Rounds down as overLimit does, so the window of the current minute is kept.
void LeaderboardService::tidy() { store_.forgetWindowsBefore(clock_() / kMinuteMs * kMinuteMs); }

Answer LeaderboardService::board(const Caller& caller, const std::string& levelText,
                                 const std::string& period, const std::string& limitText) {
    Admitted admitted = admit(caller, false);
    if (admitted.refusal) return *admitted.refusal;
    int level = 0;
    if (!parseLevel(levelText, &level)) return error(404, "no such level");
    if (period != "all" && period != "week")
        return error(400, "\"period\" must be \"all\" or \"week\"");
    int64_t limit = 10;
    // An empty text keeps the default of 10; anything else must be a number in range, and is
    // refused rather than clamped.
    if (!limitText.empty() && !parseDecimal(limitText, 1, limits_.maxBoardEntries, &limit))
        return error(400, "\"limit\" must be 1 to " + std::to_string(limits_.maxBoardEntries));
    // Weekly boards are keyed by their Monday. The answer sends this key as "period", so a client
    // sees which week it got.
    std::string key = period == "all" ? "all" : weekOf(clock_());
    nlohmann::json entries = nlohmann::json::array();
    for (const BoardEntry& entry : store_.board(level, key, limits_.minRankedGames, 0, limit))
        entries.push_back(entryJson(entry));
    return Answer{200,
                  {{"level", level},
                   {"period", key},
                   {"minimumGames", limits_.minRankedGames},
                   {"entries", entries}}};
}

Answer LeaderboardService::around(const Caller& caller, const std::string& levelText,
                                  const std::string& period, const std::string& spanText) {
    Admitted admitted = admit(caller, true);
    if (admitted.refusal) return *admitted.refusal;
    int level = 0;
    if (!parseLevel(levelText, &level)) return error(404, "no such level");
    if (period != "all" && period != "week")
        return error(400, "\"period\" must be \"all\" or \"week\"");
    int64_t span = 5;
    if (!spanText.empty() && !parseDecimal(spanText, 0, limits_.maxBoardEntries / 2, &span))
        return error(400, "\"span\" must be 0 to " + std::to_string(limits_.maxBoardEntries / 2));
    std::string key = period == "all" ? "all" : weekOf(clock_());
    std::optional<BoardEntry> mine =
        store_.standingOf(admitted.player->id, level, key, limits_.minRankedGames);
    nlohmann::json entries = nlohmann::json::array();
    // An unranked player still gets "you", but with no entries around it; without any standing
    // "you" is null.
    if (mine && mine->rank > 0) {
        // Ranks count from 1, offsets from 0. Rank 20 with span 5 starts at offset 14 and asks for
        // 20 - 14 + 5 = 11 entries, ranks 15 to 25. Rank 3 starts at 0 and asks for 8, so the part
        // missing above is not made up below.
        int64_t first = std::max<int64_t>(mine->rank - 1 - span, 0);
        for (const BoardEntry& entry :
             store_.board(level, key, limits_.minRankedGames, first, mine->rank - first + span))
            entries.push_back(entryJson(entry));
    }
    nlohmann::json you = mine ? entryJson(*mine) : nlohmann::json(nullptr);
    return Answer{200,
                  {{"level", level},
                   {"period", key},
                   {"minimumGames", limits_.minRankedGames},
                   {"you", you},
                   {"entries", entries}}};
}

}  // namespace server
