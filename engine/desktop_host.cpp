#include "engine/desktop_host.h"

#include "engine/application.h"
#include "engine/log.h"

namespace engine {

int runDesktopWindow(const HostOptions&, ApplicationDelegate&) {
    log("engine: the desktop window is not built yet; use --headless");
    return 1;
}

}  // namespace engine
