// The player is told when the game could not be saved (a full disk, a data folder that cannot be
// written, the folder held by another copy of the game for too long): a notice across the bottom
// of every screen, from the first save that fails until one succeeds. The values wait in memory.
#pragma once

namespace saveNotice {

// The notice's text, as the screens show it.
extern const char* const kText;

// Listens to the store's saves (the process-wide store as it is now). The notice is the
// runtime's (engine::Runtime::setNotice), named "SAVE_NOTICE".
void install();

}  // namespace saveNotice
