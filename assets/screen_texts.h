// Every fixed text the screens show with the bitmap font; the font must draw each character.
// Numbers, clock texts ("05:00", "--"), square names ("E2xE4") and history numbers ("12.")
// are covered by ASCII, which the font always holds.
#pragma once

namespace assets {

// Across the bottom of every screen while the game cannot be saved (shell/save_notice.h); plain
// ASCII in three lines.
inline constexpr const char* kSaveFailedNotice =
    "The game could not be saved: the disk is full or the\n"
    "game's folder cannot be written. It is kept while the\n"
    "game stays open.";

inline constexpr const char* kScreenTexts[] = {
    // play screen
    "White wins",
    "Black wins",
    "No Win.",
    "Time over. White wins",
    "Time over. Black wins",
    "White win.",
    "Black win.",
    "Stalemate",
    "Threefold repetition",
    "Fifty-move rule",
    "Insufficient material",
    "--",
    "E2xE4",
    "1.",
    "Nxf7+",
    "O-O-O",
    "e8=Q#",
    // the engine's review
    "Analyse",
    "Analysing 60/121",
    "Analysed 60/121",
    "Accuracy: White 87%, Black 62%",
    "Nf6?? blunder. Better: Qe7",
    "Bc4? mistake",
    "a6?! inaccuracy",
    "Find the better move",
    "Find a better move for White",
    "Find a better move for Black",
    "Next mistake",
    "Hint",
    "Back",
    "Try again",
    "Nxe5: thinking...",
    "Well found! Nd5 keeps the chances",
    "Nxe5? The engine answers Qd4. Better: Qe7",
    // setup screen
    "Game Setup",
    "Player color",
    "Time Limit",
    "No",
    "5'",
    "15'",
    "30'",
    "60'",
    "Difficuty",
    "Easy",
    "Normal",
    "Hard",
    "Expert",
    "Master",
    // settings popup
    "Settings",
    "Highlight legal moves",
    "Highlight last move",
    "Show coordinates",
    "Sounds",
    "Themes",
    "Choose promotion piece",
    "Standard notation",
    // continue popup
    "Do you want to continue",
    "your previous game?",
    // leaderboards (services/bridge_overlays.h)
    "Leaderboards",
    "Score",
    "Rank",
    "Name",
    "Played",
    "Change name",
    "Playing as",
    "Not signed in",
    "You: no ranked game yet",
    "No one is ranked yet",
    "Updating...",
    "Updated",
    "Name changed",
    "Name refused:",
    "Signed in to the leaderboards",
    "The leaderboard cannot be reached",
    "The leaderboard cannot be reached: these are older boards",
};

}  // namespace assets
