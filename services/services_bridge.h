// The services bridge to the host platform: sharing, game-services sign-in and leaderboards,
// the full-screen advertisement. The game hands requests to it and hears nothing back except
// whether the player is signed in; the bridge reports its own failures.
#pragma once

#include <string>

class ServicesBridge {
  public:
    // The bridge of the platform the program runs on.
    static ServicesBridge& shared();

    virtual ~ServicesBridge() = default;

    // Android: five texts, the second a link, the fifth a picture path; empty texts are unused.
    virtual void share(const std::string& title, const std::string& link,
                       const std::string& description, const std::string& caption,
                       const std::string& picturePath) = 0;
    // iOS.
    virtual void shareLink(const std::string& link) = 0;
    virtual void shareImage(const std::string& picturePath) = 0;
    virtual void postMessage(const std::string& text, const std::string& link,
                             const std::string& picturePath) = 0;
    // A game as PGN, to take elsewhere: the share sheet where there is one, else the clipboard.
    virtual void shareGame(const std::string& pgn) = 0;

    virtual bool isSignedIn() = 0;
    virtual void signIn() = 0;
    // Android order of arguments.
    virtual void submitScore(const std::string& leaderboardId, long score) = 0;
    // iOS order of arguments.
    virtual void submitScore(int score, const std::string& leaderboardId) = 0;
    // Android: every leaderboard of the game; iOS: the leaderboard screen.
    virtual void showAllLeaderboards() = 0;
    virtual void showLeaderboard() = 0;

    // The leaderboard service of our own, where one is configured (nothing otherwise): the
    // program started (waiting records go out), a game against the computer opened (a new one,
    // or one resumed from the store, which is not ranked), a game ended (TEAM_1, TEAM_2 or -1).
    virtual void startServices() {}
    virtual void rankedGameOpened(bool resumed) { (void)resumed; }
    virtual void rankedGameEnded(int winner) { (void)winner; }

    virtual void showFullScreenAd() = 0;
    virtual void setUpIos() = 0;
};
