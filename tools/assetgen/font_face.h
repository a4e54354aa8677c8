// A FreeType face: glyph coverage bitmaps, metrics and text drawn into masks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace assetgen {

struct GlyphBitmap {
    Mask mask;
    int left = 0;  // bitmap's left edge relative to the pen position
    int top = 0;   // bitmap's top edge above the baseline
    float advance = 0;
};

std::vector<uint32_t> decodeUtf8(const std::string& text);

class FontFace {
  public:
    // Throws std::runtime_error naming the file when it is missing or unreadable.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool hasGlyph(uint32_t codepoint) const;
    // Renders at pixelSize (em size in pixels), shifted right by subpixel x in [0, 1).
    GlyphBitmap render(uint32_t codepoint, float pixelSize, float subpixelX = 0) const;
    float kerning(uint32_t left, uint32_t right, float pixelSize) const;
    float ascender(float pixelSize) const;
    float descender(float pixelSize) const;  // negative below the baseline
    float lineHeight(float pixelSize) const;
    float capHeight(float pixelSize) const;
    float textWidth(const std::string& text, float pixelSize) const;
    // Adds the text's coverage with its baseline starting at (x, baselineY).
    void drawText(Mask& target, const std::string& text, float pixelSize, float x,
                  float baselineY) const;
    const std::string& path() const { return path_; }

  private:
    void setSize(float pixelSize) const;
    std::string path_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace assetgen
