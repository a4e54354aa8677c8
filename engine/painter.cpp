#include "engine/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace engine {

Painter::Painter(DrawingBackend& backend, const View& view) : backend_(backend) {
    float f = view.getScale();
    toScreen_ = Affine{f, 0, 0, -f, 0, view.getFrameSize().height};
}

void Painter::paint(Node* root) {
    backend_.clear();
    clips_.clear();
    if (root) visit(root, Affine::identity(), 1.0f);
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
