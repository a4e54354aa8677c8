#include "engine/sdl_drawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/texture.h"

namespace engine {

namespace {
const double kPi = 3.14159265358979323846;

SDL_Rect snapped(float x0, float y0, float x1, float y1) {
    int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
    return SDL_Rect{left, top, static_cast<int>(std::lround(x1)) - left,
                    static_cast<int>(std::lround(y1)) - top};
}
}  // namespace

void SdlDrawing::clear() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlDrawing::setClip(const PixelRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlDrawing::drawPicture(Texture& texture, const PixelRect& source, const Rect& local,
                             const Affine& m, float alpha, Color tint) {
    SDL_Texture* t = texture.textureFor(renderer_);
    if (!t) return;
    float ux = m.a, uy = m.b, vx = m.c, vy = m.d;
    float lenU = std::sqrt(ux * ux + uy * uy);
    float lenV = std::sqrt(vx * vx + vy * vy);
    if (lenU <= 0 || lenV <= 0) return;
    double angle = std::atan2(uy, ux) * 180.0 / kPi;
    // An upright picture has its y axis pointing up the screen (cross < 0); otherwise it is
    // mirrored.
    bool mirrored = ux * vy - uy * vx > 0;
    Vec2 centre = m.apply(Vec2(local.midX(), local.midY()));
    SDL_FRect dst;
    dst.w = local.size.width * lenU;
    dst.h = local.size.height * lenV;
    dst.x = centre.x - dst.w / 2;
    dst.y = centre.y - dst.h / 2;
    SDL_Rect src{source.x, source.y, source.w, source.h};
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(std::min(1.0f, alpha) * 255)));
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    double rounded = std::round(angle * 1000.0) / 1000.0;
    if (rounded == 0 && !mirrored) {
        // Upright pictures land on whole pixels, edge by edge, so that neighbours and fills meet
        // exactly.
        SDL_Rect whole = snapped(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
        SDL_RenderCopy(renderer_, t, &src, &whole);
    } else {
        SDL_RenderCopyExF(renderer_, t, &src, &dst, rounded, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
}

void SdlDrawing::fillRect(const Rect& local, const Affine& m, Color color, float alpha) {
    float a = alpha * static_cast<float>(color.a) / 255.0f;
    if (a <= 0) return;
    Uint8 a8 = static_cast<Uint8>(std::lround(std::min(1.0f, a) * 255));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (m.b == 0 && m.c == 0) {
        Rect r = m.applyToRect(local);
        SDL_Rect whole = snapped(r.minX(), r.minY(), r.maxX(), r.maxY());
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, a8);
        SDL_RenderFillRect(renderer_, &whole);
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
