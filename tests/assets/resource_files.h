// Readers for the generated resources: atlas frame lists, PNG pictures, the bitmap font.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace assets_test {

// $PASSANT_RESOURCES (the build's generated resources) and $PASSANT_BIN (its programs).
std::string resourceDir();
std::string binDir();

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasList {
    std::map<std::string, Rect> frames;  // pixel rectangles in the texture
    std::string texture;
    int width = 0, height = 0;
    double scale = 0;
};

// Reads an atlas frame list; fails the current test (and returns false) when it is malformed.
bool readAtlas(const std::string& path, AtlasList& out);

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

bool readPng(const std::string& path, Picture& out);

struct FontChar {
    int x, y, width, height, xoffset, yoffset, xadvance;
};

struct BitmapFont {
    std::map<std::string, std::string> common, info;
    std::string pageFile;
    std::map<uint32_t, FontChar> chars;
};

bool readFont(const std::string& path, BitmapFont& out);

std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace assets_test
