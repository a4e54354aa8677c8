// Bitmap font files (.fnt) are files the program is given. Any text either gives a font whose
// glyphs lie inside its page and draw, or is refused with a log line.
//
// Input: the font file, then optionally a NUL byte and the text to draw with it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/bitmap_font.h"
#include "engine/label.h"
#include "fuzz_screen.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepareFuzzScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t split = bytes.find('\0');
    std::string fontText = bytes.substr(0, split);
    std::string labelText = split == std::string::npos
                                ? "Passant 05:00\nE2 to E4 \xC3\xA9\xE2\x82\xAC"
                                : bytes.substr(split + 1);
    writeFuzzFile(fuzzFolder() + "/font.fnt", fontText);

    auto font = engine::BitmapFont::load("font.fnt");
    if (font) {
        fuzzCheck(font->getLineHeight() > 0 && font->getPage() != nullptr,
                  "a font has lines and a page");
        for (std::uint32_t codePoint : engine::decodeUtf8(labelText)) {
            const engine::Glyph* glyph = font->glyph(codePoint);
            if (glyph == nullptr || glyph->width == 0 || glyph->height == 0) continue;
            fuzzCheck(glyph->x >= 0 && glyph->y >= 0 &&
                          glyph->x + glyph->width <= font->getPage()->getWidth() &&
                          glyph->y + glyph->height <= font->getPage()->getHeight(),
                      "a glyph lies inside its page");
        }
    }
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", labelText);
    if (label != nullptr) {
        label->setPosition(10, 60);
        drawOnce(label);
    }
    forgetLoadedResources();
    return 0;
}
