/*
 * Steps a 48-bit state by one multiplication and one addition modulo 2^48, all of it held in the
 * caller's value.
 */
#include "rules/random.h"

namespace {

constexpr uint64_t STATE_MASK = (uint64_t{1} << 48) - 1;
constexpr uint64_t MULTIPLIER = 0x5DEECE66DULL;
constexpr uint64_t INCREMENT = 0xB;

}  // namespace

Rand48 rand48Seeded(long seed) {
    // The cast stops a negative seed from setting bits above the 48.
    uint64_t high = static_cast<uint32_t>(seed);
    return Rand48{(high << 16) | 0x330E};
}

Rand48 rand48At(uint64_t state) { return Rand48{state & STATE_MASK}; }

long nextRand48(Rand48* random) {
    random->state = (MULTIPLIER * random->state + INCREMENT) & STATE_MASK;
    return static_cast<long>(random->state >> 17);
}
