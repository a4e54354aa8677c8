#include "shell/theme_table.h"

#include <cstdio>

namespace themes {

const assets::ThemeEntry& themeOf(int themeIndex) {
    if (themeIndex < kFirstTheme || themeIndex > kLastTheme) themeIndex = kDefaultTheme;
    return assets::kThemes[themeIndex - 1];
}

namespace {

std::string atlasName(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

}  // namespace

std::string pieceAtlasOf(int themeIndex) {
    return atlasName(assets::kPieceAtlasFormat, themeOf(themeIndex).pieceAtlas);
}

std::string boardAtlasOf(int themeIndex) {
    return atlasName(assets::kBoardAtlasFormat, themeOf(themeIndex).boardAtlas);
}

std::string selectorOf(int themeIndex) { return themeOf(themeIndex).selector; }

engine::Color backgroundColourOf(int themeIndex) {
    unsigned rgb = assets::kBoardBackgroundColours[themeOf(themeIndex).boardAtlas - 1];
    return engine::Color(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb));
}

}  // namespace themes
