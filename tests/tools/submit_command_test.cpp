// chess-console submit against a real leaderboard service on 127.0.0.1: a won game at "Easy" is
// counted, the same record again is refused as counted, a forged one says why; the account's
// secret is kept in its file and never printed.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "state/match.h"
#include "tests/server/server_process.h"
#include "tests/support/command_run.h"
#include "tests/support/squares.h"
#include "tests/support/temp_folder.h"

namespace {

// A mate of "Easy" by the person (white); the computer's answers are searched as it plays.
const char* const kWinAtEasy =
    "b1c3 g1f3 e2e4 c3e4 e4c5 f1d3 c5b3 e1f1 f3e5 f1f2 d3g6 e5f7 f7h8 b3d4 d1h5 h5d5 d5d8 g6d3 "
    "d4b5 b5d6 d3b5 d8c7 c7b7";

// Plays the listed white moves and lets the computer answer each one, then returns the finished
// game as JSON. The list only fits if the level 1 computer gives the same answers every time;
// other answers would show up as failures of the two checks at the end.
std::string wonRecord() {
    MatchSetup setup;
    setup.level = 1;
    Match match(setup);
    std::istringstream moves(kWinAtEasy);
    for (std::string move; moves >> move && !match.result().over;) {
        // Each word is a from square and a to square: "b1c3" splits into "b1" and "c3".
        match.play(testsupport::sq(move.substr(0, 2)).index(),
                   testsupport::sq(move.substr(2, 2)).index());
        // The mating move ends the game, so the computer must not be asked for an answer after it.
        if (!match.result().over) match.playComputerMove();
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a string.
    EXPECT_TRUE(match.result().over);
    EXPECT_EQ(match.result().winner, TEAM_1);
    return recordJson(match.record());
}

std::string writeFile(const std::string& path, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is flushed before a
    // child process opens the file.
    std::ofstream(path) << text;
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A final newline adds no empty entry, so "a\nb\n" gives two lines; empty text gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(SubmitCommand, CountsARecordOnceAndSaysWhyAForgedOneIsRefused) {
    testsupport::TempFolder folder("passant-submit-test");
    servertest::ServerProcess service({"--database", folder.path() + "/lb.sqlite"},
                                      folder.path() + "/server.log");
    const std::string bin = std::getenv("PASSANT_BIN") ? std::getenv("PASSANT_BIN") : "build/bin";
    const std::string account = folder.path() + "/account";
    const std::string record = wonRecord();
    // Standard error is joined to the output, so the checks see both. `more` is appended unquoted
    // and must bring its own leading space.
    auto submit = [&](const std::string& file, const std::string& more) {
        return testsupport::runCommand(
            "'" + bin +
            "/chess-console' submit --service http://127.0.0.1:" + std::to_string(service.port()) +
            " --record '" + file + "' --account '" + account + "'" + more + " 2>&1");
    };

    testsupport::CommandRun first = submit(writeFile(folder.path() + "/won.json", record), "");
    EXPECT_EQ(first.status, 0) << first.out << service.log();
    std::vector<std::string> said = lines(first.out);
    // ASSERT stops the test here, as the lines below index said[0] to said[2].
    ASSERT_EQ(said.size(), 3u) << first.out;
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(said[0].rfind("sign-in: 201 player ", 0), 0u) << said[0];
    EXPECT_EQ(said[1].rfind("session: 201 ", 0), 0u) << said[1];
    EXPECT_EQ(said[2], "record: 200 {\"counted\":true,\"outcome\":\"won\"}");
    // The token is in the account file alone.
    const std::string token = lines(readFile(account)).at(0);
    const std::string secret = token.substr(token.find('.') + 1);
    // A very short secret could turn up in the output by chance, so its length is checked before
    // the search.
    ASSERT_GT(secret.size(), 20u);
    EXPECT_EQ(first.out.find(secret), std::string::npos) << first.out;

    // The same account and session again: counted already.
    const std::string session =
        nlohmann::json::parse(said[1].substr(said[1].find('{')))["session"].get<std::string>();
    struct Case {
        const char* what;
        std::string record;
        std::string more;
        const char* answer;
    };
    std::string forged = record;
    // Both texts are five characters with their quotes. Only the stated result changes; the moves
    // still end in white's win, so the two contradict each other.
    forged.replace(forged.find("\"1-0\""), 5, "\"0-1\"");
    const Case cases[] = {
        {"again", record, " --session " + session, "record: 409 "},
        {"forged", forged, "", "record: 422 "},
    };
    for (const Case& c : cases) {
        testsupport::CommandRun run =
            submit(writeFile(folder.path() + "/" + c.what + ".json", c.record), c.more);
        EXPECT_EQ(run.status, 1) << c.what;
        std::vector<std::string> out = lines(run.out);
        ASSERT_FALSE(out.empty()) << c.what;
        EXPECT_EQ(out.back().rfind(c.answer, 0), 0u) << c.what << ": " << run.out;
        // The first submission must already have written the account file; these runs reuse it, so
        // no sign-in line may appear.
        EXPECT_EQ(run.out.find("sign-in"), std::string::npos) << c.what << ": the kept account";
    }
}

TEST(SubmitCommand, AnUnreachableServiceOrAMissingFileIsSaidPlainly) {
    testsupport::TempFolder folder("passant-submit-test");
    const std::string bin = std::getenv("PASSANT_BIN") ? std::getenv("PASSANT_BIN") : "build/bin";
    const std::string file = writeFile(folder.path() + "/r.json", wonRecord());
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    // Status 1 marks a submission that failed, 2 a command line lacking a required option. The
    // second case names the same dead port, yet expects the file error: the record is read before
    // the service is contacted.
    const Case cases[] = {
        // Port 9 (discard) of loopback: nothing listens there.
        {"--service http://127.0.0.1:9 --record '" + file + "'", 1, "sign-in: no answer"},
        {"--service http://127.0.0.1:9 --record /nonexistent/r.json", 1, "cannot read"},
        {"--record '" + file + "'", 2, "needs --service"},
    };
    for (const Case& c : cases) {
        testsupport::CommandRun run =
            testsupport::runCommand("'" + bin + "/chess-console' submit " + c.arguments + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << ": " << run.out;
    }
}

}  // namespace
