/*
 * Places the glyphs of a text once and draws them from that list as often as needed. setFont and
 * setText both run layout, which rebuilds placed_ and the content size; draw only reads the
 * result. Layout works in the font's own units, with y growing upwards, and divides by the font's
 * scale when it stores a rectangle or the size.
 */
#include "engine/label.h"

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "engine/painter.h"

namespace engine {

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text) {
    Label* l = createNode<Label>();
    l->setFont(fntFile);
    l->setText(text);
    return l;
}

// The name is stored even when the load fails; the label is then empty and zero-sized but keeps
// its text for a later font.
bool Label::setFont(const std::string& fntFile) {
    fontFile_ = fntFile;
    font_ = BitmapFont::load(fntFile);
    layout();
    return font_ != nullptr;
}

void Label::setText(const std::string& text) {
    text_ = text;
    layout();
}

void Label::layout() {
    placed_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    // Shared by all labels, so a missing character is logged once per font file and not at each
    // layout.
    static std::set<std::pair<std::string, std::uint32_t>> reported;
    const float s = font_->getScale();
    const float lineHeight = static_cast<float>(font_->getLineHeight());
    auto codes = decodeUtf8(text_);
    int lines = 1;
    for (auto c : codes)
        if (c == '\n') ++lines;
    float height = lines * lineHeight;
    // top is the upper edge of the current line: two lines of height 40 start at 80 and 40.
    float pen = 0, widest = 0, top = height;
    std::uint32_t previous = 0;
    for (auto c : codes) {
        if (c == '\n') {
            widest = std::max(widest, pen);
            pen = 0;
            top -= lineHeight;
            previous = 0;
            continue;
        }
        const Glyph* g = font_->glyph(c);
        if (!g) {
            if (reported.insert({fontFile_, c}).second)
                log("engine: bitmap font %s has no character U+%04X", fontFile_.c_str(),
                    static_cast<unsigned>(c));
            // '?' stands in for a missing character; if the font lacks that too, the character
            // takes no room.
            g = font_->glyph('?');
            if (!g) continue;
        }
        if (previous) pen += static_cast<float>(font_->kerning(previous, c));
        if (g->width > 0 && g->height > 0) {
            float x = pen + static_cast<float>(g->xOffset);
            float y = top - static_cast<float>(g->yOffset) - static_cast<float>(g->height);
            placed_.push_back(Placed{*g, Rect(x / s, y / s, g->width / s, g->height / s)});
        }
        pen += static_cast<float>(g->xAdvance);
        previous = c;
    }
    // The last line has no line break to close it, so its width is counted here.
    widest = std::max(widest, pen);
    setContentSize(Size(widest / s, height / s));
}

void Label::draw(Painter& painter, const Affine& world, float alpha) {
    if (!font_ || !font_->getPage()) return;
    for (const auto& p : placed_)
        painter.drawPicture(*font_->getPage(), p.glyph.x, p.glyph.y, p.glyph.width, p.glyph.height,
                            p.local, world, alpha, getColor());
}

std::string Label::describe() const {
    std::string escaped;
    for (char c : text_) {
        if (c == '"' || c == '\\') escaped += '\\';
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        escaped += c;
    }
    return " text=\"" + escaped + "\"" + (font_ ? "" : " font-missing");
}

}  // namespace engine
