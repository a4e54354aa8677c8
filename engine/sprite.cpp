/*
 * Shows one picture, from a file or an atlas. Both initialisers end in a Frame, a file being
 * wrapped as a frame that covers its whole texture, so draw needs only one path. When the picture
 * is missing the frame is null and the size zero, but the name stays for describe to report.
 */
#include "engine/sprite.h"

#include "engine/log.h"
#include "engine/painter.h"
#include "engine/resources.h"

namespace engine {

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    s->initWithFile(file);
    return s;
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    Sprite* s = create();
    s->initWithFrameName(frameName);
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    // Only one of the two names is set at a time, since describe takes a frame name before a file
    // name.
    fileName_ = file;
    frameName_.clear();
    frame_.reset();
    std::string path = Resources::shared().fullPathFor(file);
    std::shared_ptr<Texture> texture = path.empty() ? nullptr : TextureCache::shared().get(path);
    if (!texture) {
        if (path.empty()) log("engine: picture file %s not found", file.c_str());
        setContentSize(Size());
        return false;
    }
    auto frame = std::make_shared<Frame>();
    frame->name = file;
    frame->texture = texture;
    frame->width = frame->sourceWidth = texture->getWidth();
    frame->height = frame->sourceHeight = texture->getHeight();
    frame_ = frame;
    setContentSize(frame->contentSize());
    return true;
}

bool Sprite::initWithFrameName(const std::string& frameName) {
    frameName_ = frameName;
    fileName_.clear();
    frame_ = AtlasCache::shared().getFrame(frameName);
    if (!frame_) {
        log("engine: atlas frame %s not found", frameName.c_str());
        setContentSize(Size());
        return false;
    }
    setContentSize(frame_->contentSize());
    return true;
}

void Sprite::draw(Painter& painter, const Affine& world, float alpha) {
    if (!frame_ || !frame_->texture) return;
    const Frame& f = *frame_;
    // The frame is measured in texture pixels, and scale is pixels per local unit: 200 pixels at
    // scale 2 are 100 units.
    float w = f.width / f.scale, h = f.height / f.scale;
    Size s = getContentSize();
    // A trimmed frame sits at its offset from the centre of the untrimmed picture.
    float x = (f.sourceWidth / 2.0f + f.offsetX - f.width / 2.0f) / f.scale;
    // With source height 100, offset 10, height 40 and scale 2 this is (50 + 10 - 20) / 2 = 20.
    float y = (f.sourceHeight / 2.0f + f.offsetY - f.height / 2.0f) / f.scale;
    Size natural = f.contentSize();
    Affine m = world;
    if (natural.width > 0 && natural.height > 0 && s != natural) {
        // A content size set by hand stretches the picture.
        Affine stretch{s.width / natural.width, 0, 0, s.height / natural.height, 0, 0};
        m = world * stretch;
    }
    if (flipX_ || flipY_) {
        // Mirrors about the untrimmed picture, so the trimmed margins change sides too: in a width
        // of 100, a frame from 20 to 50 moves to 50 to 80.
        Affine flip{
            flipX_ ? -1.0f : 1.0f,      0, 0, flipY_ ? -1.0f : 1.0f, flipX_ ? natural.width : 0,
            flipY_ ? natural.height : 0};
        m = m * flip;
    }
    painter.drawPicture(*f.texture, f.x, f.y, f.width, f.height, Rect(x, y, w, h), m, alpha,
                        getColor());
}

std::string Sprite::describe() const {
    if (!frameName_.empty()) return " frame=\"" + frameName_ + "\"" + (frame_ ? "" : " missing");
    if (!fileName_.empty()) return " file=\"" + fileName_ + "\"" + (frame_ ? "" : " missing");
    return "";
}

}  // namespace engine
