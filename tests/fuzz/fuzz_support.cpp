/*
 * Keeps one scratch folder per process for a fuzz target and ends the process when an expectation
 * fails. fuzzFolder makes the folder on its first call, and its path then lives in the string that
 * folderPath owns, where removeFolder finds it at exit.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// Built by the first call, which fuzzFolder makes before it registers removeFolder, so at exit the
// removal runs before this string is destroyed.
std::string& folderPath() {
    static std::string path;
    return path;
}

void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folderPath(), ignored);
}

}  // namespace

const std::string& fuzzFolder() {
    std::string& path = folderPath();
    if (!path.empty()) return path;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // string.
    std::string pattern = (base / "passant-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fuzzCheck(false, "cannot make a temporary folder");
    path = pattern;
    setenv("PASSANT_DATA_DIR", path.c_str(), 1);
    std::atexit(removeFolder);
    return path;
}

void writeFuzzFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fuzzCheck(static_cast<bool>(out), "cannot write a fuzz file");
}

std::string readFuzzFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void fuzzCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz expectation failed: %s\n", what);
    std::abort();
}
