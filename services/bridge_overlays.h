// What our hosts' services bridge shows over the running screen: a short notice, and the
// leaderboards of the three levels. Both are named nodes so that tests can find them.
#pragma once

#include <map>
#include <string>

namespace bridgeOverlays {

inline constexpr const char* kNoticeName = "bridge_notice";
inline constexpr const char* kLeaderboardsName = "bridge_leaderboards";
inline constexpr float kNoticeSeconds = 2.0f;

// A line near the bottom of the screen, above the buttons and texts there, that fades out after
// a moment.
void showNotice(const std::string& text);
// A panel with each level's best score ("-" for a level that sent none); a tap closes it.
void showLeaderboards(const std::map<std::string, long>& scores);

}  // namespace bridgeOverlays
