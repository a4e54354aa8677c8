/*
 * Carries out sharing, sign-in, scores and leaderboards for hosts, by way of the engine's runtime
 * and the overlays. Nearly every leaderboard call first asks leaderboardClient(), which sets up
 * the service on first use and gives null when there is none; sign-in and scores then stay in
 * members of this object. With a service, ranked games are sent as whole records, and its answers
 * come back through callbacks that look the client up again before using it.
 */
#include "services/host_services_bridge.h"

#include <functional>

#include "engine/log.h"
#include "engine/runtime.h"
#include "services/bridge_overlays.h"
#include "services/finished_record.h"
#include "services/internet_config.h"
#include "services/leaderboard_address.h"
#include "services/leaderboard_client.h"
#include "state/game_data.h"

namespace {

// Quoted so that empty texts show in the log line.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

ServicesBridge& ServicesBridge::shared() {
    // One bridge for the whole program, made on the first call.
    static HostServicesBridge bridge;
    return bridge;
}

HostServicesBridge::HostServicesBridge() = default;

HostServicesBridge::~HostServicesBridge() = default;

void HostServicesBridge::useLeaderboardService(const std::string& address) {
    // Set before the address is looked at, so an empty or refused address counts as decided and
    // leaderboardClient() doesn't ask for the configured one again.
    configured_ = true;
    // The background work holds a bare pointer to the client, so it must go before the client
    // does.
    engine::runtime().setBackgroundWork(nullptr);
    client_.reset();
    if (address.empty()) return;
    if (!leaderboardAddress::usable(address)) {
        engine::log(
            "bridge leaderboard address \"%s\" not used: it must be http://HOST:PORT or "
            "https://HOST:PORT; the scores stay on this device",
            address.c_str());
        return;
    }
    client_ = std::make_unique<LeaderboardClient>(makeServiceTransport(address));
    engine::log("bridge leaderboard service at %s", address.c_str());
}

// Null means no service is in use, and callers have to check for it. The first call reads the
// configured address, unless useLeaderboardService() was called before.
LeaderboardClient* HostServicesBridge::leaderboardClient() {
    if (!configured_) useLeaderboardService(leaderboardAddress::configured());
    // Set again on every use: a host that closed dropped it with everything else it ran.
    if (LeaderboardClient* client = client_.get())
        engine::runtime().setBackgroundWork([client](double now) { return client->step(now); });
    return client_.get();
}

void HostServicesBridge::share(const std::string& title, const std::string& link,
                               const std::string& description, const std::string& caption,
                               const std::string& picturePath) {
    engine::log("bridge share(%s, %s, %s, %s, %s)", quoted(title).c_str(), quoted(link).c_str(),
                quoted(description).c_str(), quoted(caption).c_str(), quoted(picturePath).c_str());
    // A link goes before a picture: the picture's path is copied only when there is no link. The
    // clipboard is the way out when the host's own share returns false.
    if (!link.empty()) {
        if (!engine::runtime().share(title, description, link))
            copyToClipboard(link, "Link copied to the clipboard");
    } else if (!picturePath.empty()) {
        copyToClipboard(picturePath, "Screenshot saved, its path copied");
    }
}

void HostServicesBridge::shareLink(const std::string& link) {
    engine::log("bridge shareLink(%s)", quoted(link).c_str());
    if (!link.empty() && !engine::runtime().share("", "", link))
        copyToClipboard(link, "Link copied to the clipboard");
}

void HostServicesBridge::shareImage(const std::string& picturePath) {
    engine::log("bridge shareImage(%s)", quoted(picturePath).c_str());
    if (!picturePath.empty()) copyToClipboard(picturePath, "Screenshot saved, its path copied");
}

void HostServicesBridge::postMessage(const std::string& text, const std::string& link,
                                     const std::string& picturePath) {
    engine::log("bridge postMessage(%s, %s, %s)", quoted(text).c_str(), quoted(link).c_str(),
                quoted(picturePath).c_str());
}

void HostServicesBridge::shareGame(const std::string& pgn) {
    // A game is long: the log gives its size.
    engine::log("bridge shareGame(%zu characters)", pgn.size());
    if (pgn.empty()) return;
    if (!engine::runtime().share("Passant game", pgn, ""))
        copyToClipboard(pgn, "Game copied to the clipboard");
}

bool HostServicesBridge::isSignedIn() {
    // The client's answer counts where there is a service; the local flag is used without one.
    const bool signedIn = leaderboardClient() ? leaderboardClient()->signedIn() : signedIn_;
    engine::log("bridge isSignedIn() -> %s", signedIn ? "true" : "false");
    return signedIn;
}

void HostServicesBridge::signIn() {
    engine::log("bridge signIn()");
    if (LeaderboardClient* client = leaderboardClient()) {
        // Already signed in: no request and no second notice.
        if (client->signedIn()) return;
        // The notice waits for the answer, so it tells what really happened.
        client->signIn([](bool ok) {
            bridgeOverlays::showNotice(ok ? "Signed in to the leaderboards"
                                          : "The leaderboard cannot be reached");
        });
        return;
    }
    if (signedIn_) return;
    signedIn_ = true;
    bridgeOverlays::showNotice("Signed in to the leaderboards");
}

void HostServicesBridge::submitScore(const std::string& leaderboardId, long score) {
    engine::log("bridge submitScore(%s, %ld)", quoted(leaderboardId).c_str(), score);
    auto found = scores_.find(leaderboardId);
    // Keeps the best score per leaderboard: after 900, a 700 changes nothing and a 950 replaces
    // it. The first score is stored whatever its value. This map isn't sent to the service, which
    // gets its games through rankedGameEnded().
    if (found == scores_.end() || found->second < score) scores_[leaderboardId] = score;
}

// Same rule as the overload above, with the arguments the other way round.
void HostServicesBridge::submitScore(int score, const std::string& leaderboardId) {
    engine::log("bridge submitScore(%d, %s)", score, quoted(leaderboardId).c_str());
    auto found = scores_.find(leaderboardId);
    if (found == scores_.end() || found->second < score) scores_[leaderboardId] = score;
}

void HostServicesBridge::showAllLeaderboards() {
    engine::log("bridge showAllLeaderboards()");
    // With a service, its boards are shown and the scores kept here are left out.
    if (leaderboardClient()) return showServiceBoards();
    bridgeOverlays::showLeaderboards(scores_);
}

void HostServicesBridge::showLeaderboard() {
    engine::log("bridge showLeaderboard()");
    if (leaderboardClient()) return showServiceBoards();
    bridgeOverlays::showLeaderboards(scores_);
}

void HostServicesBridge::showServiceBoards() {
    // Not checked for null: both callers come here after leaderboardClient() gave a client.
    LeaderboardClient* client = leaderboardClient();
    // The last boards at once, the fresh ones in their place when they come.
    redrawBoards("Updating...", true);
    client->fetchBoards([this]() {
        // Looked up again instead of captured, since signOut() or a new address may have dropped
        // the client while the request was out.
        LeaderboardClient* now = client_.get();
        if (now == nullptr) return;
        const LeaderboardBoards& boards = now->boards();
        std::string status;
        // Stale comes first: there are older boards to show, and the status says so. Without any
        // levels there is just the failure to report, and after a good fetch the status stays
        // empty.
        if (boards.stale) {
            status = "The leaderboard cannot be reached: these are older boards";
        } else if (boards.levels.empty()) {
            status = "The leaderboard cannot be reached";
        }
        // `open` is false, so a panel the player has closed in the meantime doesn't come back.
        redrawBoards(status, false);
    });
}

void HostServicesBridge::redrawBoards(const std::string& status, bool open) {
    LeaderboardClient* client = client_.get();
    // With `open` false this only redraws a panel that is on the screen; with true it may put up a
    // new one.
    if (client == nullptr || (!open && bridgeOverlays::openBoards() == nullptr)) return;
    // Left empty unless the player is signed in and the host can take text; the panel then has no
    // "Change name" control.
    std::function<void()> changeName;
    if (client->signedIn() && engine::runtime().hasTextInput())
        changeName = [this]() { askForName(); };
    bridgeOverlays::showServiceBoards(client->boards(), status, changeName);
}

void HostServicesBridge::askForName() {
    LeaderboardClient* client = client_.get();
    if (client == nullptr) return;
    engine::runtime().askText(
        "Your name on the leaderboards (3 to 24 letters, digits, spaces, - _ .)",
        client->playerName(), [this](bool given, const std::string& name) {
            LeaderboardClient* now = client_.get();
            // A cancelled question changes nothing, nor does an answer that comes after the client
            // is gone.
            if (!given || now == nullptr) return;
            redrawBoards("Changing the name...", false);
            // The name goes on as typed, without a check against the rule in the prompt; a refusal
            // comes back with its reason, which is shown at the foot of the panel.
            now->rename(name, [this](bool ok, const std::string& why) {
                redrawBoards(ok ? "Name changed" : "Name refused: " + why, false);
            });
        });
}

void HostServicesBridge::startServices() {
    // The call itself does the work: it makes the client if needed and hands its step to the
    // runtime as background work.
    if (leaderboardClient()) engine::log("bridge startServices()");
}

void HostServicesBridge::rankedGameOpened(bool resumed) {
    LeaderboardClient* client = leaderboardClient();
    if (client == nullptr) return;
    engine::log("bridge rankedGameOpened(%s)", resumed ? "resumed" : "new");
    if (resumed) {
        // Its computer moves of before the restart cannot be replayed: not ranked.
        client->gameAbandoned();
    } else {
        // The setup is read from the game data now, so the new game has to be in place there
        // before this call.
        client->gameStarted(GameData::getInstance()->matchRecord().setup);
    }
}

void HostServicesBridge::rankedGameEnded(int winner) {
    LeaderboardClient* client = leaderboardClient();
    if (client == nullptr) return;
    engine::log("bridge rankedGameEnded(%d)", winner);
    // `winner` decides the result only where the replayed moves don't end the game themselves.
    client->gameEnded(finishedRecord(GameData::getInstance()->matchRecord(), winner));
}

void HostServicesBridge::showFullScreenAd() { engine::log("bridge showFullScreenAd()"); }

void HostServicesBridge::setUpIos() { engine::log("bridge setUpIos()"); }

// Clears the local sign-in and scores and drops the client; the next leaderboardClient() call sets
// the service up afresh.
void HostServicesBridge::signOut() {
    signedIn_ = false;
    scores_.clear();
    // Back to the configured address (none in tests unless they set one).
    configured_ = false;
    // Same order as in useLeaderboardService(): first the work that points to the client, then the
    // client.
    engine::runtime().setBackgroundWork(nullptr);
    client_.reset();
}

void HostServicesBridge::copyToClipboard(const std::string& text, const std::string& notice) {
    engine::runtime().setClipboardText(text);
    bridgeOverlays::showNotice(notice);
}
