// The addresses and identifiers that sharing, rating and the leaderboards use, in one place.
#pragma once

namespace internetConfig {

inline constexpr const char* kStoreLinkAndroid =
    "https://play.google.com/store/apps/details?id=org.passant.chess";
inline constexpr const char* kStoreLinkIos =
    "https://apps.apple.com/app/passant-chess/id6740000000";
inline constexpr const char* kRateUrl =
    "https://play.google.com/store/apps/details?id=org.passant.chess";
inline constexpr const char* kMoreGamesUrl =
    "https://play.google.com/store/apps/developer?id=Passant+Games";

// One leaderboard per difficulty, in the order level 1 to 5.
inline constexpr const char* kLeaderboardIds[5] = {
    "passant_leaderboard_easy",   "passant_leaderboard_normal", "passant_leaderboard_hard",
    "passant_leaderboard_expert", "passant_leaderboard_master",
};

}  // namespace internetConfig
