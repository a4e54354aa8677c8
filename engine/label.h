// A text in a bitmap font, left-aligned, lines split at '\n'. Its content size is the text's box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap_font.h"
#include "engine/node.h"

namespace engine {

class Label : public Node {
  public:
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text);
    Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    const std::string& getFontName() const { return fontFile_; }

    void draw(Painter& painter, const Affine& world, float alpha) override;
    std::string describe() const override;

    bool setFont(const std::string& fntFile);

  private:
    struct Placed {
        Glyph glyph;
        Rect local;
    };
    void layout();
    std::string fontFile_;
    std::string text_;
    std::shared_ptr<BitmapFont> font_;
    std::vector<Placed> placed_;
};

}  // namespace engine
