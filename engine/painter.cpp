/*
 * Flattens a node tree into a list of draw commands and plays such a list on a backend, leaving
 * out work whose pixels would not show. During record(), visit() goes down the tree, and what a
 * node's draw() asks of drawPicture() and fillRect() reaches the list through push(). list_,
 * clips_ and cover_ carry the state of that walk. replay() needs no tree, only a list whose
 * leading commands are this painter's bands.
 */
#include "engine/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace engine {

namespace {

bool sameRect(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

// Floats are compared exactly, so the slightest movement or fade makes two lists differ. The clip
// rectangle counts only when both commands are clipped.
bool DrawCommand::operator==(const DrawCommand& o) const {
    return kind == o.kind && texture == o.texture && textureSerial == o.textureSerial &&
           sameRect(source, o.source) && local.origin == o.local.origin &&
           local.size == o.local.size && sameAffine(toScreen, o.toScreen) && alpha == o.alpha &&
           color == o.color && clipped == o.clipped && (!clipped || sameRect(clip, o.clip));
}

Painter::Painter(DrawingBackend& backend, const View& view) : backend_(backend), view_(view) {
    const ViewFit& fit = view.getFit();
    // Design coordinates run upwards and frame pixels downwards, hence the negative scale. With
    // scale 2, top 10 and height 600, design y 0 lands on 610 and y 300 on 10.
    toScreen_ = Affine{fit.scale, 0, 0, -fit.scale, fit.left, fit.top + fit.height};
    Size frame = view.getFrameSize();
    // Each edge is cut to the frame and rounded by itself, and the size is their difference, so
    // the bands meet the canvas without a gap or an overlap.
    int left = static_cast<int>(std::lround(std::max(0.0f, fit.left)));
    int top = static_cast<int>(std::lround(std::max(0.0f, fit.top)));
    int right = static_cast<int>(std::lround(std::min(frame.width, fit.left + fit.width)));
    int bottom = static_cast<int>(std::lround(std::min(frame.height, fit.top + fit.height)));
    canvas_ = PixelRect{left, top, right - left, bottom - top};
    int fw = static_cast<int>(std::lround(frame.width));
    int fh = static_cast<int>(std::lround(frame.height));
    const PixelRect& c = canvas_;
    auto band = [this](int x, int y, int w, int h) {
        if (w > 0 && h > 0) bandRects_.push_back(PixelRect{x, y, w, h});
    };
    // The upper and lower bands take the full width and the side bands only the canvas's height,
    // so no two overlap. A frame of 1000x600 with a canvas of 800x600 at x 100 gets just two: x 0
    // to 100 and 900 to 1000.
    band(0, 0, fw, c.y);
    band(0, c.y + c.h, fw, fh - c.y - c.h);
    band(0, c.y, c.x, c.h);
    band(c.x + c.w, c.y, fw - c.x - c.w, c.h);
}

void Painter::paint(Node* root) {
    DisplayList list;
    record(root, list);
    replay(list);
}

void Painter::record(Node* root, DisplayList& out) {
    out.clear();
    list_ = &out;
    clips_.clear();
    // Bands where the window is wider or taller than the canvas; nothing is drawn into them.
    for (const PixelRect& r : bandRects_) {
        DrawCommand b;
        b.kind = DrawCommand::Kind::Fill;
        b.local = Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                       static_cast<float>(r.h));
        b.color = view_.getBandColor();
        out.push_back(b);
    }
    // The canvas becomes the outermost clip, which keeps nodes from painting over the bands.
    // Without bands it reaches the frame's edges and no clip is needed.
    if (!bandRects_.empty()) clips_.push_back(canvas_);
    std::size_t bands = out.size();
    // Starting at the first index after the bands means "no cover yet"; push() moves it on.
    cover_ = bands;
    if (root) visit(root, Affine::identity(), 1.0f);
    // With 2 bands and the last cover at index 7, entries 2 to 6 go and the cover ends up at index
    // 2, where coversFrame() looks for it.
    if (cover_ > bands)
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bands),
                  out.begin() + static_cast<std::ptrdiff_t>(cover_));
    clips_.clear();
    // Draw calls outside a recording find no list and do nothing, and no pointer to the caller's
    // list is kept.
    list_ = nullptr;
}

bool Painter::coversFrame(const DisplayList& list) const {
    std::size_t bands = bandRects_.size();
    if (list.size() <= bands) return false;
    // A translucent band would let the old frame show through, so the clear stays necessary.
    if (bands > 0 && view_.getBandColor().a != 255) return false;
    return covers(list[bands]);
}

namespace {

// Hidden pixels are left out only where that saves a good many of them.
constexpr int kLeastHiddenArea = 128 * 128;

// Rounds the edges rather than the size: 10.4 to 20.6 gives x 10 and width 11.
PixelRect wholePixels(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.minX())), y0 = static_cast<int>(std::lround(r.minY()));
    return PixelRect{x0, y0, static_cast<int>(std::lround(r.maxX())) - x0,
                     static_cast<int>(std::lround(r.maxY())) - y0};
}

// Rectangles that do not meet give a size of 0, never a negative one, so area() can be compared
// directly.
PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

long area(const PixelRect& r) { return static_cast<long>(r.w) * r.h; }

// The pixels that a command paints opaquely for sure (an empty rectangle when it cannot tell):
// a fill's rectangle, or the largest opaque part of a picture, kept clear of its edges where
// resampling mixes in the pixels around.
PixelRect hides(const DrawCommand& c) {
    const Affine& m = c.toScreen;
    // A rotated or skewed box does not fill an upright rectangle, so it is taken to hide nothing.
    if (c.alpha < 1 || m.b != 0 || m.c != 0) return PixelRect{};
    PixelRect r;
    if (c.kind == DrawCommand::Kind::Fill) {
        if (c.color.a != 255) return PixelRect{};
        r = wholePixels(m.applyToRect(c.local));
    } else {
        if (!c.texture || c.source.w <= 0 || c.source.h <= 0) return PixelRect{};
        PixelRect core;
        for (const PixelRect& p : c.texture->partsOf(c.source).opaque)
            if (area(p) > area(core)) core = p;
        // Drawn at twice its size, a part covers four times its own pixels, so parts from 4096
        // source pixels up are still considered.
        if (area(core) < kLeastHiddenArea / 4) return PixelRect{};
        // The part in the node's units (the picture's rows run down from the top of `local`).
        float ux = c.local.size.width / static_cast<float>(c.source.w);
        float uy = c.local.size.height / static_cast<float>(c.source.h);
        // Example: a source 50 rows high on a local height of 100 gives uy 2; a part at row 10, 20
        // rows high, has its lower edge at maxY - 60 and a height of 40.
        Rect local(c.local.minX() + core.x * ux, c.local.maxY() - (core.y + core.h) * uy,
                   core.w * ux, core.h * uy);
        Rect screen = m.applyToRect(local);
        float perSourcePixel = std::max(std::fabs(m.a) * ux, std::fabs(m.d) * uy);
        // One source pixel enlarged 2.5 times gives a margin of 1 + 3 = 4 screen pixels on each
        // side.
        float margin = 1.0f + std::ceil(perSourcePixel);
        // Low edges round up and high edges down, so rounding can only shrink the area claimed as
        // opaque.
        int x0 = static_cast<int>(std::ceil(screen.minX() + margin));
        int y0 = static_cast<int>(std::ceil(screen.minY() + margin));
        int x1 = static_cast<int>(std::floor(screen.maxX() - margin));
        int y1 = static_cast<int>(std::floor(screen.maxY() - margin));
        if (x1 <= x0 || y1 <= y0) return PixelRect{};
        r = PixelRect{x0, y0, x1 - x0, y1 - y0};
    }
    if (c.clipped) r = intersection(r, c.clip);
    return area(r) >= kLeastHiddenArea ? r : PixelRect{};
}

}  // namespace

void Painter::replay(const DisplayList& list) {
    bool processor = backend_.drawsOnProcessor();
    if (!processor || !coversFrame(list)) backend_.clear();
    // The commands that hide a good many pixels, and where.
    struct Hider {
        std::size_t index;
        PixelRect rect;
    };
    // Collected before anything is drawn, since a command must know what later ones will hide.
    std::vector<Hider> hiders;
    if (processor)
        for (std::size_t i = 0; i < list.size(); ++i) {
            PixelRect r = hides(list[i]);
            if (r.w > 0) hiders.push_back(Hider{i, r});
        }
    bool clipped = false;
    PixelRect clip;
    auto clipTo = [&](bool on, const PixelRect& r) {
        // Skips calls that would set the clip already in force; while clipping is off the
        // rectangle does not matter.
        if (on == clipped && (!on || sameRect(r, clip))) return;
        clipped = on;
        clip = r;
        backend_.setClip(clipped ? &clip : nullptr);
    };
    auto draw = [this](const DrawCommand& c) {
        if (c.kind == DrawCommand::Kind::Fill)
            backend_.fillRect(c.local, c.toScreen, c.color, c.alpha);
        else if (c.texture)
            backend_.drawPicture(*c.texture, c.source, c.local, c.toScreen, c.alpha, c.color);
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list[i];
        PixelRect hidden;
        PixelRect shown;
        if (!hiders.empty()) {
            shown = wholePixels(c.toScreen.applyToRect(c.local));
            shown = PixelRect{shown.x - 1, shown.y - 1, shown.w + 2, shown.h + 2};  // rounding
            // The strips below replace the command's own clip, so that clip has to be worked in
            // here.
            if (c.clipped) shown = intersection(shown, c.clip);
            for (const Hider& h : hiders) {
                // Only a later command can hide this one; an earlier one lies beneath it. Of
                // several, the one that hides the largest area is used, not their union.
                if (h.index <= i) continue;
                PixelRect under = intersection(shown, h.rect);
                if (area(under) > area(hidden)) hidden = under;
            }
        }
        if (area(hidden) < kLeastHiddenArea) {
            clipTo(c.clipped, c.clip);
            draw(c);
            continue;
        }
        // Drawn in up to four strips around what a later command hides.
        const PixelRect strips[4] = {
            {shown.x, shown.y, shown.w, hidden.y - shown.y},
            {shown.x, hidden.y + hidden.h, shown.w, shown.y + shown.h - hidden.y - hidden.h},
            {shown.x, hidden.y, hidden.x - shown.x, hidden.h},
            {hidden.x + hidden.w, hidden.y, shown.x + shown.w - hidden.x - hidden.w, hidden.h}};
        // Example: shown 400x300 at 0,0 and hidden 200x200 at 100,50 leave strips of 400x50 above
        // and below and 100x200 at either side. They never overlap, so translucent pixels are
        // blended once. A command hidden entirely has four empty strips and is not drawn at all.
        for (const PixelRect& strip : strips) {
            if (strip.w <= 0 || strip.h <= 0) continue;
            clipTo(true, strip);
            draw(c);
        }
    }
    // Leaves the backend unclipped, which is the state the next replay() assumes at its start.
    backend_.setClip(nullptr);
}

// Whether the command paints every pixel of the canvas opaquely.
bool Painter::covers(const DrawCommand& c) const {
    if (c.alpha < 1) return false;
    if (c.clipped && !(c.clip.x <= canvas_.x && c.clip.y <= canvas_.y &&
                       c.clip.x + c.clip.w >= canvas_.x + canvas_.w &&
                       c.clip.y + c.clip.h >= canvas_.y + canvas_.h))
        return false;
    const Affine& m = c.toScreen;
    if (m.b != 0 || m.c != 0) return false;
    // On a canvas from 0 to 800, a left edge at 0.49 rounds to 0 and a right edge at 799.5 to 800,
    // so both pass; a left edge at 0.5 rounds to 1 and fails.
    Rect r = m.applyToRect(c.local);
    // As the backends round edges to whole pixels (half away from zero).
    if (r.minX() >= canvas_.x + 0.5f || r.minY() >= canvas_.y + 0.5f ||
        r.maxX() < canvas_.x + canvas_.w - 0.5f || r.maxY() < canvas_.y + canvas_.h - 0.5f)
        return false;
    if (c.kind == DrawCommand::Kind::Fill) return c.color.a == 255;
    return c.texture && c.texture->isOpaque(c.source);
}

void Painter::push(DrawCommand c) {
    // What falls wholly outside the clip (or the canvas) shows nothing and is not recorded.
    const PixelRect& bounds = clips_.empty() ? canvas_ : clips_.back();
    if (bounds.w <= 0 || bounds.h <= 0) return;
    Rect screen = c.toScreen.applyToRect(c.local);
    // A pixel of slack for the backends' rounding of edges.
    if (screen.maxX() < bounds.x - 1.0f || screen.minX() > bounds.x + bounds.w + 1.0f ||
        screen.maxY() < bounds.y - 1.0f || screen.minY() > bounds.y + bounds.h + 1.0f)
        return;
    if (!clips_.empty()) {
        c.clipped = true;
        c.clip = clips_.back();
    }
    // Must follow the clip assignment, which covers() reads, and precede push_back(), so that the
    // size is this command's own index.
    if (covers(c)) cover_ = list_->size();
    list_->push_back(c);
}

void Painter::visit(Node* node, const Affine& parentWorld, float parentAlpha) {
    // Returning here leaves out the whole subtree, not just this node.
    if (!node->isVisible() || node->isOutOfView()) return;
    Affine world = parentWorld * node->nodeToParentTransform();
    // Opacities multiply down the tree: 128 inside 128 gives about 0.25.
    float alpha = parentAlpha * static_cast<float>(node->getOpacity()) / 255.0f;
    const auto& kids = node->getChildren();
    if (!node->clipsChildren()) {
        std::size_t i = 0;
        // Relies on the children being sorted by z-order: the loop stops at the first one that is
        // not negative, and the node's own content goes between the two groups.
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) visit(kids[i], world, alpha);
        node->draw(*this, world, alpha);
        for (; i < kids.size(); ++i) visit(kids[i], world, alpha);
        return;
    }
    // The node's own drawing is clipped by its ancestors only; its children by it as well.
    Size s = node->getContentSize();
    // The clip is an upright rectangle in frame pixels, even for a rotated node.
    Rect screen = (toScreen_ * world).applyToRect(Rect(0, 0, s.width, s.height));
    PixelRect r{static_cast<int>(std::lround(screen.minX())),
                static_cast<int>(std::lround(screen.minY())), 0, 0};
    r.w = static_cast<int>(std::lround(screen.maxX())) - r.x;
    r.h = static_cast<int>(std::lround(screen.maxY())) - r.y;
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        int x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        int x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        // Cutting by the enclosing clip keeps the top of clips_ inside all those below it, so
        // push() need look only at the top one.
        r = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    node->draw(*this, world, alpha);
    // Children clipped away entirely need no walk.
    if (r.w <= 0 || r.h <= 0) return;
    clips_.push_back(r);
    // Here children with a negative z-order are drawn after the node's own content too.
    for (Node* kid : kids) visit(kid, world, alpha);
    clips_.pop_back();
}

void Painter::drawPicture(Texture& texture, int sx, int sy, int sw, int sh, const Rect& local,
                          const Affine& world, float alpha, Color tint) {
    if (alpha <= 0 || sw <= 0 || sh <= 0 || local.size.width <= 0 || local.size.height <= 0) return;
    if (!list_) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Picture;
    // The command holds a plain pointer and no reference, so the texture must live until the list
    // has been replayed for the last time.
    c.texture = &texture;
    c.textureSerial = texture.getSerial();
    c.source = PixelRect{sx, sy, sw, sh};
    c.local = local;
    c.toScreen = toScreen_ * world;
    c.alpha = alpha;
    c.color = tint;
    push(c);
}

void Painter::fillRect(const Rect& local, const Affine& world, Color color, float alpha) {
    if (!list_) return;
    // Either factor at zero makes the fill invisible; the differing scales (0 to 1 and 0 to 255)
    // do not matter for this test.
    if (alpha * static_cast<float>(color.a) <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.local = local;
    c.toScreen = toScreen_ * world;
    c.color = color;
    c.alpha = alpha;
    push(c);
}

}  // namespace engine
