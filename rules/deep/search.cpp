#include "rules/deep/search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "rules/deep/evaluation.h"
#include "rules/fast/movegen.h"

namespace {

constexpr int INFINITE_SCORE = 32500;
constexpr int MAX_PLY = 100;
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

const KeyTables& keys() {
    static const KeyTables tables = buildKeyTables();
    return tables;
}

uint64_t pieceKey(int8_t code, int square) {
    return code > 0 && code < 27 ? keys().piece[code][square] : 0;
}

uint64_t fullKey(const FastPosition& p) {
    const KeyTables& k = keys();
    uint64_t key = k.castling[p.castlingLost & 15] ^ k.passed[p.passedColumn + 1];
    if (p.side == FAST_TEAM_2) key ^= k.side;
    for (int square = 0; square < 64; ++square) key ^= pieceKey(p.squares[square], square);
    return key;
}

bool isCastling(const FastMove& m) {
    return m.type == KING_SIDE_CASTLING || m.type == QUEEN_SIDE_CASTLING;
}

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
    if (m.type == PASSING_CAPTURE) touch((m.from & ~7) | (m.to & 7));
    if (isCastling(m)) {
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

bool isPromotion(const FastMove& m) { return m.kind == PAWN && (m.to >= 56 || m.to < 8); }

bool isQuiet(const FastMove& m) { return m.captured == 0 && !isPromotion(m); }

constexpr int32_t HASH_ORDER = 1 << 30;
constexpr int32_t CAPTURE_ORDER = 1 << 26;
constexpr int32_t KILLER_ORDER = 1 << 24;

struct Killers {
    uint8_t from[2];
    uint8_t to[2];
};

bool sameSquares(const FastMove& m, int from, int to) { return m.from == from && m.to == to; }

}  // namespace

uint64_t deepPositionKey(const Board& board, int team, const CastlingRights& castling,
                         const Move& previousMove) {
    FastPosition position;
    loadFastPosition(&position, &board, fastSideOf(team), packCastlingRights(castling),
                     &previousMove);
    return fullKey(position);
}

uint64_t deepPositionKey(const PositionKey& position) {
    const KeyTables& k = keys();
    int passed =
        position.passedColumn >= 0 && position.passedColumn < 8 ? position.passedColumn : -1;
    uint64_t key = k.castling[position.castlingLost & 15] ^ k.passed[passed + 1];
    if (position.team != TEAM_1) key ^= k.side;
    for (int square = 0; square < 64; ++square) key ^= pieceKey(position.squares[square], square);
    return key;
}

class DeepSearch::Searcher {
  public:
    Searcher(const DeepRoot& root, const DeepLimits& limits, int tableSizeLog2,
             const std::atomic<bool>& stop)
        : limits_(limits), stop_(stop), tableMask_((uint64_t{1} << tableSizeLog2) - 1) {
        std::memset(history_, 0, sizeof history_);
        std::memset(killers_, 0xFF, sizeof killers_);
        side_ = fastSideOf(root.team);
        loadFastPosition(&root_, &root.board, side_, packCastlingRights(root.castling),
                         &root.previousMove);
        rootKey_ = fullKey(root_);
        rootQuiet_ = root.quietHalfMoves;
        line_ = root.earlierKeys;
        gameLength_ = static_cast<int>(line_.size());
        line_.resize(line_.size() + MAX_PLY + 2, 0);
        line_[gameLength_] = rootKey_;
        listRootMoves();
    }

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
        if (rootMoves_.count <= 1) return finish();
        if (!table_) allocateTable();
        int deepest = limits_.depth > 0 ? std::min(limits_.depth, DEEP_MAX_DEPTH) : DEEP_MAX_DEPTH;
        while (depth_ <= deepest) {
            aborted_ = sliceOver_ = false;
            int score = searchRoot(depth_);
            if (aborted_) {
                if (sliceOver_ && !limitReached()) return false;
                // Out of time or nodes: a move that was searched in full at this depth and
                // beat the previous choice is kept.
                if (iterationBest_ >= 0) {
                    best_ = rootMoves_.moves[iterationBest_];
                    bestScore_ = iterationScore_;
                }
                return finish();
            }
            best_ = rootMoves_.moves[0];
            bestScore_ = score;
            completed_ = depth_;
            ++depth_;
            if (std::abs(score) >= DEEP_MATE_BOUND &&
                DEEP_MATE_SCORE - std::abs(score) < completed_)
                break;
            if (limits_.seconds > 0 && elapsed() > limits_.seconds * 0.5) break;
        }
        return finish();
    }

    DeepResult result() const {
        DeepResult r;
        r.found = rootMoves_.count > 0;
        if (r.found) r.move = toMove(best_, side_);
        r.score = bestScore_;
        r.depth = completed_;
        r.nodes = nodes_;
        return r;
    }

    std::size_t tableBytes() const { return table_ ? (tableMask_ + 1) * sizeof(Entry) : 0; }

  private:
    bool finish() {
        finished_ = true;
        table_.reset();
        cleared_.clear();
        return true;
    }

    // The table is taken where the search runs and given back once the move is chosen, so that
    // a search on its own thread costs the frame loop none of it. It is cleared a block at a
    // time as the search first reaches each block: a search in slices pays for it over several
    // slices, each within its time. Short of memory, a smaller table does.
    void allocateTable() {
        for (;;) {
            table_.reset(static_cast<Entry*>(std::malloc((tableMask_ + 1) * sizeof(Entry))));
            if (table_ || tableMask_ < 1024) break;
            tableMask_ >>= 1;
        }
        if (!table_) {
            tableMask_ = 0;
            table_.reset(&spareEntry_);
        }
        cleared_.assign((tableMask_ >> TABLE_BLOCK_LOG2) + 1, 0);
    }

    double elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    bool limitReached() const {
        if (limits_.nodes && nodes_ >= limits_.nodes) return true;
        if (limits_.seconds > 0 && elapsed() >= limits_.seconds) return true;
        return stop_.load(std::memory_order_relaxed);
    }

    // Polled every so many nodes: the move's limits, a stop from outside, the end of the slice.
    bool shouldAbort() {
        if (aborted_) return true;
        if ((nodes_ & 255) != 0) return false;
        if (limitReached()) {
            aborted_ = true;
        } else if ((sliceNodeEnd_ && nodes_ >= sliceNodeEnd_) ||
                   (sliceTimed_ && std::chrono::steady_clock::now() >= sliceEnd_)) {
            aborted_ = sliceOver_ = true;
        }
        return aborted_;
    }

    // Counts a node unless the move's node bound is reached: checked at every count, so that a
    // search bounded by the count another search of the same root reached stops where that one
    // stopped.
    bool countNode() {
        if (limits_.nodes && nodes_ >= limits_.nodes) {
            aborted_ = true;
            return false;
        }
        ++nodes_;
        return true;
    }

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
            m.order = m.captured ? deepPieceValue(m.captured) * 16 - m.kind : 0;
            if (isPromotion(m)) m.order += 8000;
        }
        std::stable_sort(rootMoves_.moves, rootMoves_.moves + rootMoves_.count,
                         [](const FastMove& a, const FastMove& b) { return a.order > b.order; });
        if (rootMoves_.count > 0) best_ = rootMoves_.moves[0];
    }

    int searchRoot(int depth) {
        int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
        iterationBest_ = -1;
        int best = -INFINITE_SCORE;
        for (int i = 0; i < rootMoves_.count; ++i) {
            const FastMove m = rootMoves_.moves[i];
            FastPosition child;
            applyMove(root_, m, &child);
            uint64_t childKey = keyAfter(root_, m, child, rootKey_);
            int quiet = (m.kind == PAWN || m.captured) ? 0 : rootQuiet_ + 1;
            line_[gameLength_ + 1] = childKey;
            int score;
            if (i == 0) {
                score = -search(child, childKey, quiet, depth - 1, -beta, -alpha, 1, true);
            } else {
                score = -search(child, childKey, quiet, depth - 1, -alpha - 1, -alpha, 1, true);
                if (!aborted_ && score > alpha)
                    score = -search(child, childKey, quiet, depth - 1, -beta, -alpha, 1, true);
            }
            if (aborted_) return 0;
            if (score > best) {
                best = score;
                alpha = std::max(alpha, score);
                iterationBest_ = i;
                iterationScore_ = score;
                // The best move so far goes first for the next iteration.
                std::rotate(rootMoves_.moves, rootMoves_.moves + i, rootMoves_.moves + i + 1);
                iterationBest_ = 0;
            }
        }
        return best;
    }

    bool repeated(int ply, uint64_t key, int quiet) const {
        int index = gameLength_ + ply;
        for (int i = index - 4; i >= 0 && i >= index - quiet; i -= 2) {
            if (line_[i] == key) return true;
        }
        return false;
    }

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
        if (e->key == key && e->depth > depth && bound != EXACT_BOUND) return;
        e->key = key;
        e->score = static_cast<int16_t>(toStored(score, ply));
        e->depth = static_cast<uint8_t>(depth < 0 ? 0 : depth);
        e->bound = bound;
        e->from = move ? move->from : 64;
        e->to = move ? move->to : 64;
    }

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

    static void pickNext(FastMoveList* list, int i) {
        int best = i;
        for (int j = i + 1; j < list->count; ++j)
            if (list->moves[j].order > list->moves[best].order) best = j;
        if (best != i) std::swap(list->moves[i], list->moves[best]);
    }

    void rememberQuietCutoff(const FastMove& m, int ply, int depth) {
        Killers& k = killers_[ply];
        if (!sameSquares(m, k.from[0], k.to[0])) {
            k.from[1] = k.from[0];
            k.to[1] = k.to[0];
            k.from[0] = m.from;
            k.to[0] = m.to;
        }
        int32_t& h = history_[m.from][m.to];
        h += depth * depth;
        if (h > KILLER_ORDER / 2) {
            for (auto& row : history_)
                for (int32_t& value : row) value /= 2;
        }
    }

    static bool hasPieces(const PieceSets& s, int side) {
        const Bitboard* p = s.byKind[side];
        return (p[ROOK] | p[KNIGHT] | p[BISHOP] | p[QUEEN]) != 0;
    }

    int search(const FastPosition& pos, uint64_t key, int quiet, int depth, int alpha, int beta,
               int ply, bool nullAllowed) {
        if (shouldAbort()) return 0;
        bool pvNode = beta - alpha > 1;
        if (quiet >= 100 || repeated(ply, key, quiet) || deepInsufficientMaterial(pos.sets))
            return 0;
        alpha = std::max(alpha, -DEEP_MATE_SCORE + ply);
        beta = std::min(beta, DEEP_MATE_SCORE - ply - 1);
        if (alpha >= beta) return alpha;
        bool inCheck = sideInCheck(pos.sets, pos.side);
        if (inCheck) ++depth;
        if (depth <= 0) return quiesce(pos, alpha, beta, ply, 0);
        if (ply >= MAX_PLY - 1) return deepEvaluate(pos);
        if (!countNode()) return 0;

        Entry* e = probe(key);
        int hashFrom = 64, hashTo = 64;
        if (e->key == key) {
            hashFrom = e->from;
            hashTo = e->to;
            if (!pvNode && e->depth >= depth) {
                int score = fromStored(e->score, ply);
                if (e->bound == EXACT_BOUND || (e->bound == LOWER_BOUND && score >= beta) ||
                    (e->bound == UPPER_BOUND && score <= alpha))
                    return score;
            }
        }

        int staticEval = inCheck ? -INFINITE_SCORE : deepEvaluate(pos);
        if (!pvNode && !inCheck && depth <= 4 && std::abs(beta) < DEEP_MATE_BOUND &&
            staticEval - 90 * depth >= beta)
            return staticEval;

        if (!pvNode && !inCheck && nullAllowed && depth >= 3 && staticEval >= beta &&
            hasPieces(pos.sets, pos.side)) {
            FastPosition child = pos;
            child.side = static_cast<uint8_t>(1 - pos.side);
            child.passedColumn = -1;
            uint64_t childKey = key ^ keys().side ^ keys().passed[pos.passedColumn + 1];
            line_[gameLength_ + ply + 1] = childKey;
            int reduction = 3 + depth / 6;
            int score = -search(child, childKey, 0, depth - 1 - reduction, -beta, -beta + 1,
                                ply + 1, false);
            if (aborted_) return 0;
            if (score >= beta) return score >= DEEP_MATE_BOUND ? beta : score;
        }

        FastMoveList list;
        generateCandidates(pos, &list);
        order(&list, ply, hashFrom, hashTo);
        int side = pos.side;
        int best = -INFINITE_SCORE;
        int originalAlpha = alpha;
        int legal = 0;
        const FastMove* bestMove = nullptr;
        for (int i = 0; i < list.count; ++i) {
            pickNext(&list, i);
            const FastMove& m = list.moves[i];
            FastPosition child;
            applyMove(pos, m, &child);
            if (!isLegalAfter(child.sets, side, m)) continue;
            ++legal;
            bool quietMove = isQuiet(m);
            bool givesCheck = sideInCheck(child.sets, child.side);
            if (!pvNode && !inCheck && quietMove && !givesCheck && best > -DEEP_MATE_BOUND) {
                if (depth <= 3 && legal > 3 + depth * depth * 2) continue;
                if (depth <= 2 && staticEval + 80 + 90 * depth <= alpha) continue;
            }
            uint64_t childKey = keyAfter(pos, m, child, key);
            int childQuiet = (m.kind == PAWN || m.captured) ? 0 : quiet + 1;
            line_[gameLength_ + ply + 1] = childKey;
            int score;
            if (legal == 1) {
                score =
                    -search(child, childKey, childQuiet, depth - 1, -beta, -alpha, ply + 1, true);
            } else {
                int reduction = 0;
                if (depth >= 3 && quietMove && !inCheck && !givesCheck && legal > 3) {
                    reduction = static_cast<int>(0.75 + std::log(depth) * std::log(legal) / 2.25);
                    if (pvNode) --reduction;
                    if (list.moves[i].order >= KILLER_ORDER) --reduction;
                    reduction = std::max(0, std::min(reduction, depth - 2));
                }
                score = -search(child, childKey, childQuiet, depth - 1 - reduction, -alpha - 1,
                                -alpha, ply + 1, true);
                if (!aborted_ && score > alpha && reduction > 0)
                    score = -search(child, childKey, childQuiet, depth - 1, -alpha - 1, -alpha,
                                    ply + 1, true);
                if (!aborted_ && score > alpha && score < beta)
                    score = -search(child, childKey, childQuiet, depth - 1, -beta, -alpha, ply + 1,
                                    true);
            }
            if (aborted_) return 0;
            if (score > best) {
                best = score;
                bestMove = &list.moves[i];
                if (score > alpha) {
                    alpha = score;
                    if (alpha >= beta) {
                        if (quietMove) rememberQuietCutoff(m, ply, depth);
                        break;
                    }
                }
            }
        }
        if (legal == 0) return inCheck ? -DEEP_MATE_SCORE + ply : 0;
        Bound bound = best >= beta ? LOWER_BOUND : best > originalAlpha ? EXACT_BOUND : UPPER_BOUND;
        store(key, depth, best, bound, bestMove, ply);
        return best;
    }

    int quiesce(const FastPosition& pos, int alpha, int beta, int ply, int checks) {
        if (shouldAbort() || !countNode()) return 0;
        if (deepInsufficientMaterial(pos.sets)) return 0;
        bool inCheck = checks < MAX_QUIESCENCE_CHECKS && sideInCheck(pos.sets, pos.side);
        int standPat = inCheck ? -INFINITE_SCORE : deepEvaluate(pos);
        if (ply >= MAX_PLY - 1) return inCheck ? deepEvaluate(pos) : standPat;
        int best = standPat;
        if (!inCheck) {
            if (standPat >= beta) return standPat;
            if (standPat > alpha) alpha = standPat;
        }
        FastMoveList list;
        generateCandidates(pos, &list);
        order(&list, ply, 64, 64);
        int side = pos.side;
        int legal = 0;
        for (int i = 0; i < list.count; ++i) {
            pickNext(&list, i);
            const FastMove& m = list.moves[i];
            if (!inCheck) {
                if (isQuiet(m)) break;  // captures and promotions come first
                if (!isPromotion(m) && standPat + deepPieceValue(m.captured) + 180 <= alpha)
                    continue;
            }
            FastPosition child;
            applyMove(pos, m, &child);
            if (!isLegalAfter(child.sets, side, m)) continue;
            ++legal;
            int score = -quiesce(child, -beta, -alpha, ply + 1, inCheck ? checks + 1 : checks);
            if (aborted_) return 0;
            if (score > best) {
                best = score;
                if (score > alpha) {
                    alpha = score;
                    if (alpha >= beta) break;
                }
            }
        }
        if (inCheck && legal == 0) return -DEEP_MATE_SCORE + ply;
        return best;
    }

    DeepLimits limits_;
    const std::atomic<bool>& stop_;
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
    bool aborted_ = false;
    bool sliceOver_ = false;
    int depth_ = 1;
    int completed_ = 0;
    FastMove best_{};
    int bestScore_ = 0;
    int iterationBest_ = -1;
    int iterationScore_ = 0;
};

DeepSearch::DeepSearch(const DeepRoot& root, const DeepLimits& limits, int tableSizeLog2)
    : searcher_(std::make_unique<Searcher>(root, limits, tableSizeLog2, stopRequested_)) {}

DeepSearch::~DeepSearch() = default;

bool DeepSearch::run(uint64_t sliceNodes, double sliceSeconds) {
    done_ = searcher_->run(sliceNodes, sliceSeconds);
    return done_;
}

DeepResult DeepSearch::result() const { return searcher_->result(); }

std::size_t DeepSearch::tableBytes() const { return searcher_->tableBytes(); }

DeepResult deepBestMove(const DeepRoot& root, const DeepLimits& limits) {
    DeepSearch search(root, limits);
    search.run();
    return search.result();
}
