// The game as a client of the leaderboard service: the player's account (kept in the store),
// a ranked session for each game against the computer, the finished records sent and, until
// the service takes them, kept in the store and sent again with a growing pause (on every start
// and while the game runs), and the boards fetched for the panel. Runs on the frame loop; the
// transport does the waiting.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "services/leaderboard_boards.h"
#include "services/service_transport.h"
#include "state/match.h"

class LeaderboardClient {
  public:
    explicit LeaderboardClient(std::unique_ptr<ServiceTransport> transport);

    // The player holds an account of the service.
    bool signedIn() const;
    // Creates an account (once); done(true) when the player holds one.
    void signIn(std::function<void(bool)> done);
    std::string playerName() const;
    // done(ok, why): the service's reason for a refused name, or that it could not be reached.
    void rename(const std::string& name, std::function<void(bool, const std::string&)> done);

    // A new game against the computer: opens a ranked session (signing in first if need be).
    void gameStarted(const MatchSetup& setup);
    // A game left unfinished (a new game, a game resumed from the store): its session is
    // abandoned.
    void gameAbandoned();
    // The service opened a ranked session for the game in play.
    bool rankedSessionOpen() const { return session_ == Session::Open; }
    // The finished game of the open session: its record is stored, then sent.
    void gameEnded(const MatchRecord& record);

    // Fetches every level's boards; done() once they came, or once the fetch failed (the boards
    // are then the last ones, marked stale).
    void fetchBoards(std::function<void()> done);
    const LeaderboardBoards& boards() const { return boards_; }

    // Sends the waiting records now, whatever the pause (the network came back).
    void retryNow();
    // The frame loop's call: answers, and records due to be sent again. Returns the seconds
    // until it wants to be called again, or -1 when it waits for nothing.
    double step(double now);

    // Pause before the next attempt after `failures` failed ones in a row.
    static double retryDelay(int failures);

  private:
    enum class Session { None, Opening, Open };

    void openSession(bool signedInAnew = false);
    void forgetAccount();
    void storeAndSend(const MatchRecord& record);
    void sendDue();
    void sendRecord(const std::string& session, const std::string& json);
    void recordAnswered(const std::string& session, const ServiceAnswer& answer);
    void fetchLevel(int level, std::shared_ptr<LeaderboardBoards> fetched,
                    std::function<void()> done);
    void saveBoards() const;
    void loadBoards();

    std::unique_ptr<ServiceTransport> transport_;
    double now_ = 0;

    Session session_ = Session::None;
    std::string sessionId_;
    MatchSetup sessionSetup_;
    bool endedBeforeOpen_ = false;
    MatchRecord endedRecord_;
    int sessionRequest_ = 0;  // tells a late answer for an abandoned game from the current one

    std::set<std::string> sending_;
    int failures_ = 0;
    bool waiting_ = false;  // records were waiting at the last look
    double nextAttempt_ = 0;
    bool signingIn_ = false;
    std::vector<std::function<void(bool)>> signInWaiters_;

    LeaderboardBoards boards_;
};
