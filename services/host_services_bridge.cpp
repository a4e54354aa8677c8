/*
 * Serves bridge requests within the program itself, logging them as they come. Links and games are
 * offered to the runtime's share call first and go to the clipboard with a notice when that
 * returns false; picture paths go straight to the clipboard. Sign-in is a plain flag and the
 * scores are a map, both held by the single bridge object that shared() returns. The two
 * submitScore overloads fill that map, and both leaderboard calls draw it in the same overlay.
 */
#include "services/host_services_bridge.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "services/bridge_overlays.h"
#include "services/internet_config.h"

namespace {

// Quoted so that empty texts show in the log line.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

ServicesBridge& ServicesBridge::shared() {
    // Built on the first call and kept until the program ends, so the sign-in and the scores
    // survive changes of screen.
    static HostServicesBridge bridge;
    return bridge;
}

void HostServicesBridge::share(const std::string& title, const std::string& link,
                               const std::string& description, const std::string& caption,
                               const std::string& picturePath) {
    engine::log("bridge share(%s, %s, %s, %s, %s)", quoted(title).c_str(), quoted(link).c_str(),
                quoted(description).c_str(), quoted(caption).c_str(), quoted(picturePath).c_str());
    // A link takes precedence: when a picture path comes with it, the path is only logged. The
    // caption is only logged in either case, and with both link and path empty nothing is shared
    // and no notice appears.
    if (!link.empty()) {
        if (!engine::runtime().share(title, description, link))
            copyToClipboard(link, "Link copied to the clipboard");
    } else if (!picturePath.empty()) {
        copyToClipboard(picturePath, "Screenshot saved, its path copied");
    }
}

void HostServicesBridge::shareLink(const std::string& link) {
    engine::log("bridge shareLink(%s)", quoted(link).c_str());
    // The empty test comes first, so an empty link reaches neither the share call nor the
    // clipboard.
    if (!link.empty() && !engine::runtime().share("", "", link))
        copyToClipboard(link, "Link copied to the clipboard");
}

void HostServicesBridge::shareImage(const std::string& picturePath) {
    engine::log("bridge shareImage(%s)", quoted(picturePath).c_str());
    // What is copied is the path as text, not the picture.
    if (!picturePath.empty()) copyToClipboard(picturePath, "Screenshot saved, its path copied");
}

void HostServicesBridge::postMessage(const std::string& text, const std::string& link,
                                     const std::string& picturePath) {
    // Logging is all that happens to a message on these hosts.
    engine::log("bridge postMessage(%s, %s, %s)", quoted(text).c_str(), quoted(link).c_str(),
                quoted(picturePath).c_str());
}

void HostServicesBridge::shareGame(const std::string& pgn) {
    // A game is long: the log gives its size.
    engine::log("bridge shareGame(%zu characters)", pgn.size());
    if (pgn.empty()) return;
    // The game text travels in the description argument, with the link left empty.
    if (!engine::runtime().share("Passant game", pgn, ""))
        copyToClipboard(pgn, "Game copied to the clipboard");
}

bool HostServicesBridge::isSignedIn() {
    engine::log("bridge isSignedIn() -> %s", signedIn_ ? "true" : "false");
    return signedIn_;
}

void HostServicesBridge::signIn() {
    engine::log("bridge signIn()");
    // A repeated sign-in stops here, so the notice appears once per sign-in.
    if (signedIn_) return;
    signedIn_ = true;
    bridgeOverlays::showNotice("Signed in to the leaderboards");
}

void HostServicesBridge::submitScore(const std::string& leaderboardId, long score) {
    engine::log("bridge submitScore(%s, %ld)", quoted(leaderboardId).c_str(), score);
    auto found = scores_.find(leaderboardId);
    // Only a better score is kept: with 6000 stored, 5000 changes nothing and 7000 replaces it.
    // The first score for an identifier is taken whatever its value.
    if (found == scores_.end() || found->second < score) scores_[leaderboardId] = score;
}

void HostServicesBridge::submitScore(int score, const std::string& leaderboardId) {
    engine::log("bridge submitScore(%d, %s)", score, quoted(leaderboardId).c_str());
    auto found = scores_.find(leaderboardId);
    // The same rule on the same map as the other overload, with the int widened to long; a change
    // to one has to be made in both.
    if (found == scores_.end() || found->second < score) scores_[leaderboardId] = score;
}

void HostServicesBridge::showAllLeaderboards() {
    engine::log("bridge showAllLeaderboards()");
    // The sign-in flag is not tested here; callers that want a sign-in first have to ask
    // isSignedIn themselves.
    bridgeOverlays::showLeaderboards(scores_);
}

void HostServicesBridge::showLeaderboard() {
    engine::log("bridge showLeaderboard()");
    bridgeOverlays::showLeaderboards(scores_);
}

void HostServicesBridge::showFullScreenAd() { engine::log("bridge showFullScreenAd()"); }

void HostServicesBridge::setUpIos() { engine::log("bridge setUpIos()"); }

void HostServicesBridge::signOut() {
    signedIn_ = false;
    // With the old bests gone, the next score for each identifier is accepted however low it is.
    scores_.clear();
}

void HostServicesBridge::copyToClipboard(const std::string& text, const std::string& notice) {
    // The copy does not depend on the notice: it is made even when no scene is running to show
    // one.
    engine::runtime().setClipboardText(text);
    bridgeOverlays::showNotice(notice);
}
