// A picture that the page decoded (an ImageBitmap kept by browser_host.js under an id).
#pragma once

#include "engine/texture.h"

namespace engine {

class PagePicture : public TexturePixels {
  public:
    explicit PagePicture(int id) : id_(id) {}
    ~PagePicture() override;
    PagePicture(const PagePicture&) = delete;
    PagePicture& operator=(const PagePicture&) = delete;
    int id() const { return id_; }
    PictureState state() const override;

  private:
    int id_;
};

}  // namespace engine
