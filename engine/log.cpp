/*
 * Formats a message, writes it to stderr as one line and then hands the same text, without the
 * newline, to the watcher if one is set.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
std::function<void(const std::string&)>& watcher() {
    static std::function<void(const std::string&)> w;
    return w;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so the first pass runs on a copy and args stays fresh
    // for the second.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (watcher()) watcher()(line);
}

void setLogWatcher(std::function<void(const std::string&)> w) { watcher() = std::move(w); }

}  // namespace engine
