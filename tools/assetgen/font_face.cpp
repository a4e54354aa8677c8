/*
 * Turns UTF-8 text into antialiased coverage through FreeType. Text is decoded to codepoints, and
 * textWidth and drawText then walk them alike, adding advance and kerning, so a measured width
 * equals the distance the pen travels. The const methods still change the face's current size and
 * overwrite its single glyph slot, so one FontFace must not be used by two threads at once.
 */
#include "font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A stray continuation byte, an invalid lead byte or a sequence cut off by the end of the
        // text yields U+FFFD and skips one byte, so decoding resumes at the next byte.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for C3 A9, C3 & 1F gives 3, and (3 << 6) |
        // 29 gives E9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

FontFace::FontFace(const std::string& path) : path_(path) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType could not start");
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        // The destructor does not run when a constructor throws, so the library is released here.
        FT_Done_FreeType(library_);
        throw std::runtime_error("font file missing or unreadable: " + path +
                                 " (install the Debian font packages: tools/setup-debian.sh)");
    }
}

FontFace::~FontFace() {
    // The face belongs to the library and has to go first.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

void FontFace::setSize(float pixelSize) const {
    // FreeType takes 1/64 points, and at 72 dpi a point is a pixel: 20.5 becomes 1312.
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
}

bool FontFace::hasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(face_, codepoint) != 0;
}

GlyphBitmap FontFace::render(uint32_t codepoint, float pixelSize, float subpixelX) const {
    setSize(pixelSize);
    GlyphBitmap g;
    // A failed load returns an empty mask with zero advance; a failed rasterisation below keeps
    // the advance, so the pen still moves on.
    if (FT_Load_Char(face_, codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    g.advance = slot->advance.x / 64.0f;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround(subpixelX * 64)), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.mask = Mask(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    // Rows lie pitch bytes apart, which may be more than the width.
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x)
            g.mask.at(x, y) = bm.buffer[y * bm.pitch + x] / 255.0f;
    return g;
}

float FontFace::kerning(uint32_t left, uint32_t right, float pixelSize) const {
    if (!FT_HAS_KERNING(face_)) return 0;
    setSize(pixelSize);
    FT_Vector k{0, 0};
    FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right),
                   FT_KERNING_UNFITTED, &k);
    return k.x / 64.0f;
}

float FontFace::ascender(float px) const {
    return static_cast<float>(face_->ascender) / face_->units_per_EM * px;
}
float FontFace::descender(float px) const {
    return static_cast<float>(face_->descender) / face_->units_per_EM * px;
}
float FontFace::lineHeight(float px) const {
    return static_cast<float>(face_->height) / face_->units_per_EM * px;
}

// Measured from a rendered H, so the result is a whole number of pixels.
float FontFace::capHeight(float px) const {
    GlyphBitmap h = render('H', px);
    return static_cast<float>(h.top);
}

float FontFace::textWidth(const std::string& text, float px) const {
    auto cps = decodeUtf8(text);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        w += render(cps[i], px).advance;
        if (i + 1 < cps.size()) w += kerning(cps[i], cps[i + 1], px);
    }
    return w;
}

void FontFace::drawText(Mask& target, const std::string& text, float px, float x,
                        float baselineY) const {
    auto cps = decodeUtf8(text);
    float pen = x;
    for (size_t i = 0; i < cps.size(); ++i) {
        // floor keeps the fraction in [0, 1) left of zero too: -0.25 splits into -1 and 0.75.
        float whole = std::floor(pen);
        GlyphBitmap g = render(cps[i], px, pen - whole);
        int ox = static_cast<int>(whole) + g.left;
        int oy = static_cast<int>(std::lround(baselineY)) - g.top;
        for (int y = 0; y < g.mask.height(); ++y)
            for (int xx = 0; xx < g.mask.width(); ++xx) {
                int tx = ox + xx, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
                // Overlapping glyph edges add up, capped at full coverage.
                target.at(tx, ty) = std::min(1.0f, target.at(tx, ty) + g.mask.at(xx, y));
            }
        pen += g.advance;
        if (i + 1 < cps.size()) pen += kerning(cps[i], cps[i + 1], px);
    }
}

}  // namespace assetgen
