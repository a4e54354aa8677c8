// What our hosts' services bridge shows over the running screen: a short notice, and the
// leaderboards of the five levels (the scores kept on this device, or the leaderboard service's
// boards). They are named nodes so that tests can find them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "services/leaderboard_boards.h"

namespace engine {
class Node;
}

namespace bridgeOverlays {

inline constexpr const char* kNoticeName = "bridge_notice";
inline constexpr const char* kLeaderboardsName = "bridge_leaderboards";
inline constexpr float kNoticeSeconds = 2.0f;

// A line near the bottom of the screen, above the buttons and texts there, that fades out after
// a moment.
void showNotice(const std::string& text);
// A panel with each level's best score ("-" for a level that sent none); a tap, its close
// control or Escape closes it.
void showLeaderboards(const std::map<std::string, long>& scores);
// The service's boards: per level the best entries and the player's standing, when they were
// fetched, and `status` at the foot (that they are being fetched, or cannot be). Shown again in
// place when the boards change.
// `changeName`, where given, is what the "Change name" control does (hosts with text input).
void showServiceBoards(const LeaderboardBoards& boards, const std::string& status,
                       std::function<void()> changeName = nullptr);
// The boards panel when it is open, else null.
engine::Node* openBoards();

}  // namespace bridgeOverlays
