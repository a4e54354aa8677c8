// The drawing backend of the browser: the page's canvas 2D context (drawImage with the full
// transform, globalAlpha, a clip rectangle).
#pragma once

#include "engine/drawing_backend.h"

namespace engine {

class CanvasDrawing : public DrawingBackend {
  public:
    void clear() override;
    void setClip(const PixelRect* clip) override;
    void drawPicture(Texture& texture, const PixelRect& source, const Rect& local,
                     const Affine& toScreen, float alpha, Color tint) override;
    void fillRect(const Rect& local, const Affine& toScreen, Color color, float alpha) override;
};

}  // namespace engine
