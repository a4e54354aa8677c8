/*
 * Looks up pictures and colours in the generated asset tables. The per-theme functions go through
 * themeOf, so a bad index ends up as the default theme in each of them. highestContrastSquares
 * works apart from the theme and compares the board colour pairs themselves.
 */
#include "shell/theme_table.h"

#include <cmath>
#include <cstdio>

namespace themes {

const assets::ThemeEntry& themeOf(int themeIndex) {
    if (themeIndex < kFirstTheme || themeIndex > kLastTheme) themeIndex = kDefaultTheme;
    // Theme indexes start at 1, the table at 0.
    return assets::kThemes[themeIndex - 1];
}

namespace {

std::string atlasName(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

engine::Color colourOf(unsigned rgb) {
    // The casts keep the low eight bits: 0x336699 gives 0x33, 0x66 and 0x99.
    return engine::Color(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb));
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
    return colourOf(assets::kBoardBackgroundColours[themeOf(themeIndex).boardAtlas - 1]);
}

namespace {

double luminance(unsigned rgb) {
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        double c = ((rgb >> (16 - 8 * i)) & 0xff) / 255.0;
        c = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        sum += weights[i] * c;
    }
    return sum;
}

}  // namespace

SquareColours highestContrastSquares() {
    double best = 0;
    const unsigned* pair = assets::kBoardSquareColours[0];
    for (const unsigned* p : assets::kBoardSquareColours) {
        // The 0.05 keeps a black second colour from dividing by zero; white over black gives 1.05
        // / 0.05 = 21.
        double ratio = (luminance(p[0]) + 0.05) / (luminance(p[1]) + 0.05);
        if (ratio > best) {
            best = ratio;
            pair = p;
        }
    }
    return {colourOf(pair[0]), colourOf(pair[1])};
}

}  // namespace themes
