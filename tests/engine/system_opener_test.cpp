/*
 * Checks that startSystemOpener finds xdg-open through PATH, hands it the address as one unaltered
 * argument, and returns -1 when PATH leads to none. Each test changes PATH around the call and
 * then puts the saved value back, because the environment belongs to the whole process.
 */
#include "engine/system_opener.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "test_support.h"

namespace {

// A stand-in xdg-open that writes each argument it receives on a line of its own.
TEST(SystemOpener, TheAddressIsOneArgumentAndNoShellSeesIt) {
    testsupport::TempFolder folder{"passant-engine-test"};
    std::string fake = folder.path() + "/xdg-open", record = folder.path() + "/args.txt";
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record
                        << "'; done\n";
    chmod(fake.c_str(), 0700);
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (folder.path() + ":" + saved).c_str(), 1);
    // A shell would run touch and id here, and splitting at the space would record two lines.
    const std::string url =
        "https://example.org/?a=1&b=$(touch " + folder.path() + "/pwned);c=`id` d";
    pid_t pid = engine::startSystemOpener(url);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    // The record is complete only once the child has exited.
    waitpid(pid, &status, 0);
    std::ifstream in(record);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, url + "\n");
    struct stat st {};
    EXPECT_NE(stat((folder.path() + "/pwned").c_str(), &st), 0);
}

TEST(SystemOpener, AMissingOpenerIsReportedNotFatal) {
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    setenv("PATH", "/nonexistent", 1);
    EXPECT_EQ(engine::startSystemOpener("https://example.org"), -1);
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
