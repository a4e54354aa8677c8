// A picture node: a whole image file or one atlas frame. A missing picture is logged once and
// leaves an empty sprite that draws nothing; it never fails the program.
#pragma once

#include <memory>
#include <string>

#include "engine/atlas_cache.h"
#include "engine/node.h"

namespace engine {

class Sprite : public Node {
  public:
    // A sprite with no picture.
    static Sprite* create();
    // An image file, found through the search paths.
    static Sprite* create(const std::string& file);
    static Sprite* createWithFrameName(const std::string& frameName);
    Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

    // (Re-)initialise with another picture; position, rotation, scale and the rest stay.
    // The content size becomes the picture's. False when the picture is missing (the sprite is then
    // empty).
    bool initWithFile(const std::string& file);
    bool initWithFrameName(const std::string& frameName);
    void setFrameName(const std::string& frameName) { initWithFrameName(frameName); }

    const std::string& getFrameName() const { return frameName_; }
    const std::string& getFileName() const { return fileName_; }
    bool hasPicture() const { return frame_ != nullptr; }
    // The atlas frame (or file picture) drawn now; null when there is none.
    const Frame* getFrame() const { return frame_.get(); }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }

    void draw(Painter& painter, const Affine& world, float alpha) override;
    std::string describe() const override;

  private:
    std::shared_ptr<const Frame> frame_;
    std::string frameName_;
    std::string fileName_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
