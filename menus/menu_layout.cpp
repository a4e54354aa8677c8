/*
 * Makes the buttons and labels the menu screens are built from, lays the stretched background and
 * titled top bar under them, and takes popups down. The two add functions attach what they build
 * to the screen passed in and use the caller's vertical scale.
 */
#include "menus/menu_layout.h"

#include "assets/button_texts.h"
#include "engine/runtime.h"
#include "engine/sprite.h"

namespace menuLayout {

float verticalScale() { return engine::runtime().getVisibleSize().height / kDesignHeight; }

engine::Button* pushButton(const assets::ButtonFrames& frames) {
    engine::Button* button = engine::Button::create(frames.normal, frames.pressed);
    button->accessible().name = assets::buttonText(frames.normal);
    return button;
}

engine::Label* label(const std::string& text) {
    return engine::Label::createWithBMFont(kFont, text);
}

void addBackground(engine::Node* screen, float verticalScale) {
    engine::Sprite* background =
        engine::Sprite::createWithFrameName(assets::frames::kMenuBackground);
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    background->setScaleY(verticalScale);
    screen->addChild(background, 0);
}

void addTopBar(engine::Node* screen, const std::string& title, float verticalScale) {
    engine::Sprite* topBar = engine::Sprite::createWithFrameName(assets::frames::kMenuTopBar);
    topBar->setAnchorPoint(engine::Vec2(0, 1));
    topBar->setPosition(0, engine::runtime().getVisibleSize().height);
    topBar->setScaleY(verticalScale);
    screen->addChild(topBar, 0);

    // The title is a child of the bar, so it is placed in the bar's own unscaled size and
    // stretched along with it.
    engine::Label* text = label(title);
    text->setAnchorPoint(engine::Vec2(0.5f, 0.3f));
    const engine::Size bar = topBar->getContentSize();
    text->setPosition(bar.width / 2, bar.height / 2);
    topBar->addChild(text, 1);
}

void closePopup(engine::Node* popup) {
    // This extra reference outlasts the parent's, which removeFromParent drops; autorelease gives
    // it back later.
    popup->retain();
    popup->autorelease();
    popup->removeFromParent(true);
}

}  // namespace menuLayout
