/*
 * Turns resource names into paths of existing files and reads them whole. One shared object holds
 * the root and the search paths; the root is chosen when it is first used and again on reset.
 * Lookups test the disk each time, so changed paths or new files take effect at once.
 */
#include "engine/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
bool isFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
std::string join(const std::string& a, const std::string& b) {
    // An empty part adds no slash, so an empty search path means the root itself.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a.back() == '/' ? a + b : a + "/" + b;
}
std::string defaultRoot() {
    if (const char* r = std::getenv("PASSANT_RESOURCES"); r && *r) return r;
    std::string exe = executableFolder();
    if (exe.empty()) return ".";
    // From /opt/game/bin this tries /opt/game/resources and falls back to /opt/game/bin. A folder
    // directly under / leaves an empty parent, hence the "/" below.
    std::string parent = exe.substr(0, exe.find_last_of('/'));
    std::string beside = join(parent.empty() ? "/" : parent, "resources");
    if (isFolder(beside)) return beside;
    return exe;
}
}  // namespace

std::string executableFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "";
    // readlink adds no terminating zero, so the length it returns bounds the string.
    std::string path(buffer, static_cast<std::size_t>(n));
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

Resources& Resources::shared() {
    static Resources instance;
    return instance;
}

Resources::Resources() { root_ = defaultRoot(); }

void Resources::reset() {
    root_ = defaultRoot();
    searchPaths_.clear();
    for (auto& k : textureKey_) k = 0;
}

void Resources::setRoot(const std::string& folder) { root_ = folder; }

void Resources::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

void Resources::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

std::string Resources::fullPathFor(const std::string& file) const {
    if (file.empty()) return "";
    if (file[0] == '/') return isFile(file) ? file : "";
    for (const auto& sp : searchPaths_) {
        // Relative search paths are joined at lookup, so a later setRoot moves them too.
        std::string base = !sp.empty() && sp[0] == '/' ? sp : join(root_, sp);
        std::string candidate = join(base, file);
        if (isFile(candidate)) return candidate;
    }
    std::string candidate = join(root_, file);
    if (isFile(candidate)) return candidate;
    return "";
}

bool Resources::readFile(const std::string& file, std::string& contents) const {
    std::string path = fullPathFor(file);
    // On failure the caller's contents stay untouched; an empty file counts as success.
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    contents = ss.str();
    return true;
}

void Resources::setTextureKeyPart(int index, std::uint32_t value) {
    // An index outside 0 to 3 is ignored here and reads as 0 in the getter.
    if (index >= 0 && index < 4) textureKey_[index] = value;
}

std::uint32_t Resources::getTextureKeyPart(int index) const {
    return index >= 0 && index < 4 ? textureKey_[index] : 0;
}

}  // namespace engine
