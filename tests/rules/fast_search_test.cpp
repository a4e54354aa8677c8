// The game's search (bestMove / bestMoveHelper, fast) against the literal minimax
// (referenceBestMove / referenceBestMoveHelper) on positions reached by seeded random play.
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "rules/attacks.h"
#include "rules/execute.h"
#include "rules/fast/evaluate.h"
#include "rules/fast/movegen.h"
#include "rules/fast/perft.h"
#include "rules/fast/position.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/reference_search.h"
#include "rules/search.h"
#include "rules/search_suite.h"
#include "rules_helpers.h"

namespace {

// A position as the player to move finds it: the board, the side, the last move (needed for en
// passant) and the castling flags. The core keeps its castling flags in global state, so a copy
// travels with each position and has to be put back with restoreCastlingRights before the core
// generates or searches from it.
struct Played {
    Board board;
    int team;
    Move previous;
    CastlingRights rights;
};

// A position in FEN-like text, for failure messages.
std::string describe(const Played& p) {
    // Indexed by piece code without the team offset, with a blank for code 0. A team 2 king is 26,
    // which becomes 6 and so 'K', then is lowered to 'k'.
    static const char LETTERS[] = " PRNBQK";
    std::string text;
    // Row 7 comes first because FEN starts with the eighth rank. A run of empty squares is held in
    // gap and written before the next piece or at the end of the row, so a lone team 1 king on
    // column 4 gives "4K3".
    for (int row = 7; row >= 0; --row) {
        int gap = 0;
        for (int column = 0; column < 8; ++column) {
            int8_t code = getPieceAt(&p.board, row, column);
            if (code == 0) {
                ++gap;
                continue;
            }
            if (gap) text += static_cast<char>('0' + gap);
            gap = 0;
            bool two = isTeam_2(code);
            char letter = LETTERS[two ? code - TEAM_2_OFFSET : code];
            text += two ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        if (gap) text += static_cast<char>('0' + gap);
        if (row > 0) text += '/';
    }
    text += p.team == TEAM_1 ? " w " : " b ";
    // The flags record rights that are lost, so a letter is written when its flag is false. With
    // everything lost nothing is written here, not even the dash of real FEN.
    text += p.rights.team1KingSideLost ? "" : "K";
    text += p.rights.team1QueenSideLost ? "" : "Q";
    text += p.rights.team2KingSideLost ? "" : "k";
    text += p.rights.team2QueenSideLost ? "" : "q";
    text += " previous " + std::to_string(p.previous.piece) + " " +
            std::to_string(p.previous.fromRow) + std::to_string(p.previous.fromCol) + "-" +
            std::to_string(p.previous.toRow) + std::to_string(p.previous.toCol);
    return text;
}

// buildNewBoard hands over a board that must be destroyed. Copying it to a value lets positions be
// stored and copied without thinking about ownership.
Board startBoard() {
    Board* start = buildNewBoard();
    Board copy = *start;
    destroyBoard(start);
    return copy;
}

// Castling moves carry negative marks in place of squares, so they must be ruled out before the
// target is looked up. An en passant capture lands on an empty square and does not count here.
bool isCapture(const Board& board, const Move* move) {
    return !isCastlingMove(move) && getPieceAt(&board, move->toRow, move->toCol) != 0;
}

// Seeded random legal games from the start. Captures are preferred (captureBias percent of the
// plies that have one) so that material comes off and the endgames arrive. `keep` sees every
// position with its legal moves and the ply; at most `perGame` positions are kept from one game.
template <typename Keep>
std::vector<Played> randomPlay(uint32_t seed, int games, int captureBias, int perGame, Keep keep) {
    // The standard fixes the output of mt19937 for a given seed. Plain remainders are used on it
    // because the results of the library's distributions may differ between implementations.
    std::mt19937 random(seed);
    std::vector<Played> kept;
    for (int game = 0; game < games; ++game) {
        // The flags are global, so without this a game would start with the rights lost in the
        // game before it.
        resetCastlingRights();
        Played p{startBoard(), TEAM_1, emptyMove(), saveCastlingRights()};
        int keptHere = 0;
        // A game stops at 400 plies, at its quota of kept positions, or when the side to move has
        // no legal move.
        for (int ply = 0; ply < 400 && keptHere < perGame; ++ply) {
            // executeMove updates only the global flags, so they are copied into the position
            // before the rule sees it or it is kept.
            p.rights = saveCastlingRights();
            MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previous, 1);
            if (moves->count == 0) {
                destroyMoveSet(moves);
                break;
            }
            // The rule runs in the middle of a game. It must leave the castling flags as it found
            // them, because executeMove below carries on from them.
            if (keep(p, moves, ply)) {
                kept.push_back(p);
                ++keptHere;
            }
            std::vector<int> captures;
            for (int i = 0; i < moves->count; ++i) {
                if (isCapture(p.board, getMove(moves, i))) captures.push_back(i);
            }
            int pick;
            // The percentage is drawn only when a capture exists, so the use of random numbers
            // depends on the position. With a bias of 0 this branch is never taken, but a capture
            // can still come up among all the moves.
            if (!captures.empty() && static_cast<int>(random() % 100) < captureBias) {
                pick = captures[random() % captures.size()];
            } else {
                pick = static_cast<int>(random() % static_cast<uint32_t>(moves->count));
            }
            // Copied, because the move belongs to the set destroyed on the next line.
            Move chosen = *getMove(moves, pick);
            destroyMoveSet(moves);
            // executeMove needs the move before this one, so previous is replaced only after the
            // call.
            executeMove(&p.board, &chosen, &p.previous);
            p.previous = chosen;
            p.team = opponentOf(p.team);
        }
    }
    // The flags of the last game are cleared here. Whoever uses the kept positions has to restore
    // each one's own rights first.
    resetCastlingRights();
    return kept;
}

// The depth argument is not searched as it stands: searchDepthUsed combines it with the board to
// give the depth for that position.
struct GameSearch {
    const char* caller;
    int depthArgument;
    int level;
};

// The computer's searches at its three levels; the hint is (2, level 3), the same as level 3.
const GameSearch GAME_SEARCHES[] = {
    {"computer level 1", 1, 1},
    {"computer level 2", 2, 2},
    {"computer level 3 and hint", 2, 3},
};

// What a run covered, so that a case can fail when its positions were too few or held no mate.
struct Tally {
    int searches = 0;
    int mates = 0;
};

// Runs both searches on one move list and asks for the same index as well as the same score. Equal
// scores are common at low depth, so the index shows that ties are broken alike too.
void expectSameChoice(const Played& p, int depth, int level, const char* caller, Tally* tally) {
    restoreCastlingRights(p.rights);
    std::string where = describe(p) + " | " + caller + ", depth " + std::to_string(depth);
    MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previous, level);
    // The index of a choice means nothing without moves. A failed ASSERT leaves only this helper,
    // and the caller goes on with its next search.
    ASSERT_GT(moves->count, 0) << where;
    // The search works on a copy, so p.board stays as the untouched original for the comparison of
    // all 64 squares.
    Board board = p.board;
    SearchResult* fast = bestMoveHelper(&board, p.team, depth, moves, &p.previous, level);
    EXPECT_EQ(std::memcmp(board.squares, p.board.squares, 64), 0) << where;
    // The reference search runs next on the same board and the same global flags. This check and
    // the one above show whether it starts from the position the fast search was given.
    EXPECT_TRUE(sameRights(saveCastlingRights(), p.rights)) << where;
    SearchResult* reference =
        referenceBestMoveHelper(&board, p.team, depth, moves, &p.previous, level);
    EXPECT_EQ(fast->index, reference->index) << where;
    EXPECT_EQ(fast->score, reference->score) << where;
    ++tally->searches;
    // A mate counts for either side, and it is taken from the reference score so that the tally
    // does not depend on the search under test.
    if (reference->score == MATE_SCORE || reference->score == -MATE_SCORE) ++tally->mates;
    delete fast;
    delete reference;
    destroyMoveSet(moves);
}

// Each position is searched three times, once for each entry of GAME_SEARCHES. A minimum of 150
// searches therefore asks for 50 positions.
void expectSameChoices(const std::vector<Played>& positions, Tally* tally) {
    for (const Played& p : positions) {
        for (const GameSearch& search : GAME_SEARCHES) {
            expectSameChoice(p, searchDepthUsed(search.depthArgument, &p.board), search.level,
                             search.caller, tally);
        }
    }
}

// Takes a plain function pointer, so both isCastlingMove and isEnPassant can be passed directly.
bool hasMove(const MoveSet* moves, bool (*test)(const Move*)) {
    for (int i = 0; i < moves->count; ++i) {
        if (test(getMove(moves, i))) return true;
    }
    return false;
}

bool isEnPassant(const Move* m) {
    return !isCastlingMove(m) && (m->piece == PAWN || m->piece == PAWN + TEAM_2_OFFSET) &&
           m->fromCol != m->toCol;
}

// applyMove does what executeMove does: the same board, castling flags and square sets.
void expectSameExecution(const Played& p, const FastPosition& position, const FastMove& fastMove) {
    FastPosition child;
    applyMove(position, fastMove, &child);
    Move move = toMove(fastMove, position.side);
    Board board = p.board;
    // executeMove changes the global flags, so they are set to the position's own first. The
    // result is read in packed form, and the flags are put back for the caller, which is still
    // looping over the same position.
    restoreCastlingRights(p.rights);
    executeMove(&board, &move, &p.previous);
    uint8_t lost = packCastlingRights(saveCastlingRights());
    restoreCastlingRights(p.rights);
    FastPosition loaded;
    // Builds a position from scratch out of the core's board. Comparing the child with it checks
    // the square sets that applyMove produced against sets derived from the squares alone.
    loadFastPosition(&loaded, &board, child.side, lost, &move);
    EXPECT_EQ(std::memcmp(child.squares, board.squares, 64), 0)
        << describe(p) << " " << moveName(&move);
    EXPECT_EQ(child.castlingLost, lost) << describe(p) << " " << moveName(&move);
    EXPECT_EQ(std::memcmp(&child.sets, &loaded.sets, sizeof child.sets), 0)
        << describe(p) << " " << moveName(&move);
    EXPECT_EQ(child.passedColumn, loaded.passedColumn) << describe(p) << " " << moveName(&move);
}

class FastSearch : public RulesTest {};

}  // namespace

// The fast generator lists the same legal moves with the same scores as getLegalMoves.
TEST_F(FastSearch, GeneratorAndEvaluationMatchTheCore) {
    using Listed = std::tuple<int, int, int, int, int, int>;
    int checked = 0;
    // The quota equals the 400 ply limit, so every position with a legal move is kept from all 60
    // games.
    std::vector<Played> positions =
        randomPlay(11, 60, 50, 400, [](const Played&, const MoveSet*, int) { return true; });
    for (const Played& p : positions) {
        // randomPlay left the flags reset, and getLegalMoves takes castling rights from them.
        restoreCastlingRights(p.rights);
        for (int level = 1; level <= 3; ++level) {
            // Multisets leave the order of generation out of the comparison but still notice a
            // move that is listed twice.
            std::multiset<Listed> core, fast;
            MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previous, level);
            for (int i = 0; i < moves->count; ++i) {
                const Move* m = getMove(moves, i);
                core.emplace(m->piece, m->fromRow, m->fromCol, m->toRow, m->toCol, m->score);
            }
            destroyMoveSet(moves);
            FastPosition position;
            loadFastPosition(&position, &p.board, fastSideOf(p.team), packCastlingRights(p.rights),
                             &p.previous);
            FastMoveList list;
            // The candidates may leave their own king attacked. Each is applied once, and the
            // resulting sets serve both the legality test and the score.
            generateCandidates(position, &list);
            for (int i = 0; i < list.count; ++i) {
                PieceSets after;
                applyForScoring(position, list.moves[i], &after);
                if (!isLegalAfter(after, position.side, list.moves[i])) continue;
                Move m = toMove(list.moves[i], position.side);
                fast.emplace(m.piece, m.fromRow, m.fromCol, m.toRow, m.toCol,
                             fastEvaluate(after, fastWeightsFor(level)));
                // Executing a move does not depend on the evaluation level, so checking it once
                // for each move is enough.
                if (level == 1) expectSameExecution(p, position, list.moves[i]);
            }
            EXPECT_EQ(core, fast) << describe(p) << " level " << level;
            ++checked;
        }
    }
    // Every position adds three, one for each level, so this asks for more than 1000 positions.
    EXPECT_GT(checked, 3000);
}

TEST_F(FastSearch, PerftCountsMatchTheCore) {
    // The rule holds at plies 7, 30, 53 and so on. With a quota of two, a game that lasts long
    // enough gives plies 7 and 30.
    std::vector<Played> positions = randomPlay(
        12, 40, 60, 2, [](const Played&, const MoveSet*, int ply) { return ply % 23 == 7; });
    for (const Played& p : positions) {
        restoreCastlingRights(p.rights);
        EXPECT_EQ(fastPerft(&p.board, p.team, &p.previous, 3),
                  perft(&p.board, p.team, &p.previous, 3))
            << describe(p);
        EXPECT_TRUE(sameRights(saveCastlingRights(), p.rights));
    }
    FenPosition kiwipete =
        fromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    restoreCastlingRights(kiwipete.castling);
    // The published count for this well-known position at depth 3. The comparisons above would
    // miss an error shared by both counters, while a fixed number does not. No promotion occurs
    // within three plies here, so counting a promotion as one move makes no difference.
    EXPECT_EQ(fastPerft(&kiwipete.board, kiwipete.team, &kiwipete.previousMove, 3), 97862u);
}

// True when one of the moves leaves the other side without a legal move (mate or stalemate).
bool endsTheGameInOne(const Played& p, const MoveSet* moves) {
    int opponent = opponentOf(p.team);
    bool found = false;
    for (int i = 0; i < moves->count && !found; ++i) {
        Board after = p.board;
        // Each trial move may have changed the global flags, so every one starts again from the
        // position's rights.
        restoreCastlingRights(p.rights);
        executeMove(&after, getMove(moves, i), &p.previous);
        // The move just made is passed as the previous one, so an en passant capture counts as a
        // reply that keeps the game going.
        MoveSet* replies = getLegalMoves(&after, opponent, getMove(moves, i), 1);
        found = replies->count == 0;
        destroyMoveSet(replies);
    }
    // randomPlay calls this through a keep rule and then continues its game from these flags.
    restoreCastlingRights(p.rights);
    return found;
}

using KeepRule = std::function<bool(const Played&, const MoveSet*, int)>;

// One family of positions: how its games are played, which positions are kept, and what the run
// must have covered to count.
struct SameChoicesCase {
    const char* name;
    uint32_t seed;
    int games;
    int captureBias;
    int perGame;
    // Makes a fresh rule for each run (a rule may count what it kept).
    std::function<KeepRule()> rule;
    int leastSearches;
    bool needsMate;
    bool needsEnPassantAndCastling;
};

// GoogleTest finds this function by argument lookup and prints the case name. Otherwise it would
// show the raw bytes of the struct.
void PrintTo(const SameChoicesCase& c, std::ostream* out) { *out << c.name; }

// Both limits are included. The default of 1 accepts every ply, while 7 accepts only multiples of
// 7, which spaces out the positions taken from one game. The values are captured by copy because
// the rule outlives this call.
KeepRule piecesBetween(int fewest, int most, int everyPly = 1) {
    return [=](const Played& p, const MoveSet*, int ply) {
        int pieces = totalPieces(&p.board);
        return ply % everyPly == 0 && pieces >= fewest && pieces <= most;
    };
}

// The minimums sit below the most a case can reach. Thirty games with two positions each give at
// most 180 searches, and 150 are asked for; with one position each the limit is 90, and 75 are
// asked for.
const SameChoicesCase SAME_CHOICES_CASES[] = {
    {"Openings", 21, 30, 0, 2,
     [] {
         return KeepRule([](const Played&, const MoveSet*, int ply) {
             return ply == 1 || ply == 4 || ply == 9;
         });
     },
     150, false, false},
    {"Middlegames", 22, 30, 35, 2, [] { return piecesBetween(14, 28, 7); }, 150, false, false},
    {"TenPieces", 23, 30, 70, 1, [] { return piecesBetween(10, 10); }, 75, false, false},
    {"EightOrNinePieces", 24, 30, 70, 1, [] { return piecesBetween(8, 9); }, 75, false, false},
    {"SevenOrFewerPieces", 25, 30, 70, 1, [] { return piecesBetween(0, 7); }, 75, false, false},
    {"MateOrStalemateInOne", 26, 60, 70, 1,
     [] {
         return KeepRule([](const Played& p, const MoveSet* moves, int) {
             return totalPieces(&p.board) <= 12 && endsTheGameInOne(p, moves);
         });
     },
     60, true, false},
    {"EnPassantOrCastlingAvailable", 27, 120, 10, 1,
     [] {
         // The counter is shared because std::function copies its lambda, and all copies must
         // count together. Each call of the factory starts again from zero.
         auto castling = std::make_shared<int>(0);
         return KeepRule([castling](const Played&, const MoveSet* moves, int) {
             bool p = hasMove(moves, isEnPassant), c = hasMove(moves, isCastlingMove);
             // After 20 kept positions with castling, one that offers only castling is passed
             // over. The game then plays on and can still reach the other kind.
             if (c && !p && *castling >= 20) return false;
             if (c) ++*castling;
             return p || c;
         });
     },
     0, false, true},
};

// The flags are reset on both sides of each case, so neither the cases nor later tests inherit
// rights lost in a search or a game.
class SameChoices : public ::testing::TestWithParam<SameChoicesCase> {
  protected:
    void SetUp() override { resetCastlingRights(); }
    void TearDown() override { resetCastlingRights(); }
};

// The fast search makes the plain minimax's choice for every search the game makes, on
// positions of random games chosen by each case's rule.
TEST_P(SameChoices, AsThePlainMinimax) {
    const SameChoicesCase& c = GetParam();
    std::vector<Played> positions = randomPlay(c.seed, c.games, c.captureBias, c.perGame, c.rule());
    Tally tally;
    expectSameChoices(positions, &tally);
    // A rule that matched almost nothing would otherwise let the case pass without testing much.
    EXPECT_GE(tally.searches, c.leastSearches);
    if (c.needsMate) {
        EXPECT_GT(tally.mates, 0);
    }
    if (c.needsEnPassantAndCastling) {
        int passing = 0, castling = 0;
        for (const Played& p : positions) {
            // Castling moves appear only if the position's own rights are in force. These counts
            // stand in for the minimum number of searches, which is 0 for this case.
            restoreCastlingRights(p.rights);
            MoveSet* moves = getLegalMoves(&p.board, p.team, &p.previous, 1);
            passing += hasMove(moves, isEnPassant);
            castling += hasMove(moves, isCastlingMove);
            destroyMoveSet(moves);
        }
        resetCastlingRights();
        EXPECT_GE(passing, 5);
        EXPECT_GE(castling, 5);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so the case names are
// written without spaces.
INSTANTIATE_TEST_SUITE_P(FastSearch, SameChoices, ::testing::ValuesIn(SAME_CHOICES_CASES),
                         [](const ::testing::TestParamInfo<SameChoicesCase>& info) {
                             return std::string(info.param.name);
                         });

// The public entry: a copy of the chosen move, null without moves, board and flags kept.
TEST_F(FastSearch, BestMoveReturnsTheReferenceMove) {
    // Besides ordinary play the list holds an en passant chance on f6, a stalemate, a checkmate, a
    // back-rank mate in one by the rook on d1, and a bare king against a pawn. The stalemate and
    // the checkmate are the two without a legal move.
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
        "7k/5Q2/6K1/8/8/8/8/8 b - -",
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -",
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
        "8/8/8/4k3/8/8/4P3/4K3 b - -",
    };
    for (const char* fen : fens) {
        FenPosition p = fromFen(fen);
        for (int depth = 1; depth <= 2; ++depth) {
            restoreCastlingRights(p.castling);
            Move* reference = referenceBestMove(&p.board, p.team, &p.previousMove, depth, 2);
            Board board = p.board;
            Move* fast = bestMove(&board, p.team, &p.previousMove, depth, 2);
            EXPECT_EQ(std::memcmp(board.squares, p.board.squares, 64), 0) << fen;
            EXPECT_TRUE(sameRights(saveCastlingRights(), p.castling)) << fen;
            // Both must agree that there is no move before either pointer is read, so this check
            // has to stop the test.
            ASSERT_EQ(fast == nullptr, reference == nullptr) << fen;
            if (fast != nullptr) {
                EXPECT_EQ(moveName(fast), moveName(reference)) << fen << " depth " << depth;
                EXPECT_EQ(fast->piece, reference->piece) << fen;
                EXPECT_EQ(fast->score, reference->score) << fen;
            }
            destroyMove(fast);
            destroyMove(reference);
        }
    }
}

// The benchmark suite: at least 30 valid positions, on which the cheapest game search agrees.
TEST_F(FastSearch, BenchmarkSuiteIsValidAndAgreesAtLevelOne) {
    const std::vector<SuitePosition>& suite = searchSuite();
    EXPECT_GE(suite.size(), 30u);
    for (const SuitePosition& entry : suite) {
        FenPosition p = fromFen(entry.fen);
        // The same depth that the "computer level 1" entry of GAME_SEARCHES leads to on this
        // board.
        int depth = searchDepthUsed(1, &p.board);
        SearchRun reference = runReferenceSearch(p, depth, 1);
        SearchRun fast = runFastSearch(p, depth, 1, 1);
        EXPECT_EQ(fast.index, reference.index) << entry.name;
        EXPECT_EQ(fast.score, reference.score) << entry.name;
        EXPECT_GT(fast.nodes, 0u) << entry.name;
    }
}

// Boards no game reaches go to the literal search, with the same results and no overflow.
TEST_F(FastSearch, BoardsOutsidePlayTakeTheLiteralSearch) {
    // Three boards, each odd in its own way: two kings for team 1, a code 9 that stands for no
    // piece, and 17 queens.
    Board twoKings =
        boardWith({{0, 4, KING}, {0, 0, KING}, {7, 4, KING + TEAM_2_OFFSET}, {3, 3, QUEEN}});
    Board unknownCode =
        boardWith({{0, 4, KING}, {7, 4, KING + TEAM_2_OFFSET}, {3, 3, 9}, {5, 5, ROOK}});
    // The braces clear every square, which matters because only some are set below. Sixteen queens
    // on rows 1 and 2, one more on row 3 and the king make 18 pieces, two more than a side starts
    // with.
    Board queens{};
    for (int column = 0; column < 8; ++column) {
        for (int row = 1; row <= 2; ++row) setPieceAt(&queens, row, column, QUEEN);
    }
    setPieceAt(&queens, 3, 0, QUEEN);
    setPieceAt(&queens, 0, 4, KING);
    setPieceAt(&queens, 7, 7, KING + TEAM_2_OFFSET);
    for (const Board* board : {&twoKings, &unknownCode, &queens}) {
        // This answer sends the board to the literal search. The calls below go through the normal
        // entry, so they check the hand-over and not just the test for it.
        EXPECT_FALSE(fastSearchSupports(board));
        MoveSet* moves = getLegalMoves(board, TEAM_1, &emptyMove(), 2);
        ASSERT_GT(moves->count, 0);
        SearchResult* fast = bestMoveHelper(board, TEAM_1, 1, moves, &emptyMove(), 2);
        SearchResult* reference = referenceBestMoveHelper(board, TEAM_1, 1, moves, &emptyMove(), 2);
        EXPECT_EQ(fast->index, reference->index);
        EXPECT_EQ(fast->score, reference->score);
        delete fast;
        delete reference;
        destroyMoveSet(moves);
    }
}
