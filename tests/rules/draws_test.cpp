#include "rules/draws.h"

#include <sstream>
#include <vector>

#include "rules/movegen.h"
#include "rules_helpers.h"

namespace {

class Draws : public RulesTest {};

// Plays comma-separated from-to moves ("G1F3,G8F6") from the FEN, the way a game keeps its
// positions, and answers how the game then stands.
GameStatus statusAfter(const std::string& fen, const std::string& moves) {
    FenPosition p = fromFen(fen);
    restoreCastlingRights(p.castling);
    std::vector<PlayedPosition> positions = {
        {positionKeyOf(&p.board, p.team, p.castling, &p.previousMove), p.halfmoveClock}};
    Move previous = p.previousMove;
    int team = p.team;
    std::stringstream list(moves);
    for (std::string name; std::getline(list, name, ',');) {
        Move move{};
        if (!legalMoveBetween(&p.board, team, &previous, sq(name.substr(0, 2)).index(),
                              sq(name.substr(2, 2)).index(), &move)) {
            ADD_FAILURE() << name << " is not legal in " << fen << " after " << moves;
            return GameStatus::PLAYING;
        }
        if (name.size() == 5)
            move.promotion = name[4] == 'N'   ? KNIGHT
                             : name[4] == 'B' ? BISHOP
                             : name[4] == 'R' ? ROOK
                                              : QUEEN;
        Board before = p.board;
        executeMove(&p.board, &move, &previous);
        team = opponentOf(team);
        positions.push_back(playedPositionAfter(positions.back(), &before, &p.board, team,
                                                saveCastlingRights(), &move));
        previous = move;
    }
    return gameStatus(&p.board, team, &previous, positions);
}

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const kShuffle = "G1F3,G8F6,F3G1,F6G8,G1F3,G8F6,F3G1,F6G8";

}  // namespace

TEST_F(Draws, StatusAfterMoves) {
    struct Case {
        const char* fen;
        std::string moves;
        GameStatus status;
    };
    // Rooks shuffle away and back: the pieces stand as at the start but the king-side
    // castlings are gone, so the start does not count towards the repetition.
    const char* rooks = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const char* rookLoop = "H1G1,H8G8,G1H1,G8H8";
    // After e2-e4 the black pawn on d4 may take en passant; later the same pieces stand
    // without that capture.
    const char* passing = "4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1";
    const char* kingLoop = ",E8D8,E1D1,D8E8,D1E1";
    const Case cases[] = {
        {kStart, "", GameStatus::PLAYING},
        // The sequence that used to draw on move 6: no position has stood three times.
        {kStart, "G1F3,G8F6,F3G1,F6G8,A2A3,A7A6,G1F3,G8F6,F3G1,F6G8,G1F3,G8F6",
         GameStatus::PLAYING},
        // The start stands a second time after four plies and a third after eight.
        {kStart, "G1F3,G8F6,F3G1,F6G8", GameStatus::PLAYING},
        {kStart, "G1F3,G8F6,F3G1,F6G8,G1F3,G8F6,F3G1", GameStatus::PLAYING},
        {kStart, kShuffle, GameStatus::REPETITION},
        {rooks, std::string(rookLoop) + "," + rookLoop, GameStatus::PLAYING},
        {rooks, std::string(rookLoop) + "," + rookLoop + "," + rookLoop, GameStatus::REPETITION},
        {passing, std::string("E2E4") + kingLoop + kingLoop, GameStatus::PLAYING},
        {passing, std::string("E2E4") + kingLoop + kingLoop + kingLoop, GameStatus::REPETITION},
        // Fifty moves: the hundredth quiet half-move draws; a capture or a pawn move resets.
        {"4k3/8/8/8/8/8/r7/R3K3 w - - 98 60", "A1B1", GameStatus::PLAYING},
        {"4k3/8/8/8/8/8/r7/R3K3 w - - 98 60", "A1B1,A2A3", GameStatus::FIFTY_MOVE},
        {"4k3/8/8/8/8/8/r7/R3K3 w - - 99 60", "A1A2", GameStatus::PLAYING},
        {"4k3/8/8/8/8/6p1/r7/R3K3 b - - 99 60", "G3G2", GameStatus::PLAYING},
        // Mate on the hundredth quiet half-move is a mate.
        {"7k/8/6K1/8/8/8/8/R7 w - - 99 80", "A1A8", GameStatus::CHECKMATE},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 80", "", GameStatus::STALEMATE},
        // Material: a capture that leaves too little draws at once.
        {"4k3/8/8/8/8/8/r7/R3K3 w - - 0 1", "A1A2,E8E7", GameStatus::PLAYING},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", GameStatus::INSUFFICIENT},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "", GameStatus::INSUFFICIENT},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "", GameStatus::INSUFFICIENT},
        {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", "", GameStatus::INSUFFICIENT},  // same colour
        {"4k1b1/8/8/8/8/8/8/2B1K3 w - - 0 1", "", GameStatus::PLAYING},      // both colours
        {"4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", "", GameStatus::PLAYING},
        {"4kn2/8/8/8/8/8/8/1N2K3 w - - 0 1", "", GameStatus::PLAYING},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "", GameStatus::PLAYING},
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", "", GameStatus::PLAYING},
        // A pawn that becomes a knight leaves king and knight against king.
        {"8/4P1k1/8/8/8/8/8/4K3 w - - 0 1", "E7E8N", GameStatus::INSUFFICIENT},
        {"8/4P1k1/8/8/8/8/8/4K3 w - - 0 1", "E7E8", GameStatus::PLAYING},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusName(statusAfter(c.fen, c.moves)), std::string(statusName(c.status)))
            << c.fen << " after " << c.moves;
    }
}

TEST_F(Draws, EnPassantCountsOnlyWhenTheCaptureIsLegal) {
    struct Case {
        const char* fen;
        int passedColumn;
    };
    // After e2-e4 (the previous move given by the FEN's en-passant square).
    const Case cases[] = {
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 4},
        {"8/8/8/8/k2pP2R/8/8/4K3 b - e3 0 1", -1},  // taking would expose the king to the rook
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", -1},   // no pawn beside it
        // Pieces beside it that could step to e3, but only a pawn takes en passant.
        {"4k3/8/8/8/3bP3/8/8/4K3 b - e3 0 1", -1},
        {"8/8/8/8/3kP3/8/8/4K3 b - e3 0 1", -1},
        {"4k3/8/8/8/4Pq2/8/8/4K3 b - e3 0 1", -1},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        EXPECT_EQ(positionKeyOf(&p.board, p.team, p.castling, &p.previousMove).passedColumn,
                  c.passedColumn)
            << c.fen;
    }
}

TEST_F(Draws, MatingMaterialForAFlagFall) {
    struct Case {
        const char* fen;
        bool team1CanMate;
        bool team2CanMate;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, false},
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", false, false},
        {"4k3/7p/8/8/8/8/8/1N2K3 w - - 0 1", false, true},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", true, false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, false},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", true, false},
    };
    for (const Case& c : cases) {
        FenPosition p = fromFen(c.fen);
        EXPECT_EQ(hasMatingMaterial(&p.board, TEAM_1), c.team1CanMate) << c.fen;
        EXPECT_EQ(hasMatingMaterial(&p.board, TEAM_2), c.team2CanMate) << c.fen;
    }
}
