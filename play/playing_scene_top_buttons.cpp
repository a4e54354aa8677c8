// The four buttons along the top (menu, hint, undo, settings) with the clocks at the right, and
// the one handler of every button of the screen.
#include "assets/button_texts.h"
#include "assets/resources.h"
#include "engine/sprite.h"
#include "play/board_geometry.h"
#include "play/playing_scene.h"
#include "play/top_button_pictures.h"
#include "services/audio.h"
#include "shell/scene_handler.h"
#include "shell/scene_ids.h"
#include "state/game_data.h"

namespace {

constexpr float kDesignWidth = assets::kDesignWidth;
constexpr float kEdgeMargin = 25;
constexpr float kButtonGap = 22.5f;
constexpr int kTopZ = 5;
// Hint, undo and settings once the game is over: they stand back as the side not to move does.
constexpr int kEndedOpacity = 110;
const char* const kEndedValue = "unavailable";

}  // namespace

void PlayingScene::drawTop() {
    float y = boardGeometry::playLayout().topRowY;
    auto listener = [this](engine::Node* sender, engine::WidgetEvent type) {
        touchEventListener(sender, type);
    };
    auto makeButton = [&](const topButtons::Pictures& pictures, int tag) {
        engine::Button* button = engine::Button::create(pictures.normal, pictures.pressed);
        button->setTag(tag);
        button->accessible().name = assets::buttonText(pictures.normal);
        button->addTouchEventListener(listener);
        addChild(button, kTopZ);
        return button;
    };

    menuButton_ = makeButton(topButtons::kMenu, kTagMenu);
    hintButton_ = makeButton(topButtons::kHint, kTagHint);
    undoButton_ = makeButton(topButtons::kUndo, kTagUndo);
    settingsButton_ = makeButton(topButtons::kSettings, kTagSettings);

    // The hint and undo steps use the menu button's width: the three left buttons are equally wide.
    float buttonWidth = menuButton_->getContentSize().width;
    float settingsWidth = settingsButton_->getContentSize().width;
    float menuX = kEdgeMargin + buttonWidth / 2;
    float hintX = menuX + buttonWidth + kButtonGap;
    float undoX = hintX + buttonWidth + kButtonGap;
    float settingsX = undoX + buttonWidth / 2 + settingsWidth / 2 + kButtonGap;
    menuButton_->setPosition(menuX, y);
    hintButton_->setPosition(hintX, y);
    undoButton_->setPosition(undoX, y);
    settingsButton_->setPosition(settingsX, y);

    clockBackground_ = engine::Sprite::createWithFrameName(assets::frames::kClockBackground);
    float clockWidth = clockBackground_->getContentSize().width;
    clockBackground_->setPosition(kDesignWidth - clockWidth / 2 - kEdgeMargin, y);
    addChild(clockBackground_, kTopZ);
    drawTime(clockBackground_);
}

void PlayingScene::markEndedButtons() {
    // They ignore a tap after the end of the game (its sound still plays); now they look it, and
    // say so to keyboard and screen-reader players.
    for (engine::Button* button : {hintButton_, undoButton_, settingsButton_}) {
        button->setOpacity(kEndedOpacity);
        button->accessible().value = kEndedValue;
    }
}

void PlayingScene::touchEventListener(engine::Node* sender, engine::WidgetEvent type) {
    if (type != engine::WidgetEvent::Ended) return;
    Audio::getInstance()->playEffect(assets::sounds::kButton);
    switch (sender->getTag()) {
        case kTagUndo:
            onUndoCallback(1);
            break;
        case kTagHint:
            onHintCallback();
            break;
        case kTagMenu:
            if (gameRunning_) gameData_->saveGame();
            SceneHandler::getInstance()->runSceneWithID(sceneIds::kMainMenu);
            break;
        case kTagSettings:
            showPopupSettings();
            break;
        case kTagPreviousPage:
            onLeftCallback();
            break;
        case kTagNextPage:
            onRightCallback();
            break;
        case kTagReplay:
            SceneHandler::getInstance()->runSceneWithID(gameData_->getGameMode());
            break;
        case kTagReview:
            reviewPosition(static_cast<int>(gameData_->getVectorMoveUndo().size()));
            break;
        case kTagCopyGame:
            onCopyGameCallback();
            break;
        case kTagFirstMove:
        case kTagPreviousMove:
        case kTagNextMove:
        case kTagLastMove:
            onReviewStep(sender->getTag());
            break;
        default:
            break;
    }
}
