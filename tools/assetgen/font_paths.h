// Fixed paths of the Debian font files the pictures are drawn with.
#pragma once

namespace assetgen::fonts {

// fonts-dejavu-core
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kDejaVuSerifBold =
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
// fonts-freefont-ttf
inline constexpr const char* kFreeSerif = "/usr/share/fonts/truetype/freefont/FreeSerif.ttf";
// fonts-noto-core
inline constexpr const char* kNotoSansSymbols2 =
    "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf";
// fonts-symbola
inline constexpr const char* kSymbola =
    "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";

}  // namespace assetgen::fonts
