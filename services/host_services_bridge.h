// The services bridge of our own hosts (headless, desktop window, browser). There is no game
// services account and no advertiser: a link is shared through the host's share sheet where it
// has one (the browser's), else copied to the clipboard; the leaderboard is kept
// in memory and shown in an overlay. Every call is written to the log with its arguments.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "services/services_bridge.h"

class LeaderboardClient;

class HostServicesBridge : public ServicesBridge {
  public:
    HostServicesBridge();
    ~HostServicesBridge() override;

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

    void startServices() override;
    void rankedGameOpened(bool resumed) override;
    void rankedGameEnded(int winner) override;

    void showFullScreenAd() override;
    void setUpIos() override;

    // Talks to the leaderboard service at `address` from now on; empty: the local leaderboard.
    // The configured address is used until this is called.
    void useLeaderboardService(const std::string& address);
    // Null while no address is configured.
    LeaderboardClient* leaderboardClient();

    // Forgets the sign-in and the scores (tests start from a fresh bridge with it).
    void signOut();
    // The best score each leaderboard has received, by identifier.
    const std::map<std::string, long>& scores() const { return scores_; }

  private:
    void copyToClipboard(const std::string& text, const std::string& notice);

    void showServiceBoards();
    // The boards panel again with `status` at its foot; `open` shows it even when closed.
    void redrawBoards(const std::string& status, bool open);
    void askForName();

    bool signedIn_ = false;
    std::map<std::string, long> scores_;
    bool configured_ = false;
    std::unique_ptr<LeaderboardClient> client_;
};
