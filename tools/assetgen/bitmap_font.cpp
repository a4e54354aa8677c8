/*
 * Turns one bold typeface into a bitmap font: a page picture and a text description that locates
 * each glyph on it. The character set is gathered first, each character is rendered with its
 * shadow, and the pictures are packed in rows whose final height sets the page size. One glyph
 * list carries the positions from packing to drawing and then to the text, so packing must come
 * before both. The picture is written before the description.
 */
#include "bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "assets/screen_texts.h"
#include "font_face.h"
#include "font_paths.h"
#include "png_writer.h"
#include "webp_writer.h"

namespace assetgen {

namespace {

constexpr int kPad = 4;      // room around each glyph for its shadow
constexpr int kSpacing = 2;  // transparent pixels between glyphs
constexpr int kPageWidth = 1024;

struct Glyph {
    uint32_t id;
    Image picture;
    int x = 0, y = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

// White glyph over a soft dark shadow a little below it.
Image shadowedGlyph(const GlyphBitmap& g) {
    const int w = g.mask.width() + 2 * kPad, h = g.mask.height() + 2 * kPad;
    Image img(w, h);
    if (g.mask.width() == 0) return img;
    Mask m(w, h);
    for (int y = 0; y < g.mask.height(); ++y)
        for (int x = 0; x < g.mask.width(); ++x) m.at(x + kPad, y + kPad) = g.mask.at(x, y);
    // The shadow goes down first so that the white glyph covers it; its 2 pixel drop and its blur
    // spread into the kPad margin.
    img.paint(blur(shifted(m, 0, 2), 2.0f), Colour{0, 0, 0, 0.55f});
    img.paint(m, Colour{1, 1, 1, 1});
    return img;
}

}  // namespace

// The set drops duplicates and sorts, so the ids come out ascending and the output order does not
// depend on the order of the texts.
std::vector<uint32_t> fontCharacters() {
    std::set<uint32_t> ids;
    for (uint32_t c = 32; c <= 126; ++c) ids.insert(c);
    for (const char* text : assets::kScreenTexts)
        for (uint32_t c : decodeUtf8(text)) ids.insert(c);
    return {ids.begin(), ids.end()};
}

void writeBitmapFont(const std::string& dir) {
    const FontFace face(fonts::kDejaVuSansBold);
    const float px = kFontPixelSize;
    const int base = static_cast<int>(std::lround(face.ascender(px)));
    const int lineHeight = static_cast<int>(std::lround(face.lineHeight(px)));

    std::vector<Glyph> glyphs;
    for (uint32_t id : fontCharacters()) {
        // Thrown before anything is written, so a new screen text with an unsupported character
        // leaves the existing files untouched.
        if (!face.hasGlyph(id))
            throw std::runtime_error("the font has no glyph for character " + std::to_string(id));
        GlyphBitmap g = face.render(id, px);
        Glyph out{id, shadowedGlyph(g)};
        out.xoffset = g.left - kPad;
        // Offsets place the padded picture, not the bare glyph, hence the kPad correction. With
        // base 74 and top 58 the picture starts 74 - 58 - 4 = 12 pixels below the line's top.
        out.yoffset = base - g.top - kPad;
        out.xadvance = static_cast<int>(std::lround(g.advance));
        // A blank such as the space takes no room on the page but stays in the list, because its
        // advance still moves the pen.
        if (g.mask.width() == 0) out.picture = Image(), out.xoffset = out.yoffset = 0;
        glyphs.push_back(std::move(out));
    }
    // Rows of glyphs in character order.
    int x = kSpacing, y = kSpacing, row = 0;
    for (Glyph& g : glyphs) {
        if (g.picture.width() == 0) continue;
        // Wraps when the glyph and its right-hand spacing would pass the page edge: a 48 pixel
        // picture still fits at x = 974 but not at 975. The next row starts below the tallest
        // glyph of this one.
        if (x + g.picture.width() + kSpacing > kPageWidth) {
            x = kSpacing;
            y += row + kSpacing;
            row = 0;
        }
        g.x = x;
        g.y = y;
        x += g.picture.width() + kSpacing;
        row = std::max(row, g.picture.height());
    }
    // Doubles from 64 until the last row and its bottom spacing fit, so 300 used pixels give a
    // page of 512.
    int pageHeight = 64;
    while (pageHeight < y + row + kSpacing) pageHeight *= 2;
    Image page(kPageWidth, pageHeight);
    for (const Glyph& g : glyphs)
        if (g.picture.width() > 0) page.draw(g.picture, g.x, g.y);
    writePngAndWebp(dir + "/font-export", toRgba8(page));

    std::ostringstream fnt;
    fnt << "info face=\"DejaVu Sans Bold\" size=" << kFontPixelSize
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
           " spacing="
        << kSpacing << "," << kSpacing << " outline=0\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << kPageWidth
        << " scaleH=" << pageHeight << " pages=1 scale=2\n";
    fnt << "page id=0 file=\"font-export.png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        fnt << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.picture.width()
            << " height=" << g.picture.height() << " xoffset=" << g.xoffset
            << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    std::vector<std::string> kernings;
    for (const Glyph& a : glyphs)
        for (const Glyph& b : glyphs) {
            // Every ordered pair is tried, as kerning depends on which glyph comes first; amounts
            // that round to 0 are left out.
            int k = static_cast<int>(std::lround(face.kerning(a.id, b.id, px)));
            if (k != 0)
                kernings.push_back("kerning first=" + std::to_string(a.id) + " second=" +
                                   std::to_string(b.id) + " amount=" + std::to_string(k));
        }
    if (!kernings.empty()) {
        fnt << "kernings count=" << kernings.size() << "\n";
        for (const std::string& k : kernings) fnt << k << "\n";
    }
    const std::string path = dir + "/font-export.fnt";
    std::ofstream file(path, std::ios::binary);
    file << fnt.str();
    // A failed open also leaves the stream in a failed state, so this check covers it as well.
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
