/*
 * Shares the store link or a screenshot and reports the AI-mode scores, choosing the bridge call
 * by platform: Android and our own hosts take one form, iOS another. A screenshot share runs in
 * two halves, onCaptureScreen asking for the picture and afterCaptureScreen sharing it once it is
 * there. Scores are computed from the stored match counts at the moment they are sent.
 */
#include "services/internet.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "services/internet_config.h"
#include "services/k_frameworks.h"
#include "services/services_bridge.h"
#include "state/difficulty_names.h"
#include "state/game_data.h"
#include "state/leaderboard_score.h"

namespace {

// Our own hosts stand in for Android and take its calls.
bool androidCalls() { return kFrameworks::isAndroid() || kFrameworks::isPassantHost(); }

}  // namespace

Internet::Internet() = default;

Internet::~Internet() = default;

bool Internet::getInternetStatus() { return internetStatus_; }

// Stores the flag and nothing more; nothing here measures the connection, and it starts as false.
void Internet::setInternetStatus(bool status) { internetStatus_ = status; }

void Internet::shareLinkFacebook() {
    if (androidCalls()) {
        ServicesBridge::shared().share("", internetConfig::kStoreLinkAndroid, "", "", "");
    } else if (kFrameworks::isIos()) {
        ServicesBridge::shared().shareLink(internetConfig::kStoreLinkIos);
    }
}

// Sends whatever path _captureFilename holds, so a capture has to succeed first.
void Internet::shareImageFacebook() {
    if (androidCalls()) {
        ServicesBridge::shared().share("", "", "", "", _captureFilename);
    } else if (kFrameworks::isIos()) {
        ServicesBridge::shared().shareImage(_captureFilename);
    }
}

void Internet::onCaptureScreen() {
    engine::log("##FB %s", "onCaptureScreen");
    // The capture completes frames later; by then only the current instance is safe to reach.
    engine::runtime().captureScreen("screen.jpg", [](bool succeeded, const std::string& path) {
        Internet::getInstance()->afterCaptureScreen(succeeded, path);
    });
}

void Internet::afterCaptureScreen(bool succeeded, const std::string& path) {
    engine::log("##FB afterCaptureScreen: %s", path.c_str());
    // A failed capture shares nothing and leaves the previous path in place.
    if (!succeeded) return;
    _captureFilename = path;
    shareImageFacebook();
}

void Internet::shareTwitter() { ServicesBridge::shared().postMessage("", "", ""); }

void Internet::openUrl(const std::string& url) { engine::runtime().openUrl(url); }

void Internet::rate() {
    if (androidCalls() || kFrameworks::isIos()) openUrl(internetConfig::kRateUrl);
}

void Internet::checkInternetAviable() {}

void Internet::submitScore() {
    for (int level = 1; level <= difficultyNames::kLevels; ++level) {
        // Levels count from 1 and the identifiers from 0: level 1 uses kLeaderboardIds[0].
        submitScoreWithData(internetConfig::kLeaderboardIds[level - 1], level);
    }
}

void Internet::submitScoreAndShowLeaderbroads() {
    ServicesBridge& bridge = ServicesBridge::shared();
    if (androidCalls()) {
        // Without an account this call ends after starting the sign-in: no score is sent and no
        // board opens until it is called again.
        if (!bridge.isSignedIn()) {
            bridge.signIn();
            return;
        }
        submitScore();
        bridge.showAllLeaderboards();
    } else if (kFrameworks::isIos()) {
        bridge.signIn();
        submitScore();
        bridge.showLeaderboard();
    }
}

void submitScoreWithData(const std::string& identifier, const int& level) {
    GameData* gameData = GameData::getInstance();
    const int played = gameData->getTotalMatchsPlayed_AIMode(level);
    if (played <= 0) return;
    const int won = gameData->getTotalMatchsWon_AIMode(level);
    const long score = leaderboardScore(won, played);
    if (androidCalls()) {
        ServicesBridge::shared().submitScore(identifier, score);
    } else if (kFrameworks::isIos()) {
        // The argument order picks the overload: (int, identifier) here, (identifier, long) above.
        ServicesBridge::shared().submitScore(static_cast<int>(score), identifier);
    }
}
