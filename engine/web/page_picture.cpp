// Textures of the browser: the page decodes the PNG; its size comes from the file's header at once.
#include "engine/web/page_picture.h"

#include <cstdlib>

#include "engine/log.h"
#include "engine/web/page.h"

namespace engine {

// Copying is deleted in the class, so one object owns each id and hands it back once.
PagePicture::~PagePicture() { passant_image_close(id_); }

PictureState PagePicture::state() const {
    switch (passant_image_state(id_)) {
        case 0:
            return PictureState::Ready;
        case 1:
            return PictureState::Pending;
        default:
            return PictureState::Failed;
    }
}

// The size is known on return, but the pixels may still be Pending; a caller has to ask state()
// before it counts on them.
std::shared_ptr<Texture> Texture::load(const std::string& fullPath) {
    int width = 0, height = 0;
    int id = passant_image_open(fullPath.c_str(), &width, &height);
    // A negative id still comes with width and height filled in, which the message prints.
    if (id < 0) {
        log("engine: the picture %s claims %d x %d pixels, more than %d x %d; it is not loaded",
            fullPath.c_str(), width, height, kLargestPictureSide, kLargestPictureSide);
        return nullptr;
    }
    if (id == 0) {
        log("engine: cannot read the picture %s (not a readable PNG file)", fullPath.c_str());
        return nullptr;
    }
    return std::make_shared<Texture>(width, height, std::make_unique<PagePicture>(id), fullPath);
}

namespace page {

// The text is copied before it is freed, so the caller's pointer is dead afterwards.
std::string take(char* text) {
    if (!text) return "";
    std::string s(text);
    std::free(text);
    return s;
}

}  // namespace page

}  // namespace engine
