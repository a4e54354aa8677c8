// The page's copies of the pictures: lossless WebP (libwebp), the same pixels as the PNG files,
// invisible ones included (the browser filters across them too).
#pragma once

#include <string>

#include "png_writer.h"

namespace assetgen {

// Throws std::runtime_error on failure. Equal pictures give equal files.
void writeWebp(const std::string& path, const Rgba8& picture);
// path.png for the game and path.webp for the page.
void writePngAndWebp(const std::string& pathWithoutExtension, const Rgba8& picture);

}  // namespace assetgen
