// The drawing backend of the native hosts: an SDL renderer (the software renderer in memory).
#pragma once

#include "engine/drawing_backend.h"

struct SDL_Renderer;

namespace engine {

class SdlDrawing : public DrawingBackend {
  public:
    explicit SdlDrawing(SDL_Renderer* renderer);
    // Off: the software renderer blends every picture whole and clears every frame (to measure
    // the difference).
    static void setCutting(bool on);

    void clear() override;
    void setClip(const PixelRect* clip) override;
    void drawPicture(Texture& texture, const PixelRect& source, const Rect& local,
                     const Affine& toScreen, float alpha, Color tint) override;
    void fillRect(const Rect& local, const Affine& toScreen, Color color, float alpha) override;

    bool drawsOnProcessor() const override { return software_; }

  private:
    SDL_Renderer* renderer_;
    bool software_ = false;  // blending costs the processor: see-through parts blended alone
};

}  // namespace engine
