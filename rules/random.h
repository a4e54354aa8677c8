// The 48-bit linear congruential generator of srand48 and lrand48 as a value the caller owns:
// seeded with the same number it gives the very same stream, and two games never share one.
#pragma once

#include <cstdint>

struct Rand48 {
    uint64_t state;  // the generator's 48 bits; the upper 16 are always zero
};

// The state srand48(seed) sets: the low 32 bits of seed above 0x330E.
Rand48 rand48Seeded(long seed);
// A generator at a stored state (only its low 48 bits are kept).
Rand48 rand48At(uint64_t state);
// Advances the generator and returns what lrand48 would: 31 bits, 0 to 2^31 - 1.
long nextRand48(Rand48* random);
