// What the boards panel shows of the leaderboard service: per level the best entries and the
// player's own standing, and when they were fetched.
#pragma once

#include <string>
#include <vector>

struct BoardEntry {
    int rank = 0;  // 0: not ranked yet (fewer games than the service's minimum)
    std::string name;
    long score = 0;
    int played = 0;
    int won = 0;
};

struct LevelBoard {
    int level = 0;  // 1..5
    int minimumGames = 0;
    std::vector<BoardEntry> top;
    bool youPlayed = false;  // the player has a standing at this level
    BoardEntry you;
};

struct LeaderboardBoards {
    std::vector<LevelBoard> levels;  // fetched levels, 1 first; empty before any fetch
    long long fetchedAt = 0;         // seconds since 1970 (UTC), 0 for never
    bool stale = false;              // the last fetch failed: these are older boards
    std::string playerName;          // empty while not signed in
};

// "5 Jan 04:18 UTC" of fetchedAt.
std::string boardsTime(long long fetchedAt);
