/*
 * Reads a script line by line and turns each command into a call on a ScriptTarget. Both entry
 * points, for a file and for a stream, feed their lines to one ScriptRun, which counts them for
 * messages and answers -1 to go on or a status that ends the run. Status 0 means a normal end, 1
 * an output that could not be written and 2 a script that is wrong or cannot be opened.
 */
#include "engine/script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/runtime.h"

namespace engine {

namespace {

// The whole word must be a number: 12px is refused because strtod stops at the p. So are inf, nan
// and values such as 1e999 that overflow to infinity.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Runs the lines of one script in order; each returns -1 to go on, or the status to end with.
class ScriptRun {
  public:
    ScriptRun(const std::string& name, ScriptTarget& target) : name_(name), target_(target) {}
    int line(std::string line);

  private:
    int fail(int status, const std::string& message) {
        std::fprintf(stderr, "%s:%d: %s\n", name_.c_str(), number_, message.c_str());
        return status;
    }
    // Held by reference, so the name passed in must outlive the run.
    const std::string& name_;
    ScriptTarget& target_;
    int number_ = 0;
};

int ScriptRun::line(std::string line) {
    // Counted before any early return, so that blank and comment lines keep the numbers in
    // messages true to the file.
    ++number_;
    // Checked before every line: once the target has ended, the rest of the script is skipped with
    // status 0.
    if (target_.ended()) return 0;
    // A NUL would cut a number or a file name short without a word.
    if (line.find('\0') != std::string::npos) return fail(2, "a NUL byte in the line");
    auto hash = line.find('#');
    // A # starts a comment anywhere in the line, even inside a word, so file names cannot contain
    // one.
    if (hash != std::string::npos) line.erase(hash);
    auto w = words(line);
    if (w.empty()) return -1;
    const std::string& cmd = w[0];
    if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel") {
        double x = 0, y = 0;
        if (w.size() != 3 || !parseNumber(w[1], x) || !parseNumber(w[2], y))
            return fail(2, "'" + cmd + "' needs two numbers X Y (design coordinates)");
        float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (cmd == "tap") {
            // A tap is a press and a release at the same point, with no frame asked for in
            // between.
            target_.touch(TouchPhase::Began, fx, fy);
            target_.touch(TouchPhase::Ended, fx, fy);
        } else {
            target_.touch(cmd == "down"   ? TouchPhase::Began
                          : cmd == "move" ? TouchPhase::Moved
                          : cmd == "up"   ? TouchPhase::Ended
                                          : TouchPhase::Cancelled,
                          fx, fy);
        }
    } else if (cmd == "wait") {
        double s = 0;
        // parseNumber() has already refused NaN, which would slip through both comparisons.
        if (w.size() != 2 || !parseNumber(w[1], s) || s < 0 || s > 86400)
            return fail(2, "'wait' needs one number of seconds between 0 and 86400");
        target_.wait(s);
    } else if (cmd == "shot") {
        if (w.size() != 2) return fail(2, "'shot' needs one file name ending in .png");
        const std::string& f = w[1];
        // At least one character must stand before the ending: a.png passes, .png alone does not.
        if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0)
            return fail(2, "'shot' needs a file name ending in .png");
        if (!target_.shot(f)) return fail(1, "cannot write the screenshot " + f);
    } else if (cmd == "dump") {
        if (w.size() != 2) return fail(2, "'dump' needs one file name or -");
        std::string text = target_.dump();
        // A dash sends the dump to standard output, flushed at once so that a reader at the other
        // end of a pipe need not wait.
        if (w[1] == "-") {
            std::cout << text << std::flush;
        } else {
            std::ofstream out(w[1]);
            out << text;
            if (!out) return fail(1, "cannot write the dump " + w[1]);
        }
    } else if (cmd == "key") {
        KeyPress press;
        std::string error;
        if (w.size() != 2) return fail(2, "'key' needs one key, e.g. key Left or key ctrl+z");
        // parseKeyPress() fills `error` for the message, which fail() prefixes with the script
        // name and line number.
        if (!parseKeyPress(w[1], press, error)) return fail(2, "'key': " + error);
        target_.key(press);
    } else if (cmd == "wheel") {
        double x = 0, y = 0, steps = 0;
        if (w.size() != 4 || !parseNumber(w[1], x) || !parseNumber(w[2], y) ||
            !parseNumber(w[3], steps) || std::fabs(steps) > 1000)
            return fail(2, "'wheel' needs X Y (design coordinates) and a number of steps");
        target_.wheel(static_cast<float>(x), static_cast<float>(y), static_cast<float>(steps));
    } else if (cmd == "background" || cmd == "foreground") {
        if (w.size() != 1) return fail(2, "'" + cmd + "' takes no arguments");
        if (cmd == "background")
            target_.background();
        else
            target_.foreground();
    } else {
        return fail(2, "unknown command '" + cmd +
                           "' (tap, down, move, up, cancel, wait, shot, dump, key, wheel, "
                           "background, foreground)");
    }
    return -1;
}

}  // namespace

void ScriptTarget::key(const KeyPress& press) { runtime().keyPressed(press); }

// Scripts turn the wheel only up or down, so the sideways amount is zero.
void ScriptTarget::wheel(float x, float y, float up) { runtime().wheel(Vec2(x, y), 0, up); }

// Read with read(2), so that a signal that asks the program to end also ends a wait for the next
// line of a pipe.
int runScriptFile(const std::string& path, ScriptTarget& target) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "script %s: cannot be read\n", path.c_str());
        return 2;
    }
    ScriptRun run(path, target);
    // Bytes read but not yet run. A read can end in the middle of a line: "tap 10 " stays here
    // until "20" and a newline arrive.
    std::string pending;
    char buffer[4096];
    int status = -1;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read. Unless the target has ended because of it, the read is
        // simply tried again.
        if (n < 0 && errno == EINTR) {
            if (target.ended()) break;
            continue;
        }
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end; status < 0 && (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1)
            status = run.line(pending.substr(start, end - start));
        // Drops the lines already run and keeps the unfinished tail for the next read.
        pending.erase(0, start);
        if (status >= 0) break;
    }
    // The last line may lack a newline and is run here. After a break caused by ended(), line()
    // returns 0 without running the leftover text.
    if (status < 0 && !pending.empty()) status = run.line(pending);
    ::close(fd);
    return status < 0 ? 0 : status;
}

int runScript(std::istream& in, const std::string& name, ScriptTarget& target) {
    ScriptRun run(name, target);
    std::string line;
    while (std::getline(in, line)) {
        // getline() also delivers a last line without a newline, so no leftover needs handling as
        // in runScriptFile().
        int status = run.line(line);
        if (status >= 0) return status;
    }
    return 0;
}

}  // namespace engine
