/*
 * Keeps search results in a fixed array, where the low bits of a position's hash pick its one
 * slot. tableKeyOf packs the position without loss, and both lookups compare that whole key, so
 * positions sharing a slot are not confused. startSearch gives each search a new stamp, which
 * hides older entries without clearing the array.
 */
#include "rules/fast/table.h"

#include <cstdlib>
#include <new>

namespace {

// Each step can be undone on 64 bits (xor-shifts and products with odd constants), so different
// inputs give different outputs.
uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

bool sameKey(const FastTableKey& a, const FastTableKey& b) {
    return a.team2 == b.team2 && a.kindBits[0] == b.kindBits[0] && a.kindBits[1] == b.kindBits[1] &&
           a.kindBits[2] == b.kindBits[2] && a.meta == b.meta;
}

}  // namespace

FastTableKey tableKeyOf(const FastPosition& p) {
    const Bitboard* one = p.sets.byKind[FAST_TEAM_1];
    const Bitboard* two = p.sets.byKind[FAST_TEAM_2];
    Bitboard pawns = one[PAWN] | two[PAWN], rooks = one[ROOK] | two[ROOK];
    Bitboard knights = one[KNIGHT] | two[KNIGHT], bishops = one[BISHOP] | two[BISHOP];
    Bitboard queens = one[QUEEN] | two[QUEEN], kings = one[KING] | two[KING];
    FastTableKey key;
    key.team2 = two[0];
    // The three sets spell each square's kind in binary: a knight, kind 3, is in sets 0 and 1, a
    // queen, kind 5, in sets 0 and 2.
    key.kindBits[0] = pawns | knights | queens;  // kinds 1, 3, 5
    key.kindBits[1] = rooks | knights | kings;   // kinds 2, 3, 6
    key.kindBits[2] = bishops | queens | kings;  // kinds 4, 5, 6
    // Side in bit 0, lost castlings in bits 1 to 4, column plus one from bit 5: side 1, castlings
    // 5 and column 3 give 1 + 10 + 128 = 139.
    key.meta = static_cast<uint16_t>(p.side | (p.castlingLost << 1) | ((p.passedColumn + 1) << 5));
    return key;
}

TranspositionTable::TranspositionTable(int sizeLog2) : mask_((uint64_t{1} << sizeLog2) - 1) {
    // Zeroed pages from the system cost nothing until a search touches them.
    entries_ =
        static_cast<TableEntry*>(std::calloc(std::size_t{1} << sizeLog2, sizeof(TableEntry)));
    if (entries_ == nullptr) throw std::bad_alloc();
}

TranspositionTable::~TranspositionTable() { std::free(entries_); }

void TranspositionTable::startSearch() {
    // Stamp 0 marks an unused slot. When the counter wraps, old stamps are wiped, or long-past
    // entries would look current again.
    if (++stamp_ == 0) {
        for (uint64_t i = 0; i <= mask_; ++i) entries_[i].stamp = 0;
        stamp_ = 1;
    }
}

uint64_t TranspositionTable::hashOf(const FastTableKey& key) {
    uint64_t h = mix(key.team2 ^ 0x9e3779b97f4a7c15ULL);
    h = mix(h ^ key.kindBits[0]);
    h = mix(h ^ key.kindBits[1]);
    h = mix(h ^ key.kindBits[2]);
    return mix(h ^ key.meta);
}

const TableEntry* TranspositionTable::find(const FastTableKey& key, uint64_t hash,
                                           int depth) const {
    const TableEntry& e = entries_[hash & mask_];
    if (e.stamp != stamp_ || e.depth != depth || !sameKey(e.key, key)) return nullptr;
    return &e;
}

const TableEntry* TranspositionTable::findAnyDepth(const FastTableKey& key, uint64_t hash) const {
    const TableEntry& e = entries_[hash & mask_];
    if (e.stamp != stamp_ || !sameKey(e.key, key)) return nullptr;
    return &e;
}

void TranspositionTable::store(const FastTableKey& key, uint64_t hash, int depth, int32_t lower,
                               int32_t upper, int bestFrom, int bestTo) {
    // The newest result replaces whatever the slot holds, even a deeper one, so an entry returned
    // by find may change at the next store.
    TableEntry& e = entries_[hash & mask_];
    e.key = key;
    e.lower = lower;
    e.upper = upper;
    e.stamp = stamp_;
    e.depth = static_cast<int8_t>(depth);
    e.bestFrom = static_cast<uint8_t>(bestFrom);
    e.bestTo = static_cast<uint8_t>(bestTo);
}
