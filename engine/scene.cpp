/*
 * Sets up scenes and layers to fill the visible area at the moment init() runs; a later change of
 * the view does not resize them here. A ColorLayer can take a size of its own and paints it in one
 * colour.
 */
#include "engine/scene.h"

#include <cstdio>

#include "engine/painter.h"
#include "engine/runtime.h"

namespace engine {

Scene* Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
    setContentSize(runtime().getVisibleSize());
    return true;
}

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    setContentSize(runtime().getVisibleSize());
    return true;
}

ColorLayer* ColorLayer::create(Color color) { return createNode<ColorLayer>(color, Size(), true); }

ColorLayer* ColorLayer::create(Color color, float width, float height) {
    return createNode<ColorLayer>(color, Size(width, height), false);
}

bool ColorLayer::init() {
    if (!Layer::init()) return false;
    if (!fullScreen_) setContentSize(size_);
    // The colour's alpha becomes the node's opacity, so draw() passes only red, green and blue and
    // takes transparency from its `alpha` argument.
    setOpacity(fill_.a);
    return true;
}

void ColorLayer::draw(Painter& painter, const Affine& world, float alpha) {
    Size s = getContentSize();
    painter.fillRect(Rect(0, 0, s.width, s.height), world, Color(fill_.r, fill_.g, fill_.b), alpha);
}

std::string ColorLayer::describe() const {
    char buf[48];
    std::snprintf(buf, sizeof(buf), " color=#%02x%02x%02x", fill_.r, fill_.g, fill_.b);
    return buf;
}

}  // namespace engine
