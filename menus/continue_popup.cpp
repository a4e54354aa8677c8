/*
 * Puts a modal question over the menu and turns the choice into a scene change or a close. init
 * draws from back to front: a dimmer, a touch catcher over the visible area, then the dialog with
 * its labels and buttons. The catcher, both buttons and Escape all end in one handler that tells
 * them apart by the sender's tag, so a new control needs its own tag and a case there.
 */
#include "menus/continue_popup.h"

#include "engine/runtime.h"
#include "menus/menu_layout.h"
#include "services/audio.h"
#include "shell/scene_handler.h"
#include "shell/scene_ids.h"
#include "state/game_data.h"

namespace {

namespace dialog = menuLayout::dialog;

}  // namespace

ContinuePopup* ContinuePopup::createPopup() { return engine::createNode<ContinuePopup>(); }

bool ContinuePopup::init() {
    if (!Layer::init()) return false;
    drawAll();
    // Escape closes it as a tap beside the dialog does.
    engine::KeyListener keys;
    // Escape passes the catcher to the common handler as a finished tap, so it plays the button
    // sound too. Other keys return false.
    keys.onKey = [this](const engine::KeyPress& press) {
        engine::Node* outside = getChildByTag(kTagOutside);
        if (!press.is("Escape") || outside == nullptr) return false;
        buttonTouchEventListener(outside, engine::WidgetEvent::Ended);
        return true;
    };
    setKeyListener(keys);
    return true;
}

// The order matters: drawBG creates dialog_, and the other two add their children to it.
void ContinuePopup::drawAll() {
    drawBG();
    drawTitle();
    drawButtons();
}

void ContinuePopup::drawBG() {
    const engine::Size visible = engine::runtime().getVisibleSize();

    addChild(engine::ColorLayer::create(engine::Color(0, 0, 0, dialog::kDimmerOpacity),
                                        visible.width, visible.height),
             0);

    // Everything beneath the dialog's two buttons ends here, the dialog picture included.
    engine::Widget* catcher = engine::Widget::create();
    // Anchored at its corner and left at the layer's origin, the catcher covers the visible area.
    // A new widget has touches off, so they are turned on here.
    catcher->setAnchorPoint(engine::Vec2(0, 0));
    catcher->setContentSize(visible);
    catcher->setTouchEnabled(true);
    catcher->setTag(kTagOutside);
    // A tap beside the dialog closes it; keyboard focus offers that tap by this name.
    catcher->accessible().name = "Close";
    catcher->addTouchEventListener([this](engine::Node* sender, engine::WidgetEvent type) {
        buttonTouchEventListener(sender, type);
    });
    addChild(catcher, 1);

    dialog_ = engine::Sprite::createWithFrameName(assets::frames::kPopupBackground);
    dialog_->setPosition(visible.width / 2, visible.height / 2);
    addChild(dialog_, 2);
}

void ContinuePopup::drawTitle() {
    engine::Label* first = menuLayout::label("Do you want to continue");
    // Placed in the dialog picture's coordinates: 281.5 is half its width of 563.
    first->setPosition(dialog::kCentreX, dialog::kFirstLineY);
    first->setScale(dialog::kLineScale);
    dialog_->addChild(first, 1);

    engine::Label* second = menuLayout::label("your previous game?");
    second->setPosition(dialog::kCentreX, dialog::kSecondLineY);
    second->setScale(dialog::kLineScale);
    dialog_->addChild(second, 1);
}

void ContinuePopup::drawButtons() {
    auto listener = [this](engine::Node* sender, engine::WidgetEvent type) {
        buttonTouchEventListener(sender, type);
    };

    engine::Button* yes = menuLayout::pushButton(assets::frames::kContinueButton);
    yes->setPosition(dialog::kFirstButtonX, dialog::kButtonsY);
    yes->setTag(kTagContinue);
    yes->addTouchEventListener(listener);
    dialog_->addChild(yes, 0);

    engine::Button* no = menuLayout::pushButton(assets::frames::kNewGameButton);
    no->setPosition(dialog::kSecondButtonX, dialog::kButtonsY);
    no->setTag(kTagNewGame);
    no->addTouchEventListener(listener);
    dialog_->addChild(no, 0);
}

void ContinuePopup::buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type) {
    // Began and Moved arrive here too, and a finger lifted elsewhere gives Cancelled, so only a
    // completed tap acts.
    if (type != engine::WidgetEvent::Ended) return;
    Audio::getInstance()->playEffect(menuLayout::kButtonSound);
    switch (sender->getTag()) {
        case kTagContinue:
            yesCallback();
            break;
        case kTagNewGame:
            noCallback();
            break;
        case kTagOutside:
            menuLayout::closePopup(this);
            break;
        default:
            break;
    }
}

void ContinuePopup::yesCallback() {
    // The game mode serves directly as the id of the scene to run.
    SceneHandler::getInstance()->runSceneWithID(GameData::getInstance()->getGameMode());
}

void ContinuePopup::noCallback() {
    // The stored game is discarded before the setup scene is requested.
    GameData::getInstance()->unsaveGame();
    SceneHandler::getInstance()->runSceneWithID(sceneIds::kSetup);
}
