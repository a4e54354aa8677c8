// Start-up shared by every executable: the application delegate and runApplication().
//   --headless         run without a window (software drawing in memory, silent sound)
//   --script FILE      run the script driver's commands (see engine/script.h)
//   --size WxH         screen size in pixels (default 1080x1920 headless, 540x960 window)
//   --help             every option, then exit
// Unknown options are an error (status 2).
// Other arguments are left to the program: Runtime::arguments().
#pragma once

#include <string>
#include <vector>

namespace engine {

// An option of the program itself, for --help and for telling unknown options apart.
struct ProgramOption {
    std::string name;      // "--scene"
    std::string argument;  // "N", or empty for a switch
    std::string help;      // one line
};

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // What the program asks of the drawing surface.
    virtual SurfaceAttributes surfaceAttributes() const { return SurfaceAttributes(); }
    // At launch: run the first scene. False ends the program with status 1.
    virtual bool onLaunch() = 0;
    virtual void onBackground() {}
    virtual void onForeground() {}
    // The player asked to close the window (signals do not ask): false keeps it open, so that a
    // program can show why closing now would lose something. A program should not refuse for
    // good: the next ask may be the player's answer.
    virtual bool mayClose() { return true; }
    // Before the host closes.
    virtual void onDestroy() {}
    // The screen took a shape for which the view would pick another design height
    // (View::shapeAsksForRefit); a program may lay its screen out again.
    virtual void onShapeChanged() {}
    // The arguments that the host did not take.
    const std::vector<std::string>& arguments() const;
    // The program's own options; any other argument is an error.
    virtual std::vector<ProgramOption> options() const { return {}; }
    // One line for --help.
    virtual std::string description() const { return ""; }
};

struct HostOptions {
    std::string program = "passant";  // the executable's name, for messages
    bool help = false;
    bool headless = false;
    std::string script;
    int width = 0, height = 0;  // 0: the host's default
    std::vector<std::string> rest;
};

// Parses the common options; false (after a message on stderr) when one is malformed.
bool parseHostOptions(int argc, char** argv, HostOptions& options);
// Checks what the host left against the program's options; false with a message when an
// argument is not one of them or lacks its value.
bool checkProgramOptions(const std::vector<std::string>& rest,
                         const std::vector<ProgramOption>& known, std::string& error);
// The --help text: every option of the host and of the program.
std::string helpText(const std::string& program, const ApplicationDelegate& delegate);
// --help, or the program's options checked: the exit status to end with, or -1 to run.
int handleHelpAndOptions(const HostOptions& options, const ApplicationDelegate& delegate);

// Runs the desktop window or the headless host and returns the exit status. SIGHUP and SIGTERM
// end it as closing the window does (onDestroy runs); the status is then 128 + the signal.
int runApplication(int argc, char** argv, ApplicationDelegate& delegate);

// The signal that asked the program to end (SIGHUP or SIGTERM), or 0. The hosts stop their frame
// loop and script at the next frame or line.
int stopSignal();
// Installs the handlers of those signals (runApplication does).
void catchStopSignals();

}  // namespace engine
