/*
 * Picks the best of a list of root moves by alpha-beta search, with scores seen from Team 1's
 * side: Team 1 maximises, Team 2 minimises. fastSearchMoves plays each root move on a Board, and
 * Searcher::search takes the resulting position down, through searchReplies while depth remains
 * and scoreReplies at depth 0. Both try moves in the order orderMoves rates them and record quiet
 * cutoffs, which steer later ordering. Results go into a table kept per thread; startSearch must
 * retire its old entries before each run, because scores depend on the weights and these are not
 * part of the key.
 */
#include "rules/fast/search.h"

#include <cassert>
#include <cstring>
#include <memory>

#include "rules/execute.h"
#include "rules/fast/evaluate.h"
#include "rules/fast/movegen.h"
#include "rules/fast/table.h"
#include "rules/search.h"

namespace {

constexpr int TABLE_SIZE_LOG2 = 16;  // 3.5 MB per searching thread
constexpr uint8_t NO_SQUARE = 64;

// These ranks must stay apart. rememberCutoff halves the history once a value passes 1 << 22, so a
// quiet move known only from history sorts below a killer at 1 << 23.
constexpr int32_t TABLE_MOVE_ORDER = 1 << 30;
constexpr int32_t CAPTURE_ORDER = 1 << 24;
constexpr int32_t KILLER_ORDER = 1 << 23;

// Score of a position whose side to move has no legal move: mate or stalemate.
int32_t noMoveScore(const PieceSets& sets, int side) {
    if (!sideInCheck(sets, side)) return 0;
    return side == FAST_TEAM_2 ? MATE_SCORE : -MATE_SCORE;
}

// The most a team's pieces can add to a score from here on: pieces only leave the board, and a
// pawn is at best a queen or a pawn on the last row.
int32_t mostReachable(const PieceSets& sets, int team, const FastWeights& w) {
    const Bitboard* p = sets.byKind[team];
    // Seven rows is the farthest a pawn gets from its back rank. Taking the larger of the two
    // values keeps the bound valid for weights under which an advanced pawn outscores a queen.
    int32_t pawnBest = w.value[PAWN] + 7 * w.pawnAdvance + w.bonus[PAWN];
    int32_t queenBest = w.value[QUEEN] + w.bonus[QUEEN];
    int32_t total = countSquares(p[PAWN]) * (pawnBest > queenBest ? pawnBest : queenBest);
    for (int kind = ROOK; kind < KING; ++kind)
        total += countSquares(p[kind]) * (w.value[kind] + w.bonus[kind]);
    return total + countSquares(p[KING]) * w.bonus[KING];
}

// Rows a team's pawns have come from their own back rank, summed.
int32_t pawnRowsAdvanced(Bitboard pawns, int team) {
    int32_t rows = 0;
    // Each pass clears the lowest set bit. Pawns on squares 12 and 36 stand on rows 1 and 4, which
    // gives 1 + 4 = 5 for Team 1 and 6 + 3 = 9 for Team 2.
    for (; pawns; pawns &= pawns - 1) {
        int row = lowestSquare(pawns) / 8;
        rows += team == FAST_TEAM_1 ? row : 7 - row;
    }
    return rows;
}

// The best score, for the side to move, that any position after one of its moves can have as
// the generator scores it: every own piece unattacked, the enemy king attacked, the most
// valuable enemy piece taken, the moving pawn two rows further. A bound, never below the truth.
int32_t replyScoreLimit(const PieceSets& sets, int side, const FastWeights& w) {
    const Bitboard* own = sets.byKind[side];
    const Bitboard* enemy = sets.byKind[1 - side];
    int32_t gain = countSquares(own[KING]) * w.bonus[KING];
    for (int kind = PAWN; kind < KING; ++kind)
        gain += countSquares(own[kind]) * (w.value[kind] + w.bonus[kind]);
    if (own[PAWN]) gain += w.pawnAdvance * (pawnRowsAdvanced(own[PAWN], side) + 2);
    int32_t loss = w.pawnAdvance * pawnRowsAdvanced(enemy[PAWN], 1 - side);
    int32_t mostValuable = 0;
    for (int kind = PAWN; kind < KING; ++kind) {
        if (enemy[kind] == 0) continue;
        // Enemy pieces count without their bonus, as if all were attacked, which keeps the limit
        // on the high side.
        loss += countSquares(enemy[kind]) * w.value[kind];
        // A taken pawn also takes its advance off the enemy's score; allowing all 7 rows covers a
        // pawn standing anywhere.
        int32_t single = w.value[kind] + (kind == PAWN ? 7 * w.pawnAdvance : 0);
        if (single > mostValuable) mostValuable = single;
    }
    int32_t limit = gain - (loss - mostValuable);
    // Team 2 wants low scores, so for it the negated limit is a floor that no reply can get below.
    return side == FAST_TEAM_1 ? limit : -limit;
}

// The last two different quiet moves that caused a cutoff at one depth, newest first. NO_SQUARE
// fills an empty slot.
struct Killers {
    uint8_t from[2];
    uint8_t to[2];
};

// State of one search run. The table and the weights are held by reference and must outlive it.
class Searcher {
  public:
    // unbeatable[team]: that team's mate score is above every score a position of the search can
    // have, so a node that reaches it needs to look no further.
    Searcher(TranspositionTable& table, const FastWeights& weights, const bool unbeatable[2])
        : table_(table), weights_(weights), unbeatable_{unbeatable[0], unbeatable[1]} {
        std::memset(history_, 0, sizeof history_);
        // memset writes single bytes, which suits NO_SQUARE only because Killers consists of
        // uint8_t fields.
        std::memset(killers_, NO_SQUARE, sizeof killers_);
    }

    uint64_t nodes() const { return nodes_; }

    // Backed-up score of `position` searched to `depth` (0: the best score of its replies).
    int32_t search(const FastPosition& position, int depth, int32_t alpha, int32_t beta) {
        // depth indexes killers_, hence the upper limit; fastSearchMoves starts one below its own
        // depth, at 31 or less.
        assert(depth >= 0 && depth < FAST_SEARCH_MAX_DEPTH);
        FastTableKey key = tableKeyOf(position);
        uint64_t hash = TranspositionTable::hashOf(key);
        uint8_t tableFrom = NO_SQUARE, tableTo = NO_SQUARE;
        // Stored bounds are used only from exactly this depth, since a deeper search may score the
        // position differently from plain minimax at this depth. An entry whose bounds do not
        // settle the window still supplies a move to try first.
        if (const TableEntry* e = table_.find(key, hash, depth)) {
            if (e->lower >= beta) return e->lower;
            if (e->upper <= alpha) return e->upper;
            if (e->lower == e->upper) return e->lower;
            // The move is copied out here because the recursion below may overwrite the slot that
            // e points to.
            tableFrom = e->bestFrom;
            tableTo = e->bestTo;
        } else if (const TableEntry* any = table_.findAnyDepth(key, hash)) {
            tableFrom = any->bestFrom;
            tableTo = any->bestTo;
        }

        FastMoveList list;
        generateCandidates(position, &list);
        orderMoves(&list, depth, position.side, tableFrom, tableTo);

        int32_t best;
        int bestIndex = -1;
        if (depth == 0) {
            best = scoreReplies(position, list, alpha, beta, &bestIndex);
        } else {
            best = searchReplies(position, list, depth, alpha, beta, &bestIndex);
        }
        // An index still at -1 means no reply was legal. Such a node is scored directly and not
        // stored.
        if (bestIndex < 0) return noMoveScore(position.sets, position.side);

        // A score outside the window proves only one side. With a window of 10 to 20, a best of 25
        // is stored as a lower bound and 7 as an upper bound, while 15 is exact and fills both.
        int32_t lower = best >= beta ? best : WORST_FOR_TEAM_1;
        int32_t upper = best <= alpha ? best : WORST_FOR_TEAM_2;
        // A side's own mate score that nothing can beat is exact whatever the window was, so it
        // too fills both bounds.
        bool unbeaten = best == (position.side == FAST_TEAM_1 ? MATE_SCORE : -MATE_SCORE) &&
                        unbeatable_[position.side];
        if ((best > alpha && best < beta) || unbeaten) lower = upper = best;
        const FastMove& m = list.moves[bestIndex];
        table_.store(key, hash, depth, lower, upper, m.from, m.to);
        return best;
    }

  private:
    // Depth 0: the leaves are the positions after each legal move, scored as the generator does.
    int32_t scoreReplies(const FastPosition& position, FastMoveList& list, int32_t alpha,
                         int32_t beta, int* bestIndex) {
        int side = position.side;
        int enemy = 1 - side;
        bool maximise = side == FAST_TEAM_1;
        int32_t best = maximise ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2;
        int32_t limit = replyScoreLimit(position.sets, side, weights_);
        // When no reply can get past the window, one legal move settles the bound.
        bool limitDecides = maximise ? limit <= alpha : limit >= beta;
        for (int i = 0; i < list.count; ++i) {
            pickNext(&list, i);
            const FastMove& m = list.moves[i];
            PieceSets after;
            applyForScoring(position, m, &after);
            // The enemy's attacks come first because they decide legality; the same map then
            // serves the score.
            Bitboard enemyAttacks = attackMap(after, enemy);
            if (m.type != KING_SIDE_CASTLING && m.type != QUEEN_SIDE_CASTLING) {
                // A side without a king gets an empty set here, so none of its moves is rejected.
                Bitboard kings = after.byKind[side][KING];
                Bitboard king = m.kind == KING ? squareBit(m.to)
                                               : (kings ? squareBit(highestSquare(kings)) : 0);
                if (king & enemyAttacks) continue;
            }
            // Tested only once a move has proved legal, so that mate and stalemate still reach
            // noMoveScore. The limit lies on or outside the window's edge, and search stores it as
            // a one-sided bound.
            if (limitDecides) {
                *bestIndex = i;
                return limit;
            }
            Bitboard ownAttacks = attackMap(after, side);
            ++nodes_;
            int32_t score = maximise ? scoreWithAttacks(after, weights_, ownAttacks, enemyAttacks)
                                     : scoreWithAttacks(after, weights_, enemyAttacks, ownAttacks);
            if (maximise ? score > best : score < best) {
                best = score;
                *bestIndex = i;
                if (maximise ? best >= beta : best <= alpha) {
                    rememberCutoff(m, 0, side);
                    break;
                }
                if (best == limit) break;  // nothing can be better
            }
        }
        return best;
    }

    int32_t searchReplies(const FastPosition& position, FastMoveList& list, int depth,
                          int32_t alpha, int32_t beta, int* bestIndex) {
        int side = position.side;
        bool maximise = side == FAST_TEAM_1;
        int32_t best = maximise ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2;
        for (int i = 0; i < list.count; ++i) {
            pickNext(&list, i);
            const FastMove& m = list.moves[i];
            FastPosition child;
            // Below the root a promoting pawn becomes a queen, the default of applyMove; root
            // moves carry their own promotionKind.
            applyMove(position, m, &child);
            if (!isLegalAfter(child.sets, side, m)) continue;
            ++nodes_;
            int32_t score = search(child, depth - 1, alpha, beta);
            if (maximise ? score > best : score < best) {
                best = score;
                *bestIndex = i;
                // alpha and beta are this call's copies. search keeps the window it was given,
                // which it needs to tell an exact score from a bound.
                if (maximise) {
                    if (best > alpha) alpha = best;
                } else {
                    if (best < beta) beta = best;
                }
                if (alpha >= beta) {
                    rememberCutoff(m, depth, side);
                    break;
                }
                if (best == (maximise ? MATE_SCORE : -MATE_SCORE) && unbeatable_[side]) break;
            }
        }
        return best;
    }

    void orderMoves(FastMoveList* list, int depth, int side, uint8_t tableFrom, uint8_t tableTo) {
        const Killers& k = killers_[depth];
        for (int i = 0; i < list->count; ++i) {
            FastMove& m = list->moves[i];
            int32_t order;
            // Real squares run from 0 to 63, so with NO_SQUARE in place of a table move this
            // matches nothing.
            if (m.from == tableFrom && m.to == tableTo) {
                order = TABLE_MOVE_ORDER;
            } else if (m.captured) {
                // The victim's value decides and the lower attacking kind breaks ties: the factor
                // 8 exceeds the widest gap between kinds, 6 - 1 = 5. A pawn (kind 1) taking a
                // queen sorts 4 ahead of a queen (kind 5) taking one.
                order = CAPTURE_ORDER + weights_.value[m.captured] * 8 - m.kind;
            } else if ((m.from == k.from[0] && m.to == k.to[0]) ||
                       (m.from == k.from[1] && m.to == k.to[1])) {
                order = KILLER_ORDER;
            } else {
                order = history_[side][m.from][m.to];
            }
            m.order = order;
        }
    }

    // Moves the best remaining move to slot i.
    static void pickNext(FastMoveList* list, int i) {
        // Selecting one move per call spares a full sort when a cutoff comes early. Slots below i
        // are not touched again, so an index recorded for an earlier move still names it.
        int best = i;
        for (int j = i + 1; j < list->count; ++j) {
            if (list->moves[j].order > list->moves[best].order) best = j;
        }
        if (best != i) {
            FastMove t = list->moves[i];
            list->moves[i] = list->moves[best];
            list->moves[best] = t;
        }
    }

    void rememberCutoff(const FastMove& m, int depth, int side) {
        // Captures have their own rank above the killers and would only push quiet moves out of
        // the two slots.
        if (m.captured) return;
        Killers& k = killers_[depth];
        // A repeat of the newest killer is not shifted down, or both slots would hold the same
        // move.
        if (k.from[0] != m.from || k.to[0] != m.to) {
            k.from[1] = k.from[0];
            k.to[1] = k.to[0];
            k.from[0] = m.from;
            k.to[0] = m.to;
        }
        int32_t& h = history_[side][m.from][m.to];
        // Cutoffs with more depth left weigh more: depth 0 adds 1, depth 3 adds 16.
        h += (depth + 1) * (depth + 1);
        if (h > KILLER_ORDER / 2) {
            // Both sides' counters are halved together, which roughly keeps their proportions
            // while older cutoffs fade.
            for (auto& bySide : history_)
                for (auto& byFrom : bySide)
                    for (int32_t& value : byFrom) value /= 2;
        }
    }

    TranspositionTable& table_;
    const FastWeights& weights_;
    bool unbeatable_[2];
    uint64_t nodes_ = 0;
    int32_t history_[2][64][64];
    Killers killers_[FAST_SEARCH_MAX_DEPTH];
};

thread_local uint64_t nodesSearched = 0;

TranspositionTable& threadTable() {
    // Built at the thread's first search and reused by its later ones, so searching threads share
    // no entries and need no lock.
    thread_local std::unique_ptr<TranspositionTable> table;
    if (!table) table = std::make_unique<TranspositionTable>(TABLE_SIZE_LOG2);
    return *table;
}

}  // namespace

FastSearchResult fastSearchMoves(const Position& position, int depth, const MoveSet* moves,
                                 int level) {
    const Board* board = &position.board;
    int team = position.team;
    const Move* previousMove = &position.previousMove;
    assert(moves != nullptr && moves->count > 0);
    assert(depth >= 1 && depth <= FAST_SEARCH_MAX_DEPTH);
    assert(fastSearchSupports(board));
    TranspositionTable& table = threadTable();
    table.startSearch();
    bool maximise = team == 0;
    int side = maximise ? FAST_TEAM_1 : FAST_TEAM_2;
    int opponent = maximise ? FAST_TEAM_2 : FAST_TEAM_1;
    const FastWeights& weights = fastWeightsFor(level);
    FastPosition root;
    // The root is loaded only for its piece sets, from which the mate bounds are computed; its
    // castling bits go unread, hence the 0.
    loadFastPosition(&root, board, side, 0, previousMove);
    bool unbeatable[2] = {mostReachable(root.sets, FAST_TEAM_1, weights) < MATE_SCORE,
                          mostReachable(root.sets, FAST_TEAM_2, weights) < MATE_SCORE};
    // On the heap because the history alone takes 2 * 64 * 64 * 4 = 32768 bytes. A new one per
    // call starts with empty killers and history.
    auto searcher = std::make_unique<Searcher>(table, weights, unbeatable);
    int childDepth = depth - 1;

    FastSearchResult result{0, maximise ? WORST_FOR_TEAM_1 : WORST_FOR_TEAM_2, 0};
    for (int i = 0; i < moves->count; ++i) {
        // A later move can only replace the choice by a strictly better score.
        if (unbeatable[side] && result.score == (maximise ? MATE_SCORE : -MATE_SCORE)) break;
        const Move* m = moves->items[i];
        Board trial;
        cloneBoard(board, &trial);
        // Each root move starts from a fresh copy of the board and the rights, so one trial cannot
        // affect the next or the caller's position.
        CastlingRights rights = position.castling;
        executeMove(&trial, &rights, m, previousMove);
        uint8_t lost = packCastlingRights(rights);
        FastPosition child;
        // The root move is the child's previous move, from which its en passant column is taken.
        loadFastPosition(&child, &trial, opponent, lost, m);
        int32_t score;
        if (maximise) {
            // The best score so far is the window's edge, so a move that cannot beat it returns a
            // value no higher and leaves the choice alone. Root scores of 3, 5 and 5 pick index 1,
            // the first of the equals.
            score = searcher->search(child, childDepth, result.score, WORST_FOR_TEAM_2);
            if (score > result.score) {
                result.score = score;
                result.index = i;
            }
        } else {
            score = searcher->search(child, childDepth, WORST_FOR_TEAM_1, result.score);
            if (score < result.score) {
                result.score = score;
                result.index = i;
            }
        }
    }
    // The searcher counts only positions below the root moves, so the root moves are added here.
    result.nodes = searcher->nodes() + static_cast<uint64_t>(moves->count);
    nodesSearched += result.nodes;
    return result;
}

FastSearchResult fastSearchMoves(const Board* board, int team, int depth, const MoveSet* moves,
                                 const Move* previousMove, int level) {
    Position position{*board, team, saveCastlingRights(), *previousMove};
    return fastSearchMoves(position, depth, moves, level);
}

uint64_t fastNodesSearched() { return nodesSearched; }
