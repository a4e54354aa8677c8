/*
 * Reads bitmap fonts from text and answers glyph and kerning lookups. load() looks in a cache
 * keyed by the requested name, otherwise reads the file and passes it to parse(), which goes line
 * by line through attributes() and number(), then fetches the page picture and cuts the glyphs to
 * it. A font is handed out only once it has a line height, glyphs and a page. decodeUtf8() turns
 * text into the code points that glyph() and kerning() take as keys.
 */
#include "engine/bitmap_font.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<BitmapFont>>& cache() {
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> attributes(const std::string& line, std::string& tag) {
    // The first word becomes the tag and the rest become pairs: char id=65 x=2 gives tag "char"
    // with id "65" and x "2". When a key is repeated, the last value wins.
    std::map<std::string, std::string> out;
    std::size_t i = 0, n = line.size();
    while (i < n && line[i] == ' ') ++i;
    std::size_t s = i;
    while (i < n && line[i] != ' ') ++i;
    tag = line.substr(s, i - s);
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t ks = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(ks, i - ks);
        // A word without "=" is dropped; the next round skips the space it stopped at.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        // Quotes let a value contain spaces, as in file="my page.png". Without a closing quote the
        // value runs to the end of the line.
        if (i < n && line[i] == '"') {
            ++i;
            std::size_t vs = i;
            while (i < n && line[i] != '"') ++i;
            value = line.substr(vs, i - vs);
            if (i < n) ++i;
        } else {
            std::size_t vs = i;
            while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(vs, i - vs);
        }
        if (!key.empty()) out[key] = value;
    }
    return out;
}

// On failure `out` keeps its value, so callers preset their defaults. The range also keeps later
// int casts and sums such as x + width from overflowing.
bool number(const std::map<std::string, std::string>& a, const char* key, long& out) {
    auto it = a.find(key);
    if (it == a.end() || it->second.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole value: a NUL byte inside it is no end of the number.
    if (end != it->second.c_str() + it->second.size() || v < -100000 || v > 10000000) return false;
    out = v;
    return true;
}

}  // namespace

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned c = p[i];
        // The lead byte's top bits tell how many bytes follow: 110 means one, 1110 two, 11110
        // three. Any other byte from 0x80 up cannot start a character and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= n + (extra == 0 ? 1 : 0)) {
            if (extra == 0) {
                out.push_back(c);
                ++i;
                continue;
            }
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload; each following byte adds six bits. E2 82 AC starts as
        // 0x02, becomes 0x82 and ends as 0x20AC.
        std::uint32_t cp = extra == 0   ? c
                           : extra == 1 ? (c & 0x1F)
                           : extra == 2 ? (c & 0x0F)
                                        : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned d = p[i + static_cast<std::size_t>(k)];
            if ((d >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Surrogates and values above 0x10FFFF are replaced as well. Only one byte is skipped, so
        // a good character after a broken one survives: C3 41 gives U+FFFD and then "A".
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Does not touch the cache; only load() stores fonts. Lines with other tags are passed over.
std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& folder,
                                              const std::string& name) {
    auto font = std::make_shared<BitmapFont>();
    font->name_ = name;
    std::istringstream in(text);
    std::string line, pageFile;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF file, which would stick to the line's last
        // value and make number() refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tag;
        auto a = attributes(line, tag);
        long v = 0;
        if (tag == "common") {
            if (number(a, "lineHeight", v) && v > 0) font->lineHeight_ = static_cast<int>(v);
            if (number(a, "base", v)) font->base_ = static_cast<int>(v);
            if (auto it = a.find("scale"); it != a.end()) {
                double s = std::strtod(it->second.c_str(), nullptr);
                if (std::isfinite(s) && s > 0 && s <= 16) font->scale_ = static_cast<float>(s);
            }
        } else if (tag == "page") {
            // One page picture is supported, so only page 0 is noted here and chars on other pages
            // are skipped below.
            if (number(a, "id", v) && v == 0 && a.count("file")) pageFile = a["file"];
        } else if (tag == "char") {
            long id = 0;
            if (!number(a, "id", id) || id < 0 || id > 0x10FFFF || font->glyphs_.size() > 70000)
                continue;
            Glyph g;
            // Attributes that are missing or unreadable stay 0. Offsets and the advance may be
            // negative; position and size may not.
            long x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            number(a, "x", x);
            number(a, "y", y);
            number(a, "width", w);
            number(a, "height", h);
            number(a, "xoffset", xo);
            number(a, "yoffset", yo);
            number(a, "xadvance", xa);
            number(a, "page", page);
            if (page != 0 || x < 0 || y < 0 || w < 0 || h < 0) continue;
            g.x = static_cast<int>(x), g.y = static_cast<int>(y), g.width = static_cast<int>(w),
            g.height = static_cast<int>(h);
            g.xOffset = static_cast<int>(xo), g.yOffset = static_cast<int>(yo),
            g.xAdvance = static_cast<int>(xa);
            font->glyphs_[static_cast<std::uint32_t>(id)] = g;
        } else if (tag == "kerning") {
            long first = 0, second = 0, amount = 0;
            // The pair is packed into one key, first in the high 32 bits: 65 and 86 give 65 * 2^32
            // + 86. Both must be non-negative, or the halves would mix; kerning() builds the same
            // key.
            if (number(a, "first", first) && number(a, "second", second) &&
                number(a, "amount", amount) && first >= 0 && second >= 0 &&
                font->kernings_.size() < 200000)
                font->kernings_[(static_cast<std::uint64_t>(first) << 32) |
                                static_cast<std::uint64_t>(second)] = static_cast<int>(amount);
        }
    }
    // Checked before the page is fetched, so damaged text loads no picture.
    if (font->lineHeight_ <= 0 || pageFile.empty() || font->glyphs_.empty()) {
        log("engine: bitmap font %s is damaged (no common line, page or chars)", name.c_str());
        return nullptr;
    }
    if (pageFile.find("..") != std::string::npos || pageFile[0] == '/') {
        log("engine: bitmap font %s names an unsafe page path", name.c_str());
        return nullptr;
    }
    font->page_ = TextureCache::shared().get(folder + pageFile);
    if (!font->page_) {
        log("engine: page picture %s of bitmap font %s not found", pageFile.c_str(), name.c_str());
        return nullptr;
    }
    // Glyphs that reach outside the page are cut to it.
    for (auto& entry : font->glyphs_) {
        Glyph& g = entry.second;
        // A glyph that starts beyond the page shows nothing but stays in the map, so its advance
        // still counts.
        if (g.x >= font->page_->getWidth() || g.y >= font->page_->getHeight()) {
            g.width = g.height = 0;
            continue;
        }
        // On a page 256 wide, a glyph at x 250 with width 10 is cut to 6.
        if (g.x + g.width > font->page_->getWidth()) g.width = font->page_->getWidth() - g.x;
        if (g.y + g.height > font->page_->getHeight()) g.height = font->page_->getHeight() - g.y;
    }
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& fntFile) {
    // The entry found may be null from an earlier failure; the file is then not tried again until
    // clearCache().
    auto it = cache().find(fntFile);
    if (it != cache().end()) return it->second;
    std::string path = Resources::shared().fullPathFor(fntFile);
    std::string text;
    std::shared_ptr<BitmapFont> font;
    if (path.empty() || !Resources::shared().readFile(path, text)) {
        log("engine: bitmap font %s not found", fntFile.c_str());
    } else {
        // The folder keeps its trailing slash, because parse() appends the page's file name
        // directly.
        font = parse(text, path.substr(0, path.find_last_of('/') + 1), fntFile);
    }
    cache()[fntFile] = font;  // a failure is remembered, so it is logged once
    return font;
}

// Fonts still held elsewhere live on; the next load() of the same name builds a new one.
void BitmapFont::clearCache() { cache().clear(); }

// The pointer leads into the font's own map, so it must not be kept longer than the font. Null
// means the font lacks the character.
const Glyph* BitmapFont::glyph(std::uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The order of the pair matters, and a pair without an entry needs no adjustment, hence 0.
int BitmapFont::kerning(std::uint32_t first, std::uint32_t second) const {
    auto it = kernings_.find((static_cast<std::uint64_t>(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
