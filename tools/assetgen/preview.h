// Development previews: the generated pictures laid out as the screens show them.
#pragma once

#include <string>

namespace assetgen {

// Writes preview PNGs into dir.
void writePreviews(const std::string& dir);

}  // namespace assetgen
