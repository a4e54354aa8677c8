// The generator is deterministic: a run writes byte for byte the files of the build.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "resource_files.h"

// Runs the passant-assetgen tool as a child process and compares what it writes to a temporary
// directory with the build's resources, byte for byte. The files are listed by relative path, so
// one name finds the file in both trees. The child inherits this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Returns the tool's exit code, or -1 if it could not be started or waited for, or ended by a
// signal.
int runGenerator(const std::string& outDir) {
    std::string tool = assets_test::binDir() + "/passant-assetgen";
    char* argv[] = {tool.data(), const_cast<char*>(outDir.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

// The build drew its resources in a run of its own: a second run must write the same bytes.
TEST(Generator, ARunWritesTheBuildsFiles) {
    const fs::path tmp =
        fs::temp_directory_path() / ("passant-assetgen-" + std::to_string(getpid()));
    // Leftovers from an earlier process with the same id would otherwise be compared as fresh
    // output.
    fs::remove_all(tmp);
    ASSERT_EQ(runGenerator(tmp.string()), 0);
    const fs::path built = assets_test::resourceDir();
    const auto files = filesUnder(tmp);
    // Without a minimum count, a run that wrote nothing would pass the loop below.
    EXPECT_GE(files.size(), 36u);
    for (const std::string& f : files) {
        auto a = assets_test::readBytes((tmp / f).string());
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_EQ(a, assets_test::readBytes((built / f).string()))
            << f << " differs from the build's";
    }
    fs::remove_all(tmp);
}

TEST(Generator, RejectsAMissingOutputArgument) {
    std::string tool = assets_test::binDir() + "/passant-assetgen";
    char* argv[] = {tool.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    // Status 2 sets the usage error apart from success and from a crash.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
