/*
 * Starts the desktop's opener as a child process found through the PATH and returns its id at
 * once, without waiting for it to finish.
 */
#include "engine/system_opener.h"

#include <spawn.h>

#include <cstring>

#include "engine/log.h"

extern char** environ;

namespace engine {

pid_t startSystemOpener(const std::string& url) {
    pid_t pid = 0;
    // argv takes pointers to writable characters, so the address is copied.
    std::string copy = url;
    char program[] = "xdg-open";
    char* argv[] = {program, copy.data(), nullptr};
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log("engine: cannot open %s: xdg-open did not start (%s)", url.c_str(), std::strerror(rc));
        return -1;
    }
    return pid;
}

}  // namespace engine
