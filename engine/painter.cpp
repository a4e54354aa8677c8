#include "engine/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace engine {

namespace {
const double kPi = 3.14159265358979323846;
}

Painter::Painter(SDL_Renderer* renderer, const View& view) : renderer_(renderer), view_(view) {
    float f = view.getScale();
    toScreen_ = Affine{f, 0, 0, -f, 0, view.getFrameSize().height};
}

void Painter::paint(Node* root) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    clips_.clear();
    if (root) visit(root, Affine::identity(), 1.0f);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Painter::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect& c = clips_.back();
    SDL_Rect r{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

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
    PixelRect r{static_cast<int>(std::lround(screen.minX())), static_cast<int>(std::lround(screen.minY())), 0, 0};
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

void Painter::drawPicture(Texture& texture, int sx, int sy, int sw, int sh, const Rect& local, const Affine& world,
                          float alpha, Color tint) {
    if (alpha <= 0 || sw <= 0 || sh <= 0 || local.size.width <= 0 || local.size.height <= 0) return;
    SDL_Texture* t = texture.textureFor(renderer_);
    if (!t) return;
    Affine m = toScreen_ * world;
    float ux = m.a, uy = m.b, vx = m.c, vy = m.d;
    float lenU = std::sqrt(ux * ux + uy * uy);
    float lenV = std::sqrt(vx * vx + vy * vy);
    if (lenU <= 0 || lenV <= 0) return;
    double angle = std::atan2(uy, ux) * 180.0 / kPi;
    // An upright picture has its y axis pointing up the screen (cross < 0); otherwise it is mirrored.
    bool mirrored = ux * vy - uy * vx > 0;
    Vec2 centre = m.apply(Vec2(local.midX(), local.midY()));
    SDL_FRect dst;
    dst.w = local.size.width * lenU;
    dst.h = local.size.height * lenV;
    dst.x = centre.x - dst.w / 2;
    dst.y = centre.y - dst.h / 2;
    SDL_Rect src{sx, sy, sw, sh};
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(std::min(1.0f, alpha) * 255)));
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    double rounded = std::round(angle * 1000.0) / 1000.0;
    if (rounded == 0 && !mirrored) {
        SDL_RenderCopyF(renderer_, t, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, t, &src, &dst, rounded, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
}

void Painter::fillRect(const Rect& local, const Affine& world, Color color, float alpha) {
    float a = alpha * static_cast<float>(color.a) / 255.0f;
    if (a <= 0) return;
    Affine m = toScreen_ * world;
    Uint8 a8 = static_cast<Uint8>(std::lround(std::min(1.0f, a) * 255));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (m.b == 0 && m.c == 0) {
        Rect r = m.applyToRect(local);
        SDL_FRect f{r.minX(), r.minY(), r.size.width, r.size.height};
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a8);
        SDL_RenderFillRectF(renderer_, &f);
        return;
    }
    Vec2 p[4] = {m.apply({local.minX(), local.minY()}), m.apply({local.maxX(), local.minY()}),
                 m.apply({local.maxX(), local.maxY()}), m.apply({local.minX(), local.maxY()})};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{p[i].x, p[i].y};
        v[i].color = SDL_Color{color.r, color.g, color.b, a8};
        v[i].tex_coord = SDL_FPoint{0, 0};
    }
    int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

}  // namespace engine
