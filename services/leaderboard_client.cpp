/*
 * Keeps the player's account, opens a session on the service for a ranked game, delivers the
 * finished game's record and fetches the boards. A game runs from gameStarted, which signs in if
 * needed and asks for a session, to gameEnded, which hands over the record; a record that was
 * stored stays there until the service has taken or refused it. step() drives the rest: it polls
 * the transport, whose answers change the state here, and sends stored records again when they are
 * due. The account and the last boards live in the persistent store and so outlast a run.
 */
#include "services/leaderboard_client.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log.h"
#include "engine/persistent_store.h"
#include "state/difficulty_names.h"
#include "state/pending_records.h"

namespace {

using nlohmann::json;

// The account: "<player>.<secret>", the service's bearer token. Never shown, logged or exported.
constexpr const char* kTokenKey = "LEADERBOARD_TOKEN";
constexpr const char* kNameKey = "LEADERBOARD_NAME";
// The last boards fetched, as the service sent them, with the time they came.
constexpr const char* kBoardsKey = "LEADERBOARD_BOARDS";

constexpr int kTopEntries = 3;
constexpr double kFirstRetrySeconds = 2;
constexpr double kLongestRetrySeconds = 300;
// The pause between looks at the store while nobody is signed in or no record waits.
constexpr double kIdleCheckSeconds = 60;

engine::PersistentStore& store() { return engine::PersistentStore::shared(); }

// Read from the store at each use, so a sign-in or forgetAccount() holds from the next request on.
std::string token() { return store().getString(kTokenKey, ""); }

// Parses without exceptions: an empty, broken or non-object body becomes an empty object, in which
// the lookups below simply find nothing.
json parsed(const std::string& body) {
    json value = json::parse(body, nullptr, false);
    return value.is_object() ? value : json::object();
}

// The type is tested first because get() throws on a mismatch; {"name": 5} gives "" just as a
// missing name does.
std::string text(const json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// Integers only: 12.5, "12" and a missing key all give 0.
long number(const json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<long>() : 0;
}

// Whether the service has decided about a record: counted (now, or already by another copy of
// the game) or refused as invalid. Anything else (no answer, a time-out, too many requests, the
// service's own failure) leaves it waiting.
enum class Verdict { Taken, Refused, Later };

// For example 404 is Refused, while 408, 429 and 500 are Later and the record is tried again.
Verdict verdictOf(int status) {
    if (status == 200 || status == 409) return Verdict::Taken;
    if (status >= 400 && status < 500 && status != 408 && status != 429) return Verdict::Refused;
    return Verdict::Later;
}

// A session goes into a path and a stored slot: letters, digits and - _ . only.
bool plainSession(const std::string& session) {
    // The empty case also catches a reply without a session, for which text() returns "".
    if (session.empty() || session.size() > 100) return false;
    for (char c : session) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    }
    return true;
}

// Missing fields keep harmless defaults; a missing rank becomes 0, which means not ranked yet.
BoardEntry entryOf(const json& value) {
    BoardEntry entry;
    if (!value.is_object()) return entry;
    entry.rank = static_cast<int>(number(value, "rank"));
    entry.name = text(value, "name");
    entry.score = number(value, "score");
    entry.played = static_cast<int>(number(value, "played"));
    entry.won = static_cast<int>(number(value, "won"));
    return entry;
}

// One level from the service's two answers (the best entries, the player's standing).
LevelBoard levelOf(int level, const json& top, const json& around) {
    LevelBoard board;
    board.level = level;
    board.minimumGames = static_cast<int>(number(top, "minimumGames"));
    auto entries = top.find("entries");
    if (entries != top.end() && entries->is_array()) {
        for (const json& e : *entries) {
            // The limit is applied here too, so a longer list from the service or the store is cut
            // to kTopEntries.
            if (static_cast<int>(board.top.size()) == kTopEntries) break;
            board.top.push_back(entryOf(e));
        }
    }
    // Without a "you" object, as in the empty object passed while signed out, youPlayed stays
    // false.
    auto you = around.find("you");
    if (you != around.end() && you->is_object()) {
        board.youPlayed = true;
        board.you = entryOf(*you);
    }
    return board;
}

}  // namespace

// 361080 formats as "05 Jan 04:18 UTC" and comes out as "5 Jan 04:18 UTC"; zero or less, meaning
// never fetched, gives an empty text.
std::string boardsTime(long long fetchedAt) {
    if (fetchedAt <= 0) return "";
    std::time_t when = static_cast<std::time_t>(fetchedAt);
    std::tm parts{};
    gmtime_r(&when, &parts);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%d %b %H:%M UTC", &parts);
    std::string out = buffer;
    if (out[0] == '0') out.erase(0, 1);
    return out;
}

LeaderboardClient::LeaderboardClient(std::unique_ptr<ServiceTransport> transport)
    : transport_(std::move(transport)) {
    // The boards of an earlier run can be shown before the first fetch.
    loadBoards();
}

bool LeaderboardClient::signedIn() const { return !token().empty(); }

std::string LeaderboardClient::playerName() const { return store().getString(kNameKey, ""); }

// With an account, done runs at once, inside this call; otherwise it runs when the answer comes.
// Callers that arrive while a request is out join the waiting list instead of creating a second
// account.
void LeaderboardClient::signIn(std::function<void(bool)> done) {
    if (signedIn()) {
        if (done) done(true);
        return;
    }
    if (done) signInWaiters_.push_back(std::move(done));
    if (signingIn_) return;
    signingIn_ = true;
    transport_->send({"POST", "/v1/players", "", ""}, [this](const ServiceAnswer& answer) {
        // Cleared before the waiters run, so that one of them can start a new sign-in.
        signingIn_ = false;
        const json body = parsed(answer.body);
        const std::string given = text(body, "token");
        // Another copy of the game may have signed in meanwhile: its account stays.
        const bool ok = answer.status == 201 && !given.empty();
        if (ok && !signedIn()) {
            store().setString(kTokenKey, given);
            store().setString(kNameKey, text(body, "name"));
            store().flush();
            engine::log("leaderboard: signed in as %s", playerName().c_str());
        } else if (!ok) {
            engine::log("leaderboard: sign-in failed (status %d)", answer.status);
        }
        // The list is emptied before the calls: a waiter that calls signIn again would otherwise
        // add to the vector being walked.
        std::vector<std::function<void(bool)>> waiters;
        waiters.swap(signInWaiters_);
        // Passes signedIn() rather than ok: an account that arrived by another way counts as
        // success even if this request failed.
        for (auto& waiter : waiters) waiter(signedIn());
    });
}

// The name changes locally only after the service answers 200. On failure done gets a text to
// show: the reply's reason, else its error, else a fixed sentence.
void LeaderboardClient::rename(const std::string& name,
                               std::function<void(bool, const std::string&)> done) {
    if (!signedIn()) {
        if (done) done(false, "not signed in");
        return;
    }
    const std::string body = json{{"name", name}}.dump();
    transport_->send({"PUT", "/v1/me/name", body, token()},
                     [this, name, done](const ServiceAnswer& answer) {
                         const json reply = parsed(answer.body);
                         if (answer.status == 200) {
                             const std::string given = text(reply, "name");
                             // The service's spelling of the name wins over the one asked for.
                             store().setString(kNameKey, given.empty() ? name : given);
                             store().flush();
                             boards_.playerName = playerName();
                             if (done) done(true, "");
                         } else if (done) {
                             std::string why = text(reply, "reason");
                             if (why.empty()) why = text(reply, "error");
                             if (why.empty()) why = "the leaderboard cannot be reached";
                             done(false, why);
                         }
                     });
}

// Drops the previous game first, even when the new one is not ranked, so that no session of the
// old game can receive the new game's record.
void LeaderboardClient::gameStarted(const MatchSetup& setup) {
    gameAbandoned();
    // The service's clocks have no increment: such a game is not ranked.
    if (setup.level < 1 || setup.level > difficultyNames::kLevels || setup.incrementMs != 0) return;
    // State, setup and request number are set before signIn, because its callback runs at once
    // when there is an account.
    session_ = Session::Opening;
    sessionSetup_ = setup;
    // Identifies this game in the callbacks. An answer that carries an older number belongs to a
    // game since replaced or abandoned and is ignored.
    const int request = ++sessionRequest_;
    signIn([this, request](bool ok) {
        if (request != sessionRequest_ || session_ != Session::Opening) return;
        if (!ok) {
            session_ = Session::None;
            engine::log("leaderboard: the game is not ranked (no account)");
            return;
        }
        openSession();
    });
}

// signedInAnew marks the second try after a 401. It limits the renewal to one, so a service that
// keeps answering 401 cannot cause an endless chain of new accounts.
void LeaderboardClient::openSession(bool signedInAnew) {
    const json body = {{"level", sessionSetup_.level},
                       {"humanColor", sessionSetup_.humanWhite ? "white" : "black"},
                       {"timeLimitMinutes", sessionSetup_.timeLimitMinutes}};
    const int request = sessionRequest_;
    transport_->send({"POST", "/v1/games", body.dump(), token()}, [this, request, signedInAnew](
                                                                      const ServiceAnswer& answer) {
        if (request != sessionRequest_) return;
        if (answer.status == 401 && !signedInAnew) {
            // The service does not know the account (its data went, or another service
            // took the address): a new one, once.
            engine::log("leaderboard: the service does not know this account; a new one");
            // The old token has to go first: signIn would otherwise find it and report success
            // without asking for a new account.
            forgetAccount();
            // The session stays Opening meanwhile, so a game that ends during the renewal is still
            // held for sending.
            signIn([this, request](bool ok) {
                if (request != sessionRequest_) return;
                if (ok) return openSession(true);
                session_ = Session::None;
                endedBeforeOpen_ = false;
            });
            return;
        }
        const std::string session = text(parsed(answer.body), "session");
        if (answer.status != 201 || !plainSession(session)) {
            session_ = Session::None;
            // A record held back for this session has nowhere to go and is given up with it.
            endedBeforeOpen_ = false;
            engine::log("leaderboard: the game is not ranked (status %d)", answer.status);
            return;
        }
        session_ = Session::Open;
        sessionId_ = session;
        // The game was over before the session opened; its record can go now that sessionId_ is
        // known.
        if (endedBeforeOpen_) {
            endedBeforeOpen_ = false;
            storeAndSend(endedRecord_);
        }
    });
}

void LeaderboardClient::forgetAccount() {
    store().setString(kTokenKey, "");
    store().setString(kNameKey, "");
    store().flush();
    boards_.playerName.clear();
}

// Raising the number makes answers still on their way count as outdated. Records already stored
// are not touched and are still delivered.
void LeaderboardClient::gameAbandoned() {
    ++sessionRequest_;
    session_ = Session::None;
    sessionId_.clear();
    endedBeforeOpen_ = false;
}

// Takes the record only if the game is over and its level, colour and time limit match those
// announced to gameStarted. While the session is still opening the record is held; with no session
// it is ignored.
void LeaderboardClient::gameEnded(const MatchRecord& record) {
    const MatchSetup& setup = record.setup;
    const bool sameGame = setup.level == sessionSetup_.level &&
                          setup.humanWhite == sessionSetup_.humanWhite &&
                          setup.timeLimitMinutes == sessionSetup_.timeLimitMinutes;
    if (!sameGame || !record.result.over) return;
    if (session_ == Session::Opening) {
        endedBeforeOpen_ = true;
        endedRecord_ = record;
    } else if (session_ == Session::Open) {
        storeAndSend(record);
    }
}

void LeaderboardClient::storeAndSend(const MatchRecord& record) {
    // Copies the session id, which is cleared below.
    const PendingRecord pending{sessionId_, recordJson(record)};
    // Kept before it is sent: a crash or a lost answer cannot lose it.
    if (!pendingRecords::keep(pending))
        engine::log("leaderboard: no room to keep the record of session %s",
                    pending.session.c_str());
    // The session is used up: a second gameEnded for the same game finds none and sends nothing.
    session_ = Session::None;
    sessionId_.clear();
    waiting_ = true;
    sendRecord(pending.session, pending.json);
}

// sending_ holds the sessions whose record is out, so a record is not sent twice at the same time,
// whether from storeAndSend or from sendDue.
void LeaderboardClient::sendRecord(const std::string& session, const std::string& json) {
    if (!sending_.insert(session).second) return;
    transport_->send({"POST", "/v1/games/" + session + "/record", json, token()},
                     [this, session](const ServiceAnswer& answer) {
                         // Taken off the list whatever the answer, or the record could not be
                         // tried again.
                         sending_.erase(session);
                         recordAnswered(session, answer);
                     });
}

void LeaderboardClient::recordAnswered(const std::string& session, const ServiceAnswer& answer) {
    switch (verdictOf(answer.status)) {
        case Verdict::Taken:
            pendingRecords::drop(session);
            failures_ = 0;
            // Makes the next look due at once: a service that has just answered can take the other
            // waiting records without a further pause.
            nextAttempt_ = now_;
            if (answer.status == 200) {
                engine::log("leaderboard: game counted (%s)",
                            text(parsed(answer.body), "outcome").c_str());
            }
            return;
        case Verdict::Refused: {
            pendingRecords::drop(session);
            const json body = parsed(answer.body);
            std::string why = text(body, "error");
            const std::string reason = text(body, "reason");
            if (!reason.empty()) why += (why.empty() ? "" : ": ") + reason;
            engine::log("leaderboard: record dropped, the service refused it (%d%s%s)",
                        answer.status, why.empty() ? "" : " ", why.c_str());
            return;
        }
        case Verdict::Later:
            ++failures_;
            // The record stays in the store; sendDue picks it up when this time has come.
            nextAttempt_ = now_ + retryDelay(failures_);
            return;
    }
}

// Doubles from 2 seconds: 1 failure gives 2, 2 give 4, 8 give 256, and 9 would give 512 but are
// held to 300. The loop stops once the limit is passed, so a large count cannot overflow.
double LeaderboardClient::retryDelay(int failures) {
    double delay = kFirstRetrySeconds;
    for (int i = 1; i < failures && delay < kLongestRetrySeconds; ++i) delay *= 2;
    return std::min(delay, kLongestRetrySeconds);
}

void LeaderboardClient::retryNow() { nextAttempt_ = now_; }

// Sends the stored records, those of earlier runs included. Without an account there is no token
// to send them with, so they wait for a later look.
void LeaderboardClient::sendDue() {
    if (!signedIn()) {
        nextAttempt_ = now_ + kIdleCheckSeconds;
        return;
    }
    // Read afresh: another copy of the game may have sent some or added its own.
    const std::vector<PendingRecord> records = pendingRecords::all();
    waiting_ = !records.empty();
    for (const PendingRecord& record : records) sendRecord(record.session, record.json);
    // Until an answer sets it again; with nothing waiting, a look now and then.
    nextAttempt_ = now_ + (waiting_ ? retryDelay(std::max(failures_, 1)) : kIdleCheckSeconds);
}

// Returns the seconds until the next call is useful: 0.1 while a request is out, else the time to
// the next attempt. At 100 with the next attempt at 160 it returns 60.
double LeaderboardClient::step(double now) {
    // Set before polling, since the answers handled in poll() compute their retry times from now_.
    now_ = now;
    if (transport_->networkReturned()) retryNow();
    const bool out = transport_->poll();
    // Comes after the poll, so an answer that has just arrived can already have freed sending_ or
    // moved nextAttempt_. A new round waits until no record is out.
    if (sending_.empty() && now_ >= nextAttempt_) sendDue();
    if (out || !sending_.empty()) return 0.1;
    return std::max(0.1, nextAttempt_ - now_);
}

// Collects the levels in a separate object and replaces boards_ only when the last one has come,
// so the panel never shows a half-fetched set. The shared pointer keeps that object alive from one
// answer to the next.
void LeaderboardClient::fetchBoards(std::function<void()> done) {
    auto fetched = std::make_shared<LeaderboardBoards>();
    fetched->playerName = playerName();
    fetchLevel(1, fetched, std::move(done));
}

// Fetches one level and, from its answer, starts the next. A level takes one request, or two with
// an account: the best entries, then the player's own standing.
void LeaderboardClient::fetchLevel(int level, std::shared_ptr<LeaderboardBoards> fetched,
                                   std::function<void()> done) {
    const std::string path = "/v1/boards/" + std::to_string(level);
    transport_->send({"GET", path + "?limit=" + std::to_string(kTopEntries), "", ""},
                     [this, level, path, fetched, done](const ServiceAnswer& top) {
                         auto failed = [this, done]() {
                             // The older boards stay and are marked stale; with none to show there
                             // is nothing to mark.
                             boards_.stale = !boards_.levels.empty();
                             boards_.playerName = playerName();
                             if (done) done();
                         };
                         // One failed level ends the whole fetch, and the levels collected so far
                         // are dropped.
                         if (top.status != 200) return failed();
                         const json topBody = parsed(top.body);
                         auto finish = [this, level, fetched, done, topBody](const json& around) {
                             fetched->levels.push_back(levelOf(level, topBody, around));
                             if (level < difficultyNames::kLevels) {
                                 fetchLevel(level + 1, fetched, done);
                                 return;
                             }
                             fetched->fetchedAt = static_cast<long long>(std::time(nullptr));
                             // Also clears stale, which is false in the newly fetched object.
                             boards_ = *fetched;
                             saveBoards();
                             if (done) done();
                         };
                         // Signed out, there is no standing to ask for; an empty object stands for
                         // it.
                         if (!signedIn()) return finish(json::object());
                         transport_->send({"GET", path + "/around-me?span=0", "", token()},
                                          [finish, failed](const ServiceAnswer& around) {
                                              if (around.status != 200) return failed();
                                              finish(parsed(around.body));
                                          });
                     });
}

// Writes the shape that levelOf reads from the service, "top" with its entries and "around" with
// "you", so loadBoards can use the same function.
void LeaderboardClient::saveBoards() const {
    json levels = json::array();
    for (const LevelBoard& board : boards_.levels) {
        json top = json::array();
        for (const BoardEntry& e : board.top)
            top.push_back({{"rank", e.rank},
                           {"name", e.name},
                           {"score", e.score},
                           {"played", e.played},
                           {"won", e.won}});
        json entry = {
            {"level", board.level}, {"minimumGames", board.minimumGames}, {"entries", top}};
        json around = json::object();
        // Left out when the player has no standing, which levelOf reads back as youPlayed false.
        if (board.youPlayed)
            around["you"] = {{"rank", board.you.rank},
                             {"name", board.you.name},
                             {"score", board.you.score},
                             {"played", board.you.played},
                             {"won", board.you.won}};
        levels.push_back({{"top", entry}, {"around", around}});
    }
    store().setString(kBoardsKey,
                      json{{"fetchedAt", boards_.fetchedAt}, {"levels", levels}}.dump());
    store().flush();
}

// Rebuilds the boards from the store. Missing or damaged data leaves them empty, and a level that
// cannot be used is skipped without losing the others.
void LeaderboardClient::loadBoards() {
    boards_ = LeaderboardBoards{};
    boards_.playerName = playerName();
    const json saved = parsed(store().getString(kBoardsKey, ""));
    auto levels = saved.find("levels");
    if (levels == saved.end() || !levels->is_array()) return;
    for (const json& level : *levels) {
        // value() throws on anything but an object, hence the test before it.
        if (!level.is_object()) continue;
        const json top = level.value("top", json::object());
        const json around = level.value("around", json::object());
        if (!top.is_object() || !around.is_object()) continue;
        // The :: is needed because the new variable hides the function of the same name.
        const int number = static_cast<int>(::number(top, "level"));
        if (number < 1 || number > difficultyNames::kLevels) continue;
        boards_.levels.push_back(levelOf(number, top, around));
    }
    auto when = saved.find("fetchedAt");
    // Read as long long and not through number(), whose long has only 32 bits on some platforms.
    if (when != saved.end() && when->is_number_integer())
        boards_.fetchedAt = when->get<long long>();
    // What the store holds is older than this run: shown as such until a fetch succeeds.
    boards_.stale = !boards_.levels.empty();
}
