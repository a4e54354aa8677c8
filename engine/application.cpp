/*
 * Reads the command line, prints the help and records stop signals for the hosts. parseHostOptions
 * takes the shared options and leaves everything else in rest; handleHelpAndOptions then prints
 * the help or checks rest against the delegate's options, so it must run after the parsing. The
 * signal handler only stores a number, which stopSignal() reports to whoever polls it.
 */
#include "engine/application.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/runtime.h"

namespace engine {

const std::vector<std::string>& ApplicationDelegate::arguments() const {
    return runtime().arguments();
}

namespace {
// A type that the language lets a signal handler write; volatile makes each poll read it again.
volatile std::sig_atomic_t stopSignalSeen = 0;

void onStopSignal(int signal) { stopSignalSeen = signal; }
}  // namespace

// Stays 0 until a signal arrives; a second signal replaces the first.
int stopSignal() { return stopSignalSeen; }

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read that waits for a script line returns
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

namespace {
// Accepts exactly two decimal numbers joined by x or X: "1080x1920" passes, "1080x" and
// "1080x1920px" do not. On failure w and h keep their values.
bool parseSize(const char* text, int& w, int& h) {
    char* end = nullptr;
    long a = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (end == second || *end != '\0') return false;
    // Checked while the numbers are still long, so the casts below cannot overflow; strtol turns a
    // huge number into the largest long, which fails here too.
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
}  // namespace

// Parsing continues after --help, so a malformed option further on still makes it fail. When an
// option is repeated, the last one counts.
bool parseHostOptions(int argc, char** argv, HostOptions& options) {
    // argv[0] may be missing or empty, and the default name then stays. Otherwise only the part
    // after the last slash is kept.
    if (argc > 0 && argv[0] && *argv[0]) {
        const char* slash = std::strrchr(argv[0], '/');
        options.program = slash ? slash + 1 : argv[0];
    }
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(a, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(a, "--script") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "--script needs a file\n");
                return false;
            }
            options.script = argv[++i];
        } else if (std::strcmp(a, "--size") == 0) {
            if (i + 1 >= argc || !parseSize(argv[i + 1], options.width, options.height)) {
                std::fprintf(
                    stderr,
                    "--size needs WIDTHxHEIGHT in pixels, each 16 to 8192 (e.g. 1080x1920)\n");
                return false;
            }
            ++i;
        } else {
            // The order is kept and values land here as well: "--scene 3" becomes two entries,
            // which checkProgramOptions pairs up again.
            options.rest.emplace_back(a);
        }
    }
    return true;
}

bool checkProgramOptions(const std::vector<std::string>& rest,
                         const std::vector<ProgramOption>& known, std::string& error) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const ProgramOption* match = nullptr;
        for (const auto& o : known)
            if (o.name == rest[i]) match = &o;
        if (!match) {
            error = "unknown option \"" + rest[i] + "\"";
            return false;
        }
        // Steps over the value without checking it: for an option that takes "N", the 3 in
        // "--scene 3" is not looked up as an option. A missing value at the end of the list is an
        // error.
        if (!match->argument.empty()) {
            if (i + 1 >= rest.size()) {
                error = match->name + " needs " + match->argument;
                return false;
            }
            ++i;
        }
    }
    return true;
}

std::string helpText(const std::string& program, const ApplicationDelegate& delegate) {
    std::string text = "usage: " + program + " [options]\n";
    if (!delegate.description().empty()) text += delegate.description() + "\n";
    text += "\n";
    auto line = [&text](const std::string& left, const std::string& help) {
        std::string l = "  " + left;
        // Pads the left column to 22 characters so that the help texts line up; a longer entry
        // gets two spaces instead, so the two never touch.
        if (l.size() < 22)
            l.resize(22, ' ');
        else
            l += "  ";
        text += l + help + "\n";
    };
    line("--headless", "run without a window (software drawing in memory, no sound device)");
    line("--script FILE",
         "play the commands of FILE (tap, down, move, up, wait, shot, dump, key, wheel, ...)");
    line("--size WxH", "screen size in pixels (1080x1920 headless, 540x960 in a window)");
    for (const auto& o : delegate.options())
        line(o.argument.empty() ? o.name : o.name + " " + o.argument, o.help);
    line("--help", "this list");
    return text;
}

// Help comes first, so it is shown even beside an unknown option. The result -1 cannot be confused
// with the exit statuses 0 and 2 returned here.
int handleHelpAndOptions(const HostOptions& options, const ApplicationDelegate& delegate) {
    if (options.help) {
        std::fputs(helpText(options.program, delegate).c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!checkProgramOptions(options.rest, delegate.options(), error)) {
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", options.program.c_str(),
                     error.c_str(), options.program.c_str());
        return 2;
    }
    return -1;
}

}  // namespace engine
