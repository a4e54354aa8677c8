#include "engine/application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/runtime.h"

namespace engine {

const std::vector<std::string>& ApplicationDelegate::arguments() const {
    return runtime().arguments();
}

namespace {
bool parseSize(const char* text, int& w, int& h) {
    char* end = nullptr;
    long a = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long b = std::strtol(second, &end, 10);
    if (end == second || *end != '\0') return false;
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
}  // namespace

bool parseHostOptions(int argc, char** argv, HostOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--headless") == 0) {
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
            options.rest.emplace_back(a);
        }
    }
    return true;
}

}  // namespace engine
