// The key for the engine's enciphered textures, four 32-bit parts in index order. Our pictures
// are plain PNG, so the engine only keeps it; a build with enciphered textures changes it here.
#pragma once

#include <cstdint>

namespace textureKey {

inline constexpr std::uint32_t kParts[4] = {0x5061u, 0x7373u, 0x616eu, 0x7421u};

}  // namespace textureKey
