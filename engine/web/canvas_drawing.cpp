/*
 * Passes drawing calls to the page's canvas as plain numbers, with each colour packed into one
 * integer. A picture or a fill carries its own transform and opacity, and nothing is kept here
 * between calls.
 */
#include "engine/web/canvas_drawing.h"

#include "engine/texture.h"
#include "engine/web/page.h"
#include "engine/web/page_picture.h"

namespace engine {

void CanvasDrawing::clear() { passant_canvas_clear(); }

// A null pointer turns clipping off. A negative side goes over as 0, so such a clip stays on with
// nothing inside it.
void CanvasDrawing::setClip(const PixelRect* clip) {
    if (!clip)
        passant_canvas_clip(0, 0, 0, 0, 0);
    else
        passant_canvas_clip(1, clip->x, clip->y, clip->w < 0 ? 0 : clip->w,
                            clip->h < 0 ? 0 : clip->h);
}

void CanvasDrawing::drawPicture(Texture& texture, const PixelRect& source, const Rect& local,
                                const Affine& m, float alpha, Color tint) {
    auto* picture = dynamic_cast<PagePicture*>(texture.getPixels());
    if (!picture) return;
    // The picture's rows run down from the top of `local`, whose y axis points up.
    Affine flip{1, 0, 0, -1, local.minX(), local.maxY()};
    // With `local` running from y = 5 to 25, the picture's top edge lands at 25 and its bottom
    // edge, 20 further down, at 5.
    Affine t = m * flip;
    int rgb = (tint.r << 16) | (tint.g << 8) | tint.b;
    passant_canvas_picture(picture->id(), source.x, source.y, source.w, source.h, t.a, t.b, t.c,
                           t.d, t.tx, t.ty, local.size.width, local.size.height, alpha, rgb);
}

void CanvasDrawing::fillRect(const Rect& local, const Affine& m, Color color, float alpha) {
    // A colour alpha of 128 under an `alpha` of 0.5 fills at about 0.25.
    float a = alpha * static_cast<float>(color.a) / 255.0f;
    if (a <= 0) return;
    int rgb = (color.r << 16) | (color.g << 8) | color.b;
    passant_canvas_fill(m.a, m.b, m.c, m.d, m.tx, m.ty, local.minX(), local.minY(),
                        local.size.width, local.size.height, rgb, a);
}

}  // namespace engine
