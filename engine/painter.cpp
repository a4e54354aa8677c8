#include "engine/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace engine {

Painter::Painter(DrawingBackend& backend, const View& view) : backend_(backend), view_(view) {
    const ViewFit& fit = view.getFit();
    toScreen_ = Affine{fit.scale, 0, 0, -fit.scale, fit.left, fit.top + fit.height};
}

void Painter::paint(Node* root) {
    backend_.clear();
    clips_.clear();
    // Bands where the window is wider or taller than the canvas; nothing is drawn into them.
    const ViewFit& fit = view_.getFit();
    Size frame = view_.getFrameSize();
    int left = static_cast<int>(std::lround(std::max(0.0f, fit.left)));
    int top = static_cast<int>(std::lround(std::max(0.0f, fit.top)));
    int right = static_cast<int>(std::lround(std::min(frame.width, fit.left + fit.width)));
    int bottom = static_cast<int>(std::lround(std::min(frame.height, fit.top + fit.height)));
    int fw = static_cast<int>(std::lround(frame.width)),
        fh = static_cast<int>(std::lround(frame.height));
    if (left > 0 || top > 0 || right < fw || bottom < fh) {
        Color band = view_.getBandColor();
        auto fill = [&](int x, int y, int w, int h) {
            if (w > 0 && h > 0)
                backend_.fillRect(Rect(static_cast<float>(x), static_cast<float>(y),
                                       static_cast<float>(w), static_cast<float>(h)),
                                  Affine::identity(), band, 1.0f);
        };
        fill(0, 0, fw, top);
        fill(0, bottom, fw, fh - bottom);
        fill(0, top, left, bottom - top);
        fill(right, top, fw - right, bottom - top);
        clips_.push_back(PixelRect{left, top, right - left, bottom - top});
        applyClip();
    }
    if (root) visit(root, Affine::identity(), 1.0f);
    clips_.clear();
    backend_.setClip(nullptr);
}

void Painter::applyClip() { backend_.setClip(clips_.empty() ? nullptr : &clips_.back()); }

void Painter::visit(Node* node, const Affine& parentWorld, float parentAlpha) {
    if (!node->isVisible()) return;
    Affine world = parentWorld * node->nodeToParentTransform();
    float alpha = parentAlpha * static_cast<float>(node->getOpacity()) / 255.0f;
    const auto& kids = node->getChildren();
    if (!node->clipsChildren()) {
        std::size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) visit(kids[i], world, alpha);
        node->draw(*this, world, alpha);
        for (; i < kids.size(); ++i) visit(kids[i], world, alpha);
        return;
    }
    // The node's own drawing is clipped by its ancestors only; its children by it as well.
    Size s = node->getContentSize();
    Rect screen = (toScreen_ * world).applyToRect(Rect(0, 0, s.width, s.height));
    PixelRect r{static_cast<int>(std::lround(screen.minX())),
                static_cast<int>(std::lround(screen.minY())), 0, 0};
    r.w = static_cast<int>(std::lround(screen.maxX())) - r.x;
    r.h = static_cast<int>(std::lround(screen.maxY())) - r.y;
    if (!clips_.empty()) {
        const PixelRect& o = clips_.back();
        int x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        int x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    node->draw(*this, world, alpha);
    clips_.push_back(r);
    applyClip();
    for (Node* kid : kids) visit(kid, world, alpha);
    clips_.pop_back();
    applyClip();
}

void Painter::drawPicture(Texture& texture, int sx, int sy, int sw, int sh, const Rect& local,
                          const Affine& world, float alpha, Color tint) {
    if (alpha <= 0 || sw <= 0 || sh <= 0 || local.size.width <= 0 || local.size.height <= 0) return;
    backend_.drawPicture(texture, PixelRect{sx, sy, sw, sh}, local, toScreen_ * world, alpha, tint);
}

void Painter::fillRect(const Rect& local, const Affine& world, Color color, float alpha) {
    backend_.fillRect(local, toScreen_ * world, color, alpha);
}

}  // namespace engine
