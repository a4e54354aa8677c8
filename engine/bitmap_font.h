// Bitmap fonts in the common BMFont text format (info, common, page, chars, char, kerning lines).
// `scale=` on the common line is the pixel density (default 1). Char ids are Unicode code points.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace engine {

struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
};

class BitmapFont {
  public:
    // Parses font text; the page picture is looked up relative to `folder`. Null and a log line
    // when the text is unusable.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, const std::string& folder,
                                             const std::string& name);
    // Cached by file name, found through the search paths.
    static std::shared_ptr<BitmapFont> load(const std::string& fntFile);
    static void clearCache();

    const Glyph* glyph(std::uint32_t codePoint) const;
    int kerning(std::uint32_t first, std::uint32_t second) const;
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    float getScale() const { return scale_; }
    const std::shared_ptr<Texture>& getPage() const { return page_; }
    const std::string& getName() const { return name_; }

  private:
    std::string name_;
    int lineHeight_ = 0, base_ = 0;
    float scale_ = 1;
    std::shared_ptr<Texture> page_;
    std::map<std::uint32_t, Glyph> glyphs_;
    std::map<std::uint64_t, int> kernings_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
