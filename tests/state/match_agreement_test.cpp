// Games that end by the players' word: a resignation, an agreed draw, and the computer's answer
// to a draw offer at each level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "state/match.h"
#include "tests/support/squares.h"

namespace {

int square(const std::string& name) { return testsupport::sq(name).index(); }

void playLine(Match& match, const std::string& line) {
    std::istringstream in(line);
    std::string move;
    while (in >> move) {
        ASSERT_TRUE(match.play(square(move.substr(0, 2)), square(move.substr(2, 2))).played)
            << move << " in " << line;
    }
}

TEST(MatchAgreement, AResignationOrAnAgreedDrawEndsTheGameWithItsReason) {
    struct Case {
        const char* name;
        bool team2Resigns;  // unused for the draw
        bool draw;
        int winner;
        EndReason reason;
        const char* json;
    };
    const Case cases[] = {
        {"team 1 resigns", false, false, TEAM_2, EndReason::Resigned,
         "\"result\":\"0-1\",\"reason\":\"resignation\""},
        {"team 2 resigns", true, false, TEAM_1, EndReason::Resigned,
         "\"result\":\"1-0\",\"reason\":\"resignation\""},
        {"draw agreed", false, true, -1, EndReason::DrawAgreed,
         "\"result\":\"1/2-1/2\",\"reason\":\"agreement\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchSetup setup;
        setup.timeLimitMinutes = 5;
        setup.incrementMs = 2000;
        Match match(setup);
        playLine(match, "e2e4 e7e5");
        ASSERT_TRUE(c.draw ? match.agreeDraw() : match.resign(c.team2Resigns));
        EXPECT_TRUE(match.result().over);
        EXPECT_EQ(match.result().winner, c.winner);
        EXPECT_EQ(match.result().reason, c.reason);
        EXPECT_EQ(match.record().result.reason, c.reason);
        EXPECT_NE(recordJson(match.record()).find(c.json), std::string::npos)
            << recordJson(match.record());
        // Nothing more happens in a game that is over: no move, no second ending, no time.
        const int64_t left = match.clock().remainingMs(false);
        EXPECT_FALSE(match.play(square("d2"), square("d4")).played);
        EXPECT_FALSE(match.resign(!c.team2Resigns));
        EXPECT_FALSE(match.agreeDraw());
        match.elapse(10000);
        EXPECT_EQ(match.clock().remainingMs(false), left);
        EXPECT_EQ(match.result().reason, c.reason);
        // An undo takes the last move back and the game runs again, its clock with it.
        ASSERT_TRUE(match.undo());
        EXPECT_FALSE(match.result().over);
        EXPECT_TRUE(match.play(square("e7"), square("e5")).played);
    }
}

// The computer plays Team 2 (Black). Its bishop takes the person's queen in the first line; in
// the second its own queen is lost. The person is to move in both.
TEST(MatchAgreement, TheComputerTakesADrawOnlyWhenItStandsNoBetter) {
    const std::string wonForIt = "e2e4 d7d5 d1g4 c8g4";
    const std::string lostForIt = "e2e4 e7e5 d2d4 d8g5 c1g5 f8e7";
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        MatchSetup setup;
        setup.level = level;
        Match won(setup), lost(setup);
        playLine(won, wonForIt);
        playLine(lost, lostForIt);
        EXPECT_FALSE(won.computerAcceptsDraw());
        EXPECT_TRUE(lost.computerAcceptsDraw());
        // Asking changes nothing.
        EXPECT_FALSE(lost.result().over);
        EXPECT_EQ(lost.plies(), 6);
    }
}

}  // namespace
