/*
 * Chooses a move by iterative deepening: an alpha-beta search of the root moves is repeated one
 * ply deeper at a time until a depth, node, time or stop bound ends it. The recursion is kept as
 * frames in a vector, where a parent fills the next frame's position and pushes it, and the child
 * gives its score back through one shared field, to be negated. This lets run() return in the
 * middle of an iteration and go on later from the same frame. Position keys serve both the
 * transposition table and the search for repetitions, and the table, killers and history carry
 * over from one depth to the next to improve move ordering. Quiescence search takes over where the
 * depth runs out.
 */
#include "rules/deep/search.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "rules/deep/evaluation.h"
#include "rules/fast/movegen.h"

namespace {

constexpr int INFINITE_SCORE = 32500;
// A frame at ply 99 is evaluated instead of searched further, so the arrays of MAX_PLY + 2 slots
// hold every child that is filled in.
constexpr int MAX_PLY = 100;
// Once this many checks have been answered on a quiescence path, a checked side is treated as if
// it were not in check. Without the cap, check evasions could go on down to the ply limit.
constexpr int MAX_QUIESCENCE_CHECKS = 6;
// The table is cleared in blocks of 1024 entries (16 KB).
constexpr int TABLE_BLOCK_LOG2 = 10;

// --- position keys

struct KeyTables {
    uint64_t piece[27][64];  // by piece code; code 0 (empty) stays zero
    uint64_t castling[16];
    uint64_t passed[9];  // by en-passant column + 1; slot 0 (none) stays zero
    uint64_t side;
};

// The fixed seed yields the same keys in every run, which keeps table collisions and therefore
// counted searches repeatable. The order of the loops is part of the result: a draw added before
// the others changes the keys that follow it.
KeyTables buildKeyTables() {
    KeyTables t{};
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    auto next = [&state]() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    for (int code = 1; code < 27; ++code)
        for (int square = 0; square < 64; ++square) t.piece[code][square] = next();
    for (uint64_t& k : t.castling) k = next();
    for (int c = 1; c < 9; ++c) t.passed[c] = next();
    t.side = next();
    return t;
}

// Built on first use; the language guarantees that a function's static is initialised once even
// when threads arrive together.
const KeyTables& keys() {
    static const KeyTables tables = buildKeyTables();
    return tables;
}

// Anything that is not a code from 1 to 26 contributes zero, so XORing it leaves the key alone and
// the table is never indexed out of range.
uint64_t pieceKey(int8_t code, int square) {
    return code > 0 && code < 27 ? keys().piece[code][square] : 0;
}

uint64_t fullKey(const FastPosition& p) {
    const KeyTables& k = keys();
    // The en-passant column is -1 when there is none, which lands on the zero slot.
    uint64_t key = k.castling[p.castlingLost & 15] ^ k.passed[p.passedColumn + 1];
    if (p.side == FAST_TEAM_2) key ^= k.side;
    for (int square = 0; square < 64; ++square) key ^= pieceKey(p.squares[square], square);
    return key;
}

bool isCastling(const FastMove& m) {
    return m.type == KING_SIDE_CASTLING || m.type == QUEEN_SIDE_CASTLING;
}

// Updates the key without a walk over the board. XOR undoes itself, so each term that changed is
// taken out with its old value and put in with its new one. Every square the move alters has to be
// touched, or the result no longer equals fullKey of the new position and repetitions are missed.
uint64_t keyAfter(const FastPosition& before, const FastMove& m, const FastPosition& after,
                  uint64_t key) {
    const KeyTables& k = keys();
    key ^= k.side;
    key ^= k.castling[before.castlingLost & 15] ^ k.castling[after.castlingLost & 15];
    key ^= k.passed[before.passedColumn + 1] ^ k.passed[after.passedColumn + 1];
    auto touch = [&](int s) {
        key ^= pieceKey(before.squares[s], s) ^ pieceKey(after.squares[s], s);
    };
    touch(m.from);
    touch(m.to);
    // The captured pawn stands on the mover's row and the destination's column: from 36 to 45 it
    // is on 32 | 5 = 37.
    if (m.type == PASSING_CAPTURE) touch((m.from & ~7) | (m.to & 7));
    if (isCastling(m)) {
        // The king's two squares are already done; the rook's follow, 7 and 5 or 0 and 3, counted
        // from the start of the king's row.
        int base = m.from & ~7;
        if (m.type == KING_SIDE_CASTLING) {
            touch(base + 7);
            touch(base + 5);
        } else {
            touch(base);
            touch(base + 3);
        }
    }
    return key;
}

// --- transposition table

enum Bound : uint8_t { NO_BOUND, UPPER_BOUND, LOWER_BOUND, EXACT_BOUND };

// Sixteen bytes, on which the block size in the table's clearing comment rests. The slot comes
// from the key's low bits alone, so the full key is kept to tell apart positions that share a
// slot. Squares of 64 mean that no move is known.
struct Entry {
    uint64_t key;
    int16_t score;
    uint8_t depth;
    uint8_t bound;
    uint8_t from;
    uint8_t to;
    uint8_t age;
    uint8_t unused;
};

// Mate scores count plies from the root, but a table entry can be reached at different plies, so
// it holds the distance from its own node. DEEP_MATE_SCORE - 7 found at ply 5 is stored as
// DEEP_MATE_SCORE - 2, and fromStored turns that into DEEP_MATE_SCORE - 5 at ply 3.
int toStored(int score, int ply) {
    if (score >= DEEP_MATE_BOUND) return score + ply;
    if (score <= -DEEP_MATE_BOUND) return score - ply;
    return score;
}

int fromStored(int score, int ply) {
    if (score >= DEEP_MATE_BOUND) return score - ply;
    if (score <= -DEEP_MATE_BOUND) return score + ply;
    return score;
}

// Both end rows can be tested without the side, since a pawn never moves onto its own back rank.
bool isPromotion(const FastMove& m) { return m.kind == PAWN && (m.to >= 56 || m.to < 8); }

bool isQuiet(const FastMove& m) { return m.captured == 0 && !isPromotion(m); }

// The bands must not overlap: table move, then captures and promotions, then killers, then quiet
// moves by history. rememberQuietCutoff halves the history values to keep them under KILLER_ORDER,
// and nextCapture relies on no quiet move sorting above a capture.
constexpr int32_t HASH_ORDER = 1 << 30;
constexpr int32_t CAPTURE_ORDER = 1 << 26;
constexpr int32_t KILLER_ORDER = 1 << 24;

// The last two different quiet moves that caused a cutoff at a ply. They are tried early in
// sibling positions, where the same reply often works again.
struct Killers {
    uint8_t from[2];
    uint8_t to[2];
};

bool sameSquares(const FastMove& m, int from, int to) { return m.from == from && m.to == to; }

// --- the search as frames on a stack of its own, so that a slice can end anywhere and the next
// one go on from there

enum class Outcome { Running, Returned, Paused, Aborted };

// Where a frame goes on when the frame above it gives back its score (or when it starts).
enum class Stage : uint8_t {
    Enter,
    AfterNullMove,
    AfterReduced,     // a later move's reduced zero-window search
    AfterZeroWindow,  // its zero-window search at full depth
    AfterFullWindow,
    QuiescenceEnter,
    QuiescenceAfterMove,
    RootNext,
    RootAfterZeroWindow,
    RootAfterFullWindow,
};

// What one call of a recursive alpha-beta search would keep in its arguments and locals.
struct Frame {
    // Tells advance() what to do with this frame when it is on top, so it has to be set to the
    // follow-up stage whenever a child is pushed.
    Stage stage;
    FastPosition pos;
    uint64_t key;
    // Limits how far back repeated() looks, and reaches the draw at 100.
    int quiet;  // half-moves since a capture or pawn move
    int depth;
    int alpha;
    int beta;
    int ply;
    int checks;  // quiescence: checks answered on its path
    // False directly after a null move, so that two passes never follow each other.
    bool nullAllowed;
    bool pvNode;
    // In quiescence this is also false for a checked side whose path has used up its checks.
    bool inCheck;
    bool quietMove;  // the move being searched
    int staticEval;  // quiescence: the stand-pat score
    int hashFrom;
    int hashTo;
    // May end below alpha: the real best score is returned and stored, not the window's edge.
    int best;
    // Alpha before the moves raised it; endSearch compares with it to tell an exact score from an
    // upper bound.
    int originalAlpha;
    // Legal moves met so far, including those then pruned; zero at the end means mate or
    // stalemate.
    int legal;
    int bestIndex;
    int index;  // of the move being searched
    int childQuiet;
    int reduction;
    FastMoveList list;
};

}  // namespace

uint64_t deepPositionKey(const Position& position) {
    return deepPositionKey(position.board, position.team, position.castling, position.previousMove);
}

uint64_t deepPositionKey(const Board& board, int team, const CastlingRights& castling,
                         const Move& previousMove) {
    FastPosition position;
    loadFastPosition(&position, &board, fastSideOf(team), packCastlingRights(castling),
                     &previousMove);
    return fullKey(position);
}

// Has to combine the same terms as fullKey, because keys of one position are compared wherever
// they were built. A column outside 0..7 counts as no en-passant chance, and a team other than
// TEAM_1 as Team 2.
uint64_t deepPositionKey(const PositionKey& position) {
    const KeyTables& k = keys();
    int passed =
        position.passedColumn >= 0 && position.passedColumn < 8 ? position.passedColumn : -1;
    uint64_t key = k.castling[position.castlingLost & 15] ^ k.passed[passed + 1];
    if (position.team != TEAM_1) key ^= k.side;
    for (int square = 0; square < 64; ++square) key ^= pieceKey(position.squares[square], square);
    return key;
}

// Holds the entire state of one search, so that run() can be left and entered again. It serves a
// single root and, once finished, only reports its result.
class DeepSearch::Searcher {
  public:
    Searcher(const DeepRoot& root, const DeepLimits& limits, int tableSizeLog2,
             const std::atomic<bool>& stop)
        : limits_(limits), stop_(stop), tableMask_((uint64_t{1} << tableSizeLog2) - 1) {
        std::memset(history_, 0, sizeof history_);
        // Gives squares of 255, which match no move.
        std::memset(killers_, 0xFF, sizeof killers_);
        side_ = fastSideOf(root.team);
        loadFastPosition(&root_, &root.board, side_, packCastlingRights(root.castling),
                         &root.previousMove);
        rootKey_ = fullKey(root_);
        rootQuiet_ = root.quietHalfMoves;
        // Keys of the game so far, then the root, then the path: the position at ply p has index
        // gameLength_ + p. Game and search thus form one sequence, and repeated() can walk back
        // from one into the other.
        line_ = root.earlierKeys;
        gameLength_ = static_cast<int>(line_.size());
        line_.resize(line_.size() + MAX_PLY + 2, 0);
        line_[gameLength_] = rootKey_;
        listRootMoves();
    }

    // Searches for one slice and returns true once the move is settled, false when it has to be
    // called again. Zero for either argument means that the slice has no bound of that kind. Calls
    // after the end return true at once.
    bool run(uint64_t sliceNodes, double sliceSeconds) {
        if (finished_) return true;
        auto now = std::chrono::steady_clock::now();
        if (!started_) {
            started_ = true;
            start_ = now;
        }
        sliceNodeEnd_ = sliceNodes ? nodes_ + sliceNodes : 0;
        sliceEnd_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(sliceSeconds));
        sliceTimed_ = sliceSeconds > 0;
        // With a single legal move there is nothing to choose, and with none nothing to search;
        // best_ is already set if a move exists.
        if (rootMoves_.count <= 1) return finish();
        if (!table_) allocateTable();
        int deepest = limits_.depth > 0 ? std::min(limits_.depth, DEEP_MAX_DEPTH) : DEEP_MAX_DEPTH;
        // A paused iteration is resumed as it stands; a new one starts only when the last has
        // ended.
        while (iterating_ || depth_ <= deepest) {
            if (!iterating_) startIteration();
            int score = 0;
            Outcome outcome = runIteration(&score);
            // A slice that ends leaves the search where it stands: the next one goes on from
            // there, so a search in slices is the very same as one at once.
            if (outcome == Outcome::Paused) return false;
            iterating_ = false;
            if (outcome == Outcome::Aborted) {
                // Out of time or nodes: a move that was searched in full at this depth and
                // beat the previous choice is kept.
                if (iterationBest_ >= 0) {
                    // The previous choice is searched first at each depth, so whatever has taken
                    // the front since then scored better at this greater depth.
                    best_ = rootMoves_.moves[iterationBest_];
                    bestScore_ = iterationScore_;
                }
                return finish();
            }
            // runIteration has rotated the best move to the front.
            best_ = rootMoves_.moves[0];
            bestScore_ = score;
            completed_ = depth_;
            ++depth_;
            // A mate nearer than the depth just completed needs no deeper look: a mate 3 plies
            // away ends the search after depth 4.
            if (std::abs(score) >= DEEP_MATE_BOUND &&
                DEEP_MATE_SCORE - std::abs(score) < completed_)
                break;
            // The next depth usually costs more than those before it together, so one begun after
            // half the time would seldom finish. The clock runs from the first slice and includes
            // the pauses between slices.
            if (limits_.seconds > 0 && elapsed() > limits_.seconds * 0.5) break;
        }
        return finish();
    }

    // Can be asked between slices as well: best_ is a copy from the last completed depth,
    // untouched by the reordering of the running one. Without a legal move, found is false.
    DeepResult result() const {
        DeepResult r;
        r.found = rootMoves_.count > 0;
        if (r.found) r.move = toMove(best_, side_);
        r.score = bestScore_;
        r.depth = completed_;
        r.nodes = nodes_;
        return r;
    }

    // Zero until the first slice that searches has taken the table, and zero again after finish().
    std::size_t tableBytes() const { return table_ ? (tableMask_ + 1) * sizeof(Entry) : 0; }

  private:
    bool finish() {
        finished_ = true;
        table_.reset();
        cleared_.clear();
        // Assigning an empty vector gives the frames' memory back; clear() would keep the
        // capacity.
        frames_ = std::vector<Frame>();
        return true;
    }

    // The table is taken where the search runs and given back once the move is chosen, so that
    // a search on its own thread costs the frame loop none of it. It is cleared a block at a
    // time as the search first reaches each block: a search in slices pays for it over several
    // slices, each within its time. Short of memory, a smaller table does.
    void allocateTable() {
        // Halves the table until an allocation succeeds. Shifting the mask right leaves all its
        // bits ones, so it still works as an index mask.
        for (;;) {
            table_.reset(static_cast<Entry*>(std::malloc((tableMask_ + 1) * sizeof(Entry))));
            if (table_ || tableMask_ < 1024) break;
            tableMask_ >>= 1;
        }
        // Last resort: a table of the one spare entry, where mask 0 sends every key to slot 0.
        if (!table_) {
            tableMask_ = 0;
            table_.reset(&spareEntry_);
        }
        cleared_.assign((tableMask_ >> TABLE_BLOCK_LOG2) + 1, 0);
        // Sized once for the deepest path and not resized while searching. The code holds
        // references to frames across a push, and growing the vector there would leave them
        // dangling.
        frames_.resize(MAX_PLY + 2);
    }

    double elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    // A bound of zero is no bound. The stop flag carries no other data with it, so relaxed order
    // is enough.
    bool limitReached() const {
        if (limits_.nodes && nodes_ >= limits_.nodes) return true;
        if (limits_.seconds > 0 && elapsed() >= limits_.seconds) return true;
        return stop_.load(std::memory_order_relaxed);
    }

    // Polled every so many nodes: the move's limits and a stop from outside end the search, the
    // end of the slice pauses it.
    Outcome poll() {
        // The clock is read only at multiples of 256 nodes, so a slice can overrun: one of 100
        // nodes begun at node 256 pauses at 512. The poll comes before the frame is counted or
        // changed, which lets a paused frame simply be entered again.
        if ((nodes_ & 255) != 0) return Outcome::Running;
        if (limitReached()) return Outcome::Aborted;
        if ((sliceNodeEnd_ && nodes_ >= sliceNodeEnd_) ||
            (sliceTimed_ && std::chrono::steady_clock::now() >= sliceEnd_)) {
            return Outcome::Paused;
        }
        return Outcome::Running;
    }

    // Counts a node unless the move's node bound is reached: checked at every count, so that a
    // search bounded by the count another search of the same root reached stops where that one
    // stopped.
    bool countNode() {
        // Tested before counting, so the count never passes the bound.
        if (limits_.nodes && nodes_ >= limits_.nodes) return false;
        ++nodes_;
        return true;
    }

    // The generator's candidates may leave the own king attacked, so each is played on a copy and
    // kept only if legal. The searches below the root filter in the same way, one move at a time.
    void listRootMoves() {
        FastMoveList all;
        generateCandidates(root_, &all);
        rootMoves_.count = 0;
        for (int i = 0; i < all.count; ++i) {
            FastPosition child;
            applyMove(root_, all.moves[i], &child);
            if (isLegalAfter(child.sets, side_, all.moves[i]))
                rootMoves_.moves[rootMoves_.count++] = all.moves[i];
        }
        // A first order for depth 1: captures by value, then the rest as generated.
        for (int i = 0; i < rootMoves_.count; ++i) {
            FastMove& m = rootMoves_.moves[i];
            // The victim's value weighs most and the capturer's kind breaks ties, the lowest kind
            // first. The stable sort leaves equal moves in the generator's order, so the result
            // does not depend on the library's sort.
            m.order = m.captured ? deepPieceValue(m.captured) * 16 - m.kind : 0;
            if (isPromotion(m)) m.order += 8000;
        }
        std::stable_sort(rootMoves_.moves, rootMoves_.moves + rootMoves_.count,
                         [](const FastMove& a, const FastMove& b) { return a.order > b.order; });
        if (rootMoves_.count > 0) best_ = rootMoves_.moves[0];
    }

    // Resets the root's progress only. Table, killers and history stay, and make the deeper
    // iteration cheaper through better ordering.
    void startIteration() {
        iterating_ = true;
        iterationBest_ = -1;
        rootIndex_ = 0;
        rootAlpha_ = -INFINITE_SCORE;
        rootBest_ = -INFINITE_SCORE;
        rootStage_ = Stage::RootNext;
        top_ = -1;
    }

    // Principal-variation search over the root moves at depth_, from where it stands: Returned
    // with the iteration's score, Paused at the end of a slice, or Aborted.
    Outcome runIteration(int* score) {
        const int depth = depth_;
        for (;;) {
            // A frame on the stack means a root move is under way, either just pushed or left by a
            // pause; otherwise the next root move is set up below.
            if (top_ >= 0) {
                Outcome outcome = advance();
                if (outcome != Outcome::Returned) return outcome;
                // The child's score is from the opponent's view.
                int moveScore = -returned_;
                // A zero window proves only that the move beats alpha, not by how much, so it is
                // searched again with an open window. Frame 0 still holds its position, key and
                // quiet count; depth is taken from the iteration because a check extension may
                // have raised the frame's own.
                if (rootStage_ == Stage::RootAfterZeroWindow && moveScore > rootAlpha_) {
                    pushSearch(frames_[0].quiet, depth - 1, -INFINITE_SCORE, -rootAlpha_, 1, true);
                    rootStage_ = Stage::RootAfterFullWindow;
                    continue;
                }
                if (moveScore > rootBest_) {
                    rootBest_ = moveScore;
                    rootAlpha_ = std::max(rootAlpha_, moveScore);
                    // Kept apart from best_ so that an abort can still use what this depth has
                    // found.
                    iterationScore_ = moveScore;
                    // The best move so far goes first for the next iteration.
                    std::rotate(rootMoves_.moves, rootMoves_.moves + rootIndex_,
                                rootMoves_.moves + rootIndex_ + 1);
                    iterationBest_ = 0;
                }
                ++rootIndex_;
            }
            if (rootIndex_ >= rootMoves_.count) {
                *score = rootBest_;
                return Outcome::Returned;
            }
            const FastMove& m = rootMoves_.moves[rootIndex_];
            Frame& child = frames_[0];
            applyMove(root_, m, &child.pos);
            child.key = keyAfter(root_, m, child.pos, rootKey_);
            int quiet = (m.kind == PAWN || m.captured) ? 0 : rootQuiet_ + 1;
            // Written before the push, since positions further down compare their keys with it.
            line_[gameLength_ + 1] = child.key;
            if (rootIndex_ == 0) {
                // The first move, the best of the last depth, gets the full window and sets alpha.
                // The others only have to be shown no better, which a window one point wide does
                // with fewer nodes.
                pushSearch(quiet, depth - 1, -INFINITE_SCORE, -rootAlpha_, 1, true);
                rootStage_ = Stage::RootAfterFullWindow;
            } else {
                pushSearch(quiet, depth - 1, -rootAlpha_ - 1, -rootAlpha_, 1, true);
                rootStage_ = Stage::RootAfterZeroWindow;
            }
        }
    }

    // One earlier occurrence, in the game or on the path, already counts. A position can return
    // after four half-moves at the soonest and with the same side to move, hence the steps of two;
    // nothing before the last capture or pawn move can recur. With index 20 and quiet 6, entries
    // 16 and 14 are compared.
    bool repeated(int ply, uint64_t key, int quiet) const {
        int index = gameLength_ + ply;
        for (int i = index - 4; i >= 0 && i >= index - quiet; i -= 2) {
            if (line_[i] == key) return true;
        }
        return false;
    }

    // Returns the key's only slot, whatever position it holds; the caller compares the key. The
    // slot's block is zeroed on first touch, because malloc leaves the memory undefined, and a
    // zeroed entry has NO_BOUND and causes no cutoff.
    Entry* probe(uint64_t key) {
        uint64_t index = key & tableMask_;
        uint64_t block = index >> TABLE_BLOCK_LOG2;
        if (!cleared_[block]) {
            uint64_t first = block << TABLE_BLOCK_LOG2;
            uint64_t count =
                std::min<uint64_t>(uint64_t{1} << TABLE_BLOCK_LOG2, tableMask_ + 1 - first);
            std::memset(table_.get() + first, 0, count * sizeof(Entry));
            cleared_[block] = 1;
        }
        return &table_.get()[index];
    }

    void store(uint64_t key, int depth, int score, Bound bound, const FastMove* move, int ply) {
        Entry* e = probe(key);
        // A deeper result for the same position survives a shallower bound, but an exact score
        // replaces it. Another position in the slot is always overwritten.
        if (e->key == key && e->depth > depth && bound != EXACT_BOUND) return;
        e->key = key;
        e->score = static_cast<int16_t>(toStored(score, ply));
        e->depth = static_cast<uint8_t>(depth < 0 ? 0 : depth);
        e->bound = bound;
        e->from = move ? move->from : 64;
        e->to = move ? move->to : 64;
    }

    // Gives every move its sort value without sorting. The table's move goes first, then valuable
    // victims taken by cheap pieces. A pair of 64s, which matches no move, stands for no table
    // move.
    void order(FastMoveList* list, int ply, int hashFrom, int hashTo) {
        const Killers& k = killers_[ply];
        for (int i = 0; i < list->count; ++i) {
            FastMove& m = list->moves[i];
            if (sameSquares(m, hashFrom, hashTo)) {
                m.order = HASH_ORDER;
            } else if (!isQuiet(m)) {
                m.order = CAPTURE_ORDER + deepPieceValue(m.captured) * 16 -
                          deepPieceValue(m.kind) / 8 + (isPromotion(m) ? 8000 : 0);
            } else if (sameSquares(m, k.from[0], k.to[0])) {
                m.order = KILLER_ORDER + 1;
            } else if (sameSquares(m, k.from[1], k.to[1])) {
                m.order = KILLER_ORDER;
            } else {
                m.order = history_[m.from][m.to];
            }
        }
    }

    // One step of a selection sort. An early cutoff often leaves most of the list unused, so
    // sorting it in full would be wasted work.
    static void pickNext(FastMoveList* list, int i) {
        int best = i;
        for (int j = i + 1; j < list->count; ++j)
            if (list->moves[j].order > list->moves[best].order) best = j;
        if (best != i) std::swap(list->moves[i], list->moves[best]);
    }

    void rememberQuietCutoff(const FastMove& m, int ply, int depth) {
        Killers& k = killers_[ply];
        // Only a new move shifts the first killer down, so the two slots do not fill with the same
        // one.
        if (!sameSquares(m, k.from[0], k.to[0])) {
            k.from[1] = k.from[0];
            k.to[1] = k.to[0];
            k.from[0] = m.from;
            k.to[0] = m.to;
        }
        int32_t& h = history_[m.from][m.to];
        // Cutoffs at greater depth save more work and weigh more: depth 6 adds 36, depth 2 adds 4.
        // When one value grows past half of KILLER_ORDER all are halved, which keeps their ranking
        // and lets older results fade.
        h += depth * depth;
        if (h > KILLER_ORDER / 2) {
            for (auto& row : history_)
                for (int32_t& value : row) value /= 2;
        }
    }

    // With only king and pawns, being forced to move is often a disadvantage, and the null move's
    // assumption that passing is no better than the best move breaks down.
    static bool hasPieces(const PieceSets& s, int side) {
        const Bitboard* p = s.byKind[side];
        return (p[ROOK] | p[KNIGHT] | p[BISHOP] | p[QUEEN]) != 0;
    }

    // Pushes the search of the position already in the next frame (its pos and key set).
    void pushSearch(int quiet, int depth, int alpha, int beta, int ply, bool nullAllowed) {
        Frame& f = frames_[++top_];
        f.stage = Stage::Enter;
        f.quiet = quiet;
        f.depth = depth;
        f.alpha = alpha;
        f.beta = beta;
        f.ply = ply;
        f.nullAllowed = nullAllowed;
    }

    // Sets no key, quiet count or depth: those fields keep stale values, and the quiescence stages
    // do not read them.
    void pushQuiescence(int alpha, int beta, int ply, int checks) {
        Frame& f = frames_[++top_];
        f.stage = Stage::QuiescenceEnter;
        f.alpha = alpha;
        f.beta = beta;
        f.ply = ply;
        f.checks = checks;
    }

    // The search of a frame gives its score to the frame below.
    void giveBack(int score) {
        // The score is from the view of this frame's side to move. The frame is off the stack
        // afterwards, so callers return or break without using it further.
        returned_ = score;
        --top_;
    }

    // Runs the frames above the root until the root move's search returns (Returned, its score
    // in returned_), the slice ends (Paused, every frame kept) or a bound ends the search
    // (Aborted, the frames dropped). Each frame does what a recursive alpha-beta call would.
    Outcome advance() {
        // Handles one stage per turn of the loop, always for the top frame; a handler either
        // pushes a child, pops its own frame or changes its stage.
        while (top_ >= 0) {
            Frame& f = frames_[top_];
            switch (f.stage) {
                case Stage::Enter: {
                    Outcome polled = poll();
                    if (polled != Outcome::Running) return dropFramesIf(polled);
                    if (!enterSearch(f)) return dropFramesIf(Outcome::Aborted);
                    break;
                }
                case Stage::AfterNullMove: {
                    int score = -returned_;
                    // The opponent had a free move and still could not get below beta, so the node
                    // is cut. A mate found this way rests on a pass that is not a legal move, so
                    // only beta is claimed.
                    if (score >= f.beta) {
                        giveBack(score >= DEEP_MATE_BOUND ? f.beta : score);
                        break;
                    }
                    listMoves(f);
                    nextMove(f);
                    break;
                }
                case Stage::AfterReduced: {
                    int score = -returned_;
                    // A reduced search that beats alpha is not trusted and is repeated at full
                    // depth, still with a zero window. Without a reduction, that search has
                    // already been done.
                    if (score > f.alpha && f.reduction > 0) {
                        pushSearch(f.childQuiet, f.depth - 1, -f.alpha - 1, -f.alpha, f.ply + 1,
                                   true);
                        f.stage = Stage::AfterZeroWindow;
                        break;
                    }
                    afterZeroWindow(f, score);
                    break;
                }
                case Stage::AfterZeroWindow:
                    afterZeroWindow(f, -returned_);
                    break;
                case Stage::AfterFullWindow:
                    afterMove(f, -returned_);
                    break;
                case Stage::QuiescenceEnter: {
                    Outcome polled = poll();
                    if (polled != Outcome::Running) return dropFramesIf(polled);
                    if (!countNode()) return dropFramesIf(Outcome::Aborted);
                    enterQuiescence(f);
                    break;
                }
                case Stage::QuiescenceAfterMove: {
                    int score = -returned_;
                    if (score > f.best) {
                        f.best = score;
                        if (score > f.alpha) {
                            f.alpha = score;
                            if (f.alpha >= f.beta) {
                                giveBack(f.best);
                                break;
                            }
                        }
                    }
                    nextCapture(f);
                    break;
                }
                default:
                    assert(false && "a root stage on the frame stack");
                    return Outcome::Aborted;
            }
        }
        return Outcome::Returned;
    }

    // A pause keeps the frames for the next slice; an abort drops them.
    Outcome dropFramesIf(Outcome outcome) {
        if (outcome == Outcome::Aborted) top_ = -1;
        return outcome;
    }

    // The search's work before its moves: draws, mate distance, check extension, the table,
    // the static cut and the null move. False when the node bound ends the search.
    bool enterSearch(Frame& f) {
        const FastPosition& pos = f.pos;
        // A window wider than one point marks the principal variation, where most of the pruning
        // below is off.
        f.pvNode = f.beta - f.alpha > 1;
        if (f.quiet >= 100 || repeated(f.ply, f.key, f.quiet) ||
            deepInsufficientMaterial(pos.sets)) {
            giveBack(0);
            return true;
        }
        // At ply p the worst score is being mated here and the best is mating with the next move.
        // If a mate in 3 plies is already known, alpha is DEEP_MATE_SCORE - 3; at ply 4 beta drops
        // to DEEP_MATE_SCORE - 5, and the node closes.
        f.alpha = std::max(f.alpha, -DEEP_MATE_SCORE + f.ply);
        f.beta = std::min(f.beta, DEEP_MATE_SCORE - f.ply - 1);
        if (f.alpha >= f.beta) {
            giveBack(f.alpha);
            return true;
        }
        f.inCheck = sideInCheck(pos.sets, pos.side);
        // Extending before the depth test keeps a checked position at depth 0 out of quiescence,
        // so that its replies are searched in full.
        if (f.inCheck) ++f.depth;
        if (f.depth <= 0) {
            // The same frame goes on as the quiescence search of its position.
            f.stage = Stage::QuiescenceEnter;
            // The slot may hold a count from an earlier path. Nothing is popped: advance() finds
            // the same frame with its new stage and counts the node there.
            f.checks = 0;
            return true;
        }
        if (f.ply >= MAX_PLY - 1) {
            giveBack(deepEvaluate(pos));
            return true;
        }
        if (!countNode()) return false;

        Entry* e = probe(f.key);
        f.hashFrom = 64;
        f.hashTo = 64;
        if (e->key == f.key) {
            f.hashFrom = e->from;
            f.hashTo = e->to;
            // The stored score is used only if it was searched at least this deep and its bound
            // settles the question against this window. The stored move helps the ordering at
            // whatever depth it was found.
            if (!f.pvNode && e->depth >= f.depth) {
                int score = fromStored(e->score, f.ply);
                if (e->bound == EXACT_BOUND || (e->bound == LOWER_BOUND && score >= f.beta) ||
                    (e->bound == UPPER_BOUND && score <= f.alpha)) {
                    giveBack(score);
                    return true;
                }
            }
        }

        f.staticEval = f.inCheck ? -INFINITE_SCORE : deepEvaluate(pos);
        // Near the leaves, a position far enough above beta is cut without a search. At depth 2
        // the margin is 180, so with beta 50 a static score of 230 is enough.
        if (!f.pvNode && !f.inCheck && f.depth <= 4 && std::abs(f.beta) < DEEP_MATE_BOUND &&
            f.staticEval - 90 * f.depth >= f.beta) {
            giveBack(f.staticEval);
            return true;
        }

        // Passes the turn and searches with less depth: at depth 6 the reduction is 4 and the
        // child gets depth 1. Not done in check, where passing would leave the king to be taken.
        if (!f.pvNode && !f.inCheck && f.nullAllowed && f.depth >= 3 && f.staticEval >= f.beta &&
            hasPieces(pos.sets, pos.side)) {
            Frame& child = frames_[top_ + 1];
            child.pos = pos;
            child.pos.side = static_cast<uint8_t>(1 - pos.side);
            // The right to capture en passant lapses with the pass, so the key loses that term as
            // well as changing sides.
            child.pos.passedColumn = -1;
            child.key = f.key ^ keys().side ^ keys().passed[pos.passedColumn + 1];
            line_[gameLength_ + f.ply + 1] = child.key;
            int reduction = 3 + f.depth / 6;
            f.stage = Stage::AfterNullMove;
            // A quiet count of 0 keeps repeated() from looking back across the pass.
            pushSearch(0, f.depth - 1 - reduction, -f.beta, -f.beta + 1, f.ply + 1, false);
            return true;
        }
        listMoves(f);
        nextMove(f);
        return true;
    }

    void listMoves(Frame& f) {
        generateCandidates(f.pos, &f.list);
        order(&f.list, f.ply, f.hashFrom, f.hashTo);
        f.best = -INFINITE_SCORE;
        // Taken after the mate-distance bounds are applied, so that the stored bound refers to the
        // window in fact searched.
        f.originalAlpha = f.alpha;
        f.legal = 0;
        f.bestIndex = -1;
        f.index = -1;
    }

    // Searches the next move worth searching, or ends the frame when there is none.
    void nextMove(Frame& f) {
        const FastPosition& pos = f.pos;
        int side = pos.side;
        while (++f.index < f.list.count) {
            pickNext(&f.list, f.index);
            const FastMove& m = f.list.moves[f.index];
            Frame& child = frames_[top_ + 1];
            // Played straight into the next frame, so a legal move is ready to push; an illegal
            // one is simply overwritten by the next.
            applyMove(pos, m, &child.pos);
            if (!isLegalAfter(child.pos.sets, side, m)) continue;
            ++f.legal;
            f.quietMove = isQuiet(m);
            bool givesCheck = sideInCheck(child.pos.sets, child.pos.side);
            // Quiet moves may be skipped only once some move has a score that is not a loss by
            // mate. The first legal move is therefore always searched, and a way out of a mate is
            // not pruned.
            if (!f.pvNode && !f.inCheck && f.quietMove && !givesCheck &&
                f.best > -DEEP_MATE_BOUND) {
                // At depth 2 the limit is 3 + 2 * 4 = 11: from the twelfth legal move on, quiet
                // ones are skipped. The second test drops those for which even a margin, 170 at
                // depth 1, would not lift the static score above alpha.
                if (f.depth <= 3 && f.legal > 3 + f.depth * f.depth * 2) continue;
                if (f.depth <= 2 && f.staticEval + 80 + 90 * f.depth <= f.alpha) continue;
            }
            child.key = keyAfter(pos, m, child.pos, f.key);
            f.childQuiet = (m.kind == PAWN || m.captured) ? 0 : f.quiet + 1;
            line_[gameLength_ + f.ply + 1] = child.key;
            if (f.legal == 1) {
                f.stage = Stage::AfterFullWindow;
                pushSearch(f.childQuiet, f.depth - 1, -f.beta, -f.alpha, f.ply + 1, true);
                return;
            }
            int reduction = 0;
            if (f.depth >= 3 && f.quietMove && !f.inCheck && !givesCheck && f.legal > 3) {
                // Moves late in a good ordering seldom matter and get less depth, the more so the
                // deeper and later they are. Depth 8 and the tenth move give 0.75 + 2.08 * 2.30 /
                // 2.25, about 2.88, cut to 2; on the principal variation it is 1. The cap of depth
                // - 2 leaves the child at least one ply.
                reduction = static_cast<int>(0.75 + std::log(f.depth) * std::log(f.legal) / 2.25);
                if (f.pvNode) --reduction;
                if (m.order >= KILLER_ORDER) --reduction;
                reduction = std::max(0, std::min(reduction, f.depth - 2));
            }
            f.reduction = reduction;
            f.stage = Stage::AfterReduced;
            pushSearch(f.childQuiet, f.depth - 1 - reduction, -f.alpha - 1, -f.alpha, f.ply + 1,
                       true);
            return;
        }
        endSearch(f);
    }

    void afterZeroWindow(Frame& f, int score) {
        // Only a window wider than one point has room for a score strictly between its edges, so
        // this repeat happens on the principal variation alone.
        if (score > f.alpha && score < f.beta) {
            f.stage = Stage::AfterFullWindow;
            pushSearch(f.childQuiet, f.depth - 1, -f.beta, -f.alpha, f.ply + 1, true);
            return;
        }
        afterMove(f, score);
    }

    void afterMove(Frame& f, int score) {
        if (score > f.best) {
            f.best = score;
            f.bestIndex = f.index;
            if (score > f.alpha) {
                f.alpha = score;
                if (f.alpha >= f.beta) {
                    // Captures are left out because they are already ordered ahead of the killers.
                    if (f.quietMove) rememberQuietCutoff(f.list.moves[f.index], f.ply, f.depth);
                    endSearch(f);
                    return;
                }
            }
        }
        nextMove(f);
    }

    void endSearch(Frame& f) {
        if (f.legal == 0) {
            // Adding the ply makes a later mate less bad, so the losing side holds out and the
            // winning side takes the shortest way.
            giveBack(f.inCheck ? -DEEP_MATE_SCORE + f.ply : 0);
            return;
        }
        // After a cutoff the rest was not searched, so the score is a minimum; if no move raised
        // alpha, it is a maximum.
        Bound bound = f.best >= f.beta           ? LOWER_BOUND
                      : f.best > f.originalAlpha ? EXACT_BOUND
                                                 : UPPER_BOUND;
        store(f.key, f.depth, f.best, bound,
              f.bestIndex >= 0 ? &f.list.moves[f.bestIndex] : nullptr, f.ply);
        giveBack(f.best);
    }

    // The quiescence search's stand-pat, after its node is counted.
    void enterQuiescence(Frame& f) {
        const FastPosition& pos = f.pos;
        if (deepInsufficientMaterial(pos.sets)) {
            giveBack(0);
            return;
        }
        // A checked side may not stand pat: its static score is replaced by minus infinity and all
        // its replies are tried, not just captures.
        f.inCheck = f.checks < MAX_QUIESCENCE_CHECKS && sideInCheck(pos.sets, pos.side);
        f.staticEval = f.inCheck ? -INFINITE_SCORE : deepEvaluate(pos);
        if (f.ply >= MAX_PLY - 1) {
            giveBack(f.inCheck ? deepEvaluate(pos) : f.staticEval);
            return;
        }
        f.best = f.staticEval;
        if (!f.inCheck) {
            if (f.staticEval >= f.beta) {
                giveBack(f.staticEval);
                return;
            }
            // The side to move may decline every capture, so the static score is a floor for the
            // result.
            if (f.staticEval > f.alpha) f.alpha = f.staticEval;
        }
        generateCandidates(pos, &f.list);
        order(&f.list, f.ply, 64, 64);
        f.legal = 0;
        f.index = -1;
        nextCapture(f);
    }

    void nextCapture(Frame& f) {
        const FastPosition& pos = f.pos;
        int side = pos.side;
        while (++f.index < f.list.count) {
            pickNext(&f.list, f.index);
            const FastMove& m = f.list.moves[f.index];
            if (!f.inCheck) {
                if (isQuiet(m)) break;  // captures and promotions come first
                // Skips a capture when the victim's value and a margin of 180 together cannot lift
                // the static score above alpha. Promotions are exempt, as their gain is not in the
                // victim's value.
                if (!isPromotion(m) && f.staticEval + deepPieceValue(m.captured) + 180 <= f.alpha)
                    continue;
            }
            Frame& child = frames_[top_ + 1];
            applyMove(pos, m, &child.pos);
            if (!isLegalAfter(child.pos.sets, side, m)) continue;
            ++f.legal;
            f.stage = Stage::QuiescenceAfterMove;
            pushQuiescence(-f.beta, -f.alpha, f.ply + 1, f.inCheck ? f.checks + 1 : f.checks);
            return;
        }
        // No legal move proves mate only in check, where the whole list was tried. Otherwise quiet
        // moves were left out, and best holds at least the stand-pat score.
        giveBack(f.inCheck && f.legal == 0 ? -DEEP_MATE_SCORE + f.ply : f.best);
    }

    DeepLimits limits_;
    // A reference to the owner's flag, which must outlive the searcher.
    const std::atomic<bool>& stop_;
    // The spare entry is a member and not from malloc, so it must not be freed.
    struct FreeTable {
        Entry* spare;
        void operator()(Entry* table) const {
            if (table != spare) std::free(table);
        }
    };
    uint64_t tableMask_;
    Entry spareEntry_{};
    std::unique_ptr<Entry, FreeTable> table_{nullptr, FreeTable{&spareEntry_}};
    std::vector<uint8_t> cleared_;  // by block of the table: zeroed yet
    // By origin and destination, shared by both sides.
    int32_t history_[64][64];
    Killers killers_[MAX_PLY + 2];

    int side_ = FAST_TEAM_1;
    FastPosition root_{};
    uint64_t rootKey_ = 0;
    int rootQuiet_ = 0;
    std::vector<uint64_t> line_;  // the game's keys, then the search path's
    int gameLength_ = 0;
    FastMoveList rootMoves_{};

    bool started_ = false;
    bool finished_ = false;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point sliceEnd_{};
    bool sliceTimed_ = false;
    uint64_t sliceNodeEnd_ = 0;
    uint64_t nodes_ = 0;
    bool iterating_ = false;
    int rootIndex_ = 0;
    int rootAlpha_ = 0;
    int rootBest_ = 0;
    Stage rootStage_ = Stage::RootNext;
    std::vector<Frame> frames_;  // frames_[0] is a root move's position, at ply 1
    // Index of the running frame, -1 when no root move is being searched.
    int top_ = -1;
    int returned_ = 0;
    int depth_ = 1;
    int completed_ = 0;
    FastMove best_{};
    int bestScore_ = 0;
    int iterationBest_ = -1;
    int iterationScore_ = 0;
};

// The searcher gets the flag itself and not its value, so a stop requested during run() is seen at
// the next poll.
DeepSearch::DeepSearch(const DeepRoot& root, const DeepLimits& limits, int tableSizeLog2)
    : searcher_(std::make_unique<Searcher>(root, limits, tableSizeLog2, stopRequested_)) {}

DeepSearch::~DeepSearch() = default;

bool DeepSearch::run(uint64_t sliceNodes, double sliceSeconds) {
    done_ = searcher_->run(sliceNodes, sliceSeconds);
    return done_;
}

DeepResult DeepSearch::result() const { return searcher_->result(); }

std::size_t DeepSearch::tableBytes() const { return searcher_->tableBytes(); }

// Table and history live only for this call; nothing learnt is carried over to the next move.
DeepResult deepBestMove(const DeepRoot& root, const DeepLimits& limits) {
    DeepSearch search(root, limits);
    search.run();
    return search.result();
}
