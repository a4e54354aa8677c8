// The bitmap font "font-export.fnt" (BMFont text format) and its page picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kFontPixelSize = 80;  // em size in pixels, 40 design units

// The characters the font holds: ASCII 32..126 and every other character of the screen texts.
std::vector<uint32_t> fontCharacters();
// Writes dir/font-export.fnt and dir/font-export.png. Throws std::runtime_error on failure.
void writeBitmapFont(const std::string& dir);

}  // namespace assetgen
