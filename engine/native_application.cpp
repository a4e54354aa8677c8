// runApplication of the native hosts: the desktop window, or headless with --headless.
#include "engine/application.h"
#include "engine/desktop_host.h"
#include "engine/headless_host.h"
#include "engine/runtime.h"
#include "engine/script.h"

namespace engine {

namespace {
// Returns 1 when the launch is refused, the script's status when there is a script, and 0 after a
// single frame otherwise. onDestroy runs on each of these paths while the host still exists.
int runHeadless(const HostOptions& options, ApplicationDelegate& delegate) {
    HeadlessHost host(options.width ? options.width : 1080, options.height ? options.height : 1920);
    runtime().arguments() = options.rest;
    host.setDelegate(&delegate);
    if (!delegate.onLaunch()) {
        delegate.onDestroy();
        return 1;
    }
    int status = 0;
    if (!options.script.empty())
        status = runScriptFile(options.script, host);
    else
        host.advanceFrames(1);
    delegate.onDestroy();
    return status;
}
}  // namespace

int runApplication(int argc, char** argv, ApplicationDelegate& delegate) {
    HostOptions options;
    if (!parseHostOptions(argc, argv, options)) return 2;
    // A negative status means that nothing was settled yet and the program should go on to run.
    int status = handleHelpAndOptions(options, delegate);
    if (status >= 0) return status;
    catchStopSignals();
    status =
        options.headless ? runHeadless(options, delegate) : runDesktopWindow(options, delegate);
    // A stop signal overrides the run's own status, in the shell's convention: signal 15 gives
    // 143.
    return stopSignal() ? 128 + stopSignal() : status;
}

}  // namespace engine
