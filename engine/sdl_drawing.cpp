/*
 * Draws pictures and filled rectangles on an SDL renderer, each placed by an affine transform to
 * the screen. A picture on straight axes is snapped to whole pixels and copied; a turned one is
 * copied at a fractional position and an angle. Both ask ScaledPictures for a copy already at
 * screen size and fall back to the texture itself. On the software renderer an upright 1 : 1 copy
 * is further split into parts, so that blending is spent only where it is needed.
 */
#include "engine/sdl_drawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/scaled_pictures.h"
#include "engine/texture.h"

namespace engine {

namespace {
const double kPi = 3.14159265358979323846;

// Rounds the edges, not the size, so rectangles that share an edge round it alike and leave no
// gap. From 0.4 to 2.6 gives left 0 and width 3, although the size 2.2 would round to 2.
SDL_Rect snapped(float x0, float y0, float x1, float y1) {
    int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
    return SDL_Rect{left, top, static_cast<int>(std::lround(x1)) - left,
                    static_cast<int>(std::lround(y1)) - top};
}

Uint8 byteOf(float alpha) {
    return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
}
bool cutting = true;
}  // namespace

// Read only by the constructor, so a drawing that already exists keeps its choice.
void SdlDrawing::setCutting(bool on) { cutting = on; }

SdlDrawing::SdlDrawing(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = cutting && renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlDrawing::clear() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Null lifts the clip; a negative width or height becomes 0.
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
    float ux = m.a, uy = m.b, vx = m.c, vy = m.d;
    // The lengths of the transformed unit axes are the scales across and up; a collapsed axis
    // leaves nothing to draw.
    float lenU = std::sqrt(ux * ux + uy * uy);
    float lenV = std::sqrt(vx * vx + vy * vy);
    if (lenU <= 0 || lenV <= 0) return;
    Uint8 alpha8 = byteOf(alpha);
    // The slant is measured against the axis length, so the tolerance is the same at any scale. A
    // quarter turn fails the test (ux is 0) and is drawn as turned.
    if (std::fabs(uy) <= 1e-4f * lenU && std::fabs(vx) <= 1e-4f * lenV) {
        // Upright, mirrored or half turned: the picture resampled once to its size on screen and
        // copied 1 : 1, landing on whole pixels edge by edge so that neighbours and fills meet.
        Rect r = m.applyToRect(local);
        SDL_Rect whole = snapped(r.minX(), r.minY(), r.maxX(), r.maxY());
        if (whole.w <= 0 || whole.h <= 0) return;
        // Local y points up and screen y down, so an upright picture has a negative vy. A half
        // turn has ux < 0 and vy > 0 and becomes both flips.
        bool flipX = ux<0, flipY = vy> 0;
        Texture* picture =
            ScaledPictures::shared().get(texture, source, whole.w, whole.h, flipX, flipY);
        bool resampled = picture && picture != &texture;
        if (!picture) picture = &texture;  // scaled as it is drawn
        // A resampled copy holds just the source area, already flipped, so it is read from 0, 0
        // and must not be flipped again below.
        PixelRect from = resampled ? PixelRect{0, 0, whole.w, whole.h} : source;
        SDL_Texture* t = picture->textureFor(renderer_);
        if (!t) return;
        // The alpha, colour and blend settings stay on the SDL texture between draws, so they are
        // set anew here.
        SDL_SetTextureAlphaMod(t, alpha8);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_Rect src{from.x, from.y, from.w, from.h};
        // The original texture also counts when its source happens to have the screen size, but
        // only unflipped, because the parts are copied without a flip.
        bool oneToOne = from.w == whole.w && from.h == whole.h && (resampled || (!flipX && !flipY));
        if (software_ && oneToOne) {
            // Copied 1 : 1 in parts: opaque ones without blending, transparent ones not at all.
            const PictureParts& parts = picture->partsOf(from);
            // Parts are relative to the corner of the source area, so the same offset serves both
            // source and destination.
            auto copy = [&](const PixelRect& p) {
                SDL_Rect s{from.x + p.x, from.y + p.y, p.w, p.h};
                SDL_Rect d{whole.x + p.x, whole.y + p.y, p.w, p.h};
                SDL_RenderCopy(renderer_, t, &s, &d);
            };
            if (alpha8 == 255 && !parts.opaque.empty()) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                for (const PixelRect& p : parts.opaque) copy(p);
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            // A faded picture needs blending in its opaque parts too.
            if (alpha8 != 255)
                for (const PixelRect& p : parts.opaque) copy(p);
            for (const PixelRect& p : parts.seeThrough) copy(p);
            return;
        }
        bool opaque = alpha8 == 255 && picture->isOpaque(from);
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (resampled || (!flipX && !flipY)) {
            SDL_RenderCopy(renderer_, t, &src, &whole);
        } else {
            auto flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                      (flipY ? SDL_FLIP_VERTICAL : 0));
            SDL_RenderCopyEx(renderer_, t, &src, &whole, 0, nullptr, flip);
        }
        return;
    }
    // Turned: resampled once to its size on screen, so that drawing only turns it.
    SDL_FRect dst;
    dst.w = local.size.width * lenU;
    dst.h = local.size.height * lenV;
    int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    // A size that rounds to 0 skips the resampling and draws the original at its fractional size.
    // No flip is asked for, because the copy below does the mirroring.
    Texture* picture = w > 0 && h > 0
                           ? ScaledPictures::shared().get(texture, source, w, h, false, false)
                           : nullptr;
    bool resampled = picture && picture != &texture;
    if (!picture) picture = &texture;
    SDL_Texture* t = picture->textureFor(renderer_);
    if (!t) return;
    PixelRect from = resampled ? PixelRect{0, 0, w, h} : source;
    // The destination takes the rounded size, or the copy would be scaled again: 149.6 wide was
    // resampled to 150 and is drawn 150 wide.
    if (resampled) {
        dst.w = static_cast<float>(w);
        dst.h = static_cast<float>(h);
    }
    // With screen y pointing down this angle is clockwise, as SDL expects: ux = 0, uy = 1 gives 90
    // degrees.
    double angle = std::atan2(uy, ux) * 180.0 / kPi;
    // An upright picture has its y axis pointing up the screen (cross < 0); otherwise it is
    // mirrored.
    bool mirrored = ux * vy - uy * vx > 0;
    // SDL turns the picture about the middle of dst, so dst is placed around the transformed
    // centre.
    Vec2 centre = m.apply(Vec2(local.midX(), local.midY()));
    dst.x = centre.x - dst.w / 2;
    dst.y = centre.y - dst.h / 2;
    SDL_Rect src{from.x, from.y, from.w, from.h};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t, alpha8);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlDrawing::fillRect(const Rect& local, const Affine& m, Color color, float alpha) {
    // Both alphas multiply: color.a 128 with alpha 0.5 gives the byte 64.
    float a = alpha * static_cast<float>(color.a) / 255.0f;
    if (a <= 0) return;
    Uint8 a8 = byteOf(a);
    SDL_SetRenderDrawBlendMode(renderer_, a8 == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Uses the same rounding as upright pictures, so fills and pictures meet at shared edges.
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
    // The corners run round the rectangle, so these two triangles share the diagonal from 0 to 2
    // and cover it once.
    int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

}  // namespace engine
