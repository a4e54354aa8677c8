#include "menus/menu_layout.h"

#include "engine/runtime.h"

namespace menuLayout {

float verticalScale() { return engine::runtime().getVisibleSize().height / kDesignHeight; }

engine::Button* pushButton(const std::string& name) {
    return engine::Button::create(name + "_normal.png", name + "_pressed.png");
}

engine::Label* label(const std::string& text) {
    return engine::Label::createWithBMFont(kFont, text);
}

void closePopup(engine::Node* popup) {
    popup->retain();
    popup->autorelease();
    popup->removeFromParent(true);
}

}  // namespace menuLayout
