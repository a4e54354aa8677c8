// The desktop store against the table of store cases that the page's store runs too
// (tests/store_cases.json): one rule for every store, checked case by case. A full disk and a
// refused write are the store's own write failing with ENOSPC or EPERM (a test seam: a small
// file system of our own would need root); a read-only folder is a real one, as nobody (root
// writes anyway); two copies are two processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/file_store.h"
#include "engine/log.h"
#include "tests/support/temp_folder.h"

namespace {

using Observed = std::map<std::string, bool>;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the folder but the store's temporary ones, with its bytes.
std::map<std::string, std::string> filesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".tmp-") == std::string::npos) files[name] = fileText(entry.path().string());
    }
    return files;
}

const char* const kGood = "<store><int key=\"KEY_THEME\">4</int></store>";

// A store whose write fails as a full disk's (ENOSPC) or a refusing system's (EPERM) does; the
// fault then goes and the next save writes.
Observed writeFailsThenGoes(const std::string& folder, int error) {
    std::ofstream(folder + "/store.xml") << kGood;
    Observed seen;
    engine::FileStore store(folder);
    std::vector<bool> told;
    store.setFlushListener([&](bool wrote) { told.push_back(wrote); });
    auto before = filesOf(folder);
    engine::FileStore::failWritesForTests(error);
    store.setInt("KEY_THEME", 9);
    store.flush();
    engine::FileStore::failWritesForTests(0);
    seen["keepsGood"] = filesOf(folder) == before && store.getInt("KEY_THEME", 0) == 9;
    seen["tellsPlayer"] = told == std::vector<bool>{false} && !store.isSaved();
    store.flush();
    seen["savedLater"] = engine::FileStore(folder).getInt("KEY_THEME", 0) == 9 &&
                         told == std::vector<bool>{false, true} && store.isSaved();
    return seen;
}

// A damaged store file is moved aside at the start; the first save then meets a full disk.
Observed damagedWithDiskFull(const std::string& folder) {
    const std::string damaged = "<store><int key=\"KEY_THEME\">4</int";
    std::ofstream(folder + "/store.xml") << damaged;
    Observed seen;
    engine::FileStore store(folder);
    std::vector<bool> told;
    store.setFlushListener([&](bool wrote) { told.push_back(wrote); });
    auto before = filesOf(folder);
    engine::FileStore::failWritesForTests(ENOSPC);
    store.setInt("KEY_THEME", 9);
    store.flush();
    engine::FileStore::failWritesForTests(0);
    auto after = filesOf(folder);
    seen["keepsGood"] = after == before;
    bool aside = false;
    for (const auto& file : after)
        aside =
            aside || (file.first.find(".damaged-") != std::string::npos && file.second == damaged);
    seen["keepsDamaged"] = aside;
    seen["tellsPlayer"] = told == std::vector<bool>{false} && !store.isSaved();
    return seen;
}

// A folder that cannot be written, for real: nobody owns it and takes away its own write
// permission, then gives it back. In a child, which reports what it saw.
Observed readOnlyFolder(const std::string& folder) {
    std::ofstream(folder + "/store.xml") << kGood;
    chown(folder.c_str(), 65534, 65534);
    chown((folder + "/store.xml").c_str(), 65534, 65534);
    int report[2];
    if (pipe(report) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string line;
        engine::setLogWatcher([&](const std::string&) {});
        engine::FileStore store(folder);
        std::vector<bool> told;
        store.setFlushListener([&](bool wrote) { told.push_back(wrote); });
        chmod(folder.c_str(), 0555);
        auto before = filesOf(folder);
        store.setInt("KEY_THEME", 9);
        store.flush();
        line += filesOf(folder) == before ? 'y' : 'n';
        line += told == std::vector<bool>{false} && !store.isSaved() ? 'y' : 'n';
        chmod(folder.c_str(), 0755);
        store.flush();
        line +=
            engine::FileStore(folder).getInt("KEY_THEME", 0) == 9 && store.isSaved() ? 'y' : 'n';
        _exit(write(report[1], line.data(), line.size()) == 3 ? 0 : 4);
    }
    close(report[1]);
    char line[3] = {};
    bool read3 = read(report[0], line, 3) == 3;
    close(report[0]);
    waitpid(child, nullptr, 0);
    if (!read3) return {};
    return {{"keepsGood", line[0] == 'y'},
            {"tellsPlayer", line[1] == 'y'},
            {"savedLater", line[2] == 'y'}};
}

// Two processes count on one store at once and each writes a key of its own.
Observed twoCopies(const std::string& folder) {
    std::ofstream(folder + "/store.xml") << "<store><int key=\"PLAYED\">3</int>"
                                            "<int key=\"KEY_THEME\">4</int></store>";
    constexpr int kEach = 50;
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 2; ++copy) {
        pid_t pid = fork();
        if (pid == 0) {
            engine::FileStore store(folder);
            for (int i = 0; i < kEach; ++i) {
                store.addInt("PLAYED", 1);
                store.flush();
            }
            store.setBool(copy == 0 ? "FIRST" : "SECOND", true);
            store.flush();
            _exit(0);
        }
        copies.push_back(pid);
    }
    for (pid_t pid : copies) waitpid(pid, nullptr, 0);
    engine::FileStore store(folder);
    return {{"keepsGood", store.getInt("KEY_THEME", 0) == 4 && store.getBool("FIRST", false) &&
                              store.getBool("SECOND", false)},
            {"exactCount", store.getInt("PLAYED", 0) == 3 + 2 * kEach}};
}

const std::map<std::string, std::function<Observed(const std::string&)>> kScenarios = {
    {"damaged item with storage full", damagedWithDiskFull},
    {"disk full", [](const std::string& f) { return writeFailsThenGoes(f, ENOSPC); }},
    {"read-only", readOnlyFolder},
    {"refused write", [](const std::string& f) { return writeFailsThenGoes(f, EPERM); }},
    {"two copies", twoCopies},
};

TEST(StoreCasesTest, TheDesktopStoreKeepsTheRuleOfEveryCase) {
    const char* source = std::getenv("PASSANT_SOURCE");
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/tests/store_cases.json");
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(table.is_discarded()) << "tests/store_cases.json does not parse";
    ASSERT_TRUE(table["cases"].is_array());
    std::vector<std::string> lines;
    engine::setLogWatcher([&](const std::string& line) { lines.push_back(line); });
    for (const auto& entry : table["cases"]) {
        std::string name = entry.value("name", "");
        SCOPED_TRACE(name + ": " + table.value("rule", ""));
        auto scenario = kScenarios.find(name);
        if (scenario == kScenarios.end()) {
            ADD_FAILURE() << "no scenario for the case";
            continue;
        }
        testsupport::TempFolder folder("passant-store-case");
        chmod(folder.path().c_str(), 0755);
        Observed seen = scenario->second(folder.path());
        for (const auto& expect : entry["expect"].items()) {
            auto found = seen.find(expect.key());
            ASSERT_NE(found, seen.end()) << expect.key() << " is not observed";
            EXPECT_EQ(found->second, expect.value().get<bool>()) << expect.key();
        }
    }
    engine::setLogWatcher(nullptr);
}

}  // namespace
