// Transposition table of the fast search. Entries are matched on the whole position (square
// sets, side, castling bits, en-passant column) and the exact remaining depth, never on a hash
// alone, so a stored bound can only be reused for the very same subtree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "rules/fast/position.h"

// The whole position as the fast search's table matches it (not the repetition key of draws.h).
struct FastTableKey {
    Bitboard team2;
    Bitboard kindBits[3];  // bit k of the piece kind, for every occupied square
    uint16_t meta;         // side, castling bits, en-passant column
};

FastTableKey tableKeyOf(const FastPosition& position);

struct TableEntry {
    FastTableKey key;
    int32_t lower;
    int32_t upper;
    uint32_t stamp;
    int8_t depth;
    uint8_t bestFrom;
    uint8_t bestTo;
};

static_assert(std::is_trivially_copyable<TableEntry>::value, "entries live in zeroed raw memory");

class TranspositionTable {
  public:
    explicit TranspositionTable(int sizeLog2);
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // Forgets every entry (in constant time).
    void startSearch();
    // The entry for this key and depth, or null.
    const TableEntry* find(const FastTableKey& key, uint64_t hash, int depth) const;
    // Any entry for this key (for its best move), or null.
    const TableEntry* findAnyDepth(const FastTableKey& key, uint64_t hash) const;
    void store(const FastTableKey& key, uint64_t hash, int depth, int32_t lower, int32_t upper,
               int bestFrom, int bestTo);

    static uint64_t hashOf(const FastTableKey& key);

  private:
    TableEntry* entries_;  // zeroed memory: stamp 0 is never a search's stamp
    uint64_t mask_;
    uint32_t stamp_ = 0;
};
