// The services bridge of our own hosts (headless, desktop window, browser). There is no game
// services account and no advertiser: a link is shared through the host's share sheet where it
// has one (the browser's), else copied to the clipboard; the leaderboard is kept
// in memory and shown in an overlay. Every call is written to the log with its arguments.
#pragma once

#include <map>
#include <string>

#include "services/services_bridge.h"

class HostServicesBridge : public ServicesBridge {
  public:
    void share(const std::string& title, const std::string& link, const std::string& description,
               const std::string& caption, const std::string& picturePath) override;
    void shareLink(const std::string& link) override;
    void shareImage(const std::string& picturePath) override;
    void postMessage(const std::string& text, const std::string& link,
                     const std::string& picturePath) override;
    void shareGame(const std::string& pgn) override;

    bool isSignedIn() override;
    void signIn() override;
    void submitScore(const std::string& leaderboardId, long score) override;
    void submitScore(int score, const std::string& leaderboardId) override;
    void showAllLeaderboards() override;
    void showLeaderboard() override;

    void showFullScreenAd() override;
    void setUpIos() override;

    // Forgets the sign-in and the scores (tests start from a fresh bridge with it).
    void signOut();
    // The best score each leaderboard has received, by identifier.
    const std::map<std::string, long>& scores() const { return scores_; }

  private:
    void copyToClipboard(const std::string& text, const std::string& notice);

    bool signedIn_ = false;
    std::map<std::string, long> scores_;
};
