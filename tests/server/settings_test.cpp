// The server's settings: flags over PASSANT_SERVER_* variables over the defaults, and a clear
// message for anything it cannot use.
#include "server/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "server/store.h"

namespace servertest {
namespace {

struct Parsed {
    bool ok;
    server::Settings settings;
    std::string message;
};

// Builds an argument list as main would get it, with the program name first. The pointers lead
// into args, which is taken by value and outlives the call. The real environment is read too, so
// variables set by a test count.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "passant-server");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed parsed{false, {}, ""};
    bool help = false;
    parsed.ok = server::readSettings(static_cast<int>(argv.size()), argv.data(), &parsed.settings,
                                     &parsed.message, &help);
    return parsed;
}

TEST(ServerSettings, DefaultsListenOnLoopbackOnly) {
    Parsed parsed = parse({});
    ASSERT_TRUE(parsed.ok) << parsed.message;
    EXPECT_EQ(parsed.settings.address, "127.0.0.1");
    EXPECT_TRUE(parsed.settings.allowedOrigin.empty());
}

// The port is given both ways and the flag's 9002 beats the variable's 9001; the least number of
// games comes only from the environment, so its 7 stands.
TEST(ServerSettings, FlagsWinOverTheEnvironment) {
    setenv("PASSANT_SERVER_PORT", "9001", 1);
    setenv("PASSANT_SERVER_MIN_GAMES", "7", 1);
    Parsed parsed = parse({"--port", "9002", "--database", "postgresql://db/passant"});
    // Unset before the first ASSERT, which would return early and leave the variables to later
    // tests in this process.
    unsetenv("PASSANT_SERVER_PORT");
    unsetenv("PASSANT_SERVER_MIN_GAMES");
    ASSERT_TRUE(parsed.ok) << parsed.message;
    EXPECT_EQ(parsed.settings.port, 9002);
    EXPECT_EQ(parsed.settings.limits.minRankedGames, 7);
    EXPECT_TRUE(server::isPostgresConnectionString(parsed.settings.database));
}

// The cases take a port one above the range, a number with a letter after it, a flag without its
// value, a size below the minimum, an unknown flag and a bare word. Each message is matched as a
// part of the whole, so the wording around it may change.
TEST(ServerSettings, BadValuesAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--port", "65536"}, "--port needs a number from 0 to 65535"},
        {{"--port", "80a"}, "--port needs a number"},
        {{"--port"}, "--port needs a value"},
        {{"--max-body", "10"}, "--max-body needs a number from 1024"},
        {{"--listen-everywhere"}, "unknown argument --listen-everywhere"},
        {{"8080"}, "unknown argument 8080"},
    };
    for (const Case& c : cases) {
        Parsed parsed = parse(c.args);
        EXPECT_FALSE(parsed.ok) << c.args[0];
        EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
    }
    // Values from the environment are checked as well: a negative rate makes the whole reading
    // fail.
    setenv("PASSANT_SERVER_PLAYER_RATE", "-1", 1);
    Parsed fromEnvironment = parse({});
    unsetenv("PASSANT_SERVER_PLAYER_RATE");
    EXPECT_FALSE(fromEnvironment.ok);
}

// Either URL scheme or a key=value list means PostgreSQL, and a plain path means SQLite. The
// scheme with nothing after it must count too, because the store fixture connects with just that.
TEST(ServerSettings, SqliteFilesAndPostgresConnectionsAreToldApart) {
    EXPECT_FALSE(server::isPostgresConnectionString("build/leaderboard.sqlite"));
    EXPECT_FALSE(server::isPostgresConnectionString("/var/lib/passant/board.db"));
    EXPECT_TRUE(server::isPostgresConnectionString("postgresql://"));
    EXPECT_TRUE(server::isPostgresConnectionString("postgres://user@host/db"));
    EXPECT_TRUE(server::isPostgresConnectionString("host=127.0.0.1 dbname=passant"));
}

}  // namespace
}  // namespace servertest
