// The on/off settings, one row each, in the order the settings popup shows them: caption, store
// key, default and who keeps the value. A new toggle is a new row (and its name in Toggle); the
// screen that follows it hands the popup a hook for it.
#pragma once

namespace settingsToggles {

enum Toggle : int {
    kLegalMoves,
    kLastMove,
    kCoordinates,
    kSound,
    kChoosePromotion,
    kStandardNotation,
    kCount
};

// GameData reads and stores its rows with the other settings; the audio service keeps the sound.
enum class Keeper { GameData, Audio };

struct Row {
    Toggle toggle;
    const char* caption;
    const char* storeKey;
    bool defaultOn;
    Keeper keeper;
};

inline constexpr Row kRows[] = {
    {kLegalMoves, "Highlight legal moves", "KEY_HIGHLIGHT_LEGAL_MOVES", true, Keeper::GameData},
    {kLastMove, "Highlight last move", "KEY_HIGHLIGHT_LAST_MOVE", true, Keeper::GameData},
    {kCoordinates, "Show coordinates", "KEY_COORDINATES", true, Keeper::GameData},
    {kSound, "Sounds", "___KEY_AUDIO", true, Keeper::Audio},
    // A person's pawn on the last row asks which piece it becomes (else it becomes a queen).
    {kChoosePromotion, "Choose promotion piece", "KEY_CHOOSE_PROMOTION", false, Keeper::GameData},
    // The history in standard algebraic notation ("Nxf7+") instead of "G5xF7".
    {kStandardNotation, "Standard notation", "KEY_STANDARD_NOTATION", false, Keeper::GameData},
};

constexpr bool rowsInToggleOrder() {
    int row = 0;
    for (const Row& r : kRows) {
        if (r.toggle != row++) return false;
    }
    return row == kCount;
}
static_assert(rowsInToggleOrder(), "one row per toggle, in the order of Toggle");

inline constexpr const Row& rowOf(Toggle toggle) { return kRows[toggle]; }

}  // namespace settingsToggles
