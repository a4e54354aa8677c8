// Opening a web address with the desktop's opener: `xdg-open ADDRESS`, started directly
// (posix_spawnp, the address as one argument), never through a shell.
#pragma once

#include <sys/types.h>

#include <string>

namespace engine {

// Starts the opener; the child's id, or -1 (after one log line) when it cannot start.
pid_t startSystemOpener(const std::string& url);

}  // namespace engine
