// Screens and layers: a scene is the root of what is shown; layers fill the visible area.
#pragma once

#include "engine/node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

// A full-screen node; screens and popups derive from it and override init().
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour; its alpha is the node's opacity.
class ColorLayer : public Layer {
  public:
    // Full screen when no size is given.
    static ColorLayer* create(Color color);
    static ColorLayer* create(Color color, float width, float height);
    ColorLayer() = default;
    ColorLayer(Color color, Size size, bool fullScreen)
        : fill_(color), size_(size), fullScreen_(fullScreen) {}
    bool init() override;
    void draw(Painter& painter, const Affine& world, float alpha) override;
    std::string describe() const override;

  private:
    Color fill_;
    Size size_;
    bool fullScreen_ = true;
};

}  // namespace engine
