/*
 * Builds the pieces an overlay is put together from. closingLayer gives the dimmed root,
 * addCloseControl hangs a button on the panel and a key listener on the root, and
 * showOnRunningScene places the root in the running scene. Each way of closing removes the root
 * from its parent, and the panel goes with it when it is the root's child.
 */
#include "services/overlay_parts.h"

#include "assets/resources.h"
#include "engine/keys.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace overlayParts {

namespace {

const int kOverlayZ = 100;

}  // namespace

engine::Label* label(const std::string& text, float scale) {
    engine::Label* made = engine::Label::createWithBMFont(assets::kFont, text);
    made->setScale(scale);
    return made;
}

engine::Node* closingLayer() {
    engine::Layer* overlay = engine::Layer::create();
    overlay->addChild(engine::ColorLayer::create(engine::Color(0, 0, 0, 150)), 0);
    // Nothing beneath it is touched meanwhile.
    engine::TouchListener listener;
    listener.onBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    listener.onEnded = [overlay](engine::Touch*, engine::TouchEvent*) {
        overlay->removeFromParent();
    };
    listener.swallowTouches = true;
    overlay->setTouchListener(listener);
    return overlay;
}

void addCloseControl(engine::Node* overlay, engine::Node* panel, bool above) {
    engine::Button* close = engine::Button::create(assets::frames::kBackButton.normal,
                                                   assets::frames::kBackButton.pressed);
    close->accessible().name = "Close";
    const engine::Size box = panel->getContentSize();
    const engine::Size size = close->getContentSize();
    if (above) {
        // Positions count from the panel's bottom left, to the button's centre. A 60 x 60 button
        // over a panel 300 high sits at (30, 346), its lower edge 16 above the panel.
        close->setPosition(size.width * 0.5f, box.height + size.height * 0.5f + 16);
    } else {
        // The same button placed inside sits at (48, 252), which leaves 18 free to the left and
        // above it.
        close->setPosition(size.width * 0.6f + 12, box.height - size.height * 0.6f - 12);
    }
    close->addTouchEventListener([overlay](engine::Node*, engine::WidgetEvent event) {
        if (event == engine::WidgetEvent::Ended) overlay->removeFromParent();
    });
    panel->addChild(close, 5, kTagClose);

    // Keys stop here; Escape closes it as the close control does.
    engine::KeyListener keys;
    keys.onKey = [overlay](const engine::KeyPress& press) {
        if (press.is("Escape")) overlay->removeFromParent();
        return true;
    };
    overlay->setKeyListener(keys);
}

void showOnRunningScene(engine::Node* overlay, const char* name) {
    engine::Scene* scene = engine::runtime().getRunningScene();
    if (scene == nullptr) return;
    // The old overlay goes before the new one is added, so showing the same name twice does not
    // stack two.
    if (engine::Node* old = scene->getChildByName(name)) old->removeFromParent();
    scene->addChild(overlay, kOverlayZ, name);
}

}  // namespace overlayParts
