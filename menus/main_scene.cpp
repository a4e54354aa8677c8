/*
 * Lays out the main menu and routes its buttons: a background and title, three stacked buttons,
 * and a row of three more at the bottom. They share one listener, which tells them apart by tag.
 * The two play buttons first store their mode and then go through continueCheck, which either asks
 * about a resumable game or moves straight to setup. Popups are added as children of this layer at
 * kPopupZ, so the menu stays in place beneath them.
 */
#include "menus/main_scene.h"

#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "menus/continue_popup.h"
#include "menus/menu_layout.h"
#include "menus/settings_popup.h"
#include "services/audio.h"
#include "services/internet.h"
#include "services/internet_config.h"
#include "shell/scene_handler.h"
#include "shell/scene_ids.h"
#include "state/game_data.h"

namespace {

constexpr float kBottomRowGap = 22;

}  // namespace

engine::Scene* MainScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the scene is still returned, only empty.
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() { return engine::createNode<MainScene>(); }

bool MainScene::init() {
    if (!Layer::init()) return false;
    // Set before drawAll, because drawBG passes it on to the background.
    verticalScale_ = menuLayout::verticalScale();
    drawAll();
    return true;
}

// Flushes the shared store whenever this layer is destroyed, so leaving the menu does not leave
// its pending changes unwritten.
MainScene::~MainScene() { engine::PersistentStore::shared().flush(); }

void MainScene::drawAll() {
    drawBG();
    drawButtons();
}

void MainScene::drawBG() {
    const float h = engine::runtime().getVisibleSize().height;

    menuLayout::addBackground(this, verticalScale_);

    engine::Sprite* title = engine::Sprite::createWithFrameName(assets::frames::kGameTitle);
    // Anchored at its top left corner, the title hangs down from 90% of the height: on a view 1000
    // high its top edge is at 900.
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(0, 0.9f * h);
    addChild(title, 1);
}

void MainScene::drawButtons() {
    const float h = engine::runtime().getVisibleSize().height;
    auto listener = [this](engine::Node* sender, engine::WidgetEvent type) {
        buttonTouchEventListener(sender, type);
    };
    // Holding the listener by reference is fine here because makeButton is used only inside this
    // function; each button keeps its own copy.
    auto makeButton = [&listener](const assets::ButtonFrames& picture, int tag) {
        engine::Button* button = menuLayout::pushButton(picture);
        button->setTag(tag);
        button->addTouchEventListener(listener);
        return button;
    };

    // The rows go down by an eighth of the height, the bottom row included: at a height of 960
    // they stand at 480, 360, 240 and 120.
    engine::Button* onePlayer = makeButton(assets::frames::kOnePlayerButton, kTagOnePlayer);
    onePlayer->setPosition(menuLayout::kCentreX, 0.5f * h);
    addChild(onePlayer, 4);

    engine::Button* twoPlayers = makeButton(assets::frames::kTwoPlayersButton, kTagTwoPlayers);
    twoPlayers->setPosition(menuLayout::kCentreX, 0.375f * h);
    addChild(twoPlayers, 4);

    engine::Button* moreGames = makeButton(assets::frames::kMoreGamesButton, kTagMoreGames);
    moreGames->setPosition(menuLayout::kCentreX, 0.25f * h);
    addChild(moreGames, 4);

    // An empty node at the row's centre lets its buttons be placed relative to 0, so the row moves
    // as one.
    engine::Node* bottomRow = engine::Node::create();
    bottomRow->setPosition(menuLayout::kCentreX, 0.125f * h);
    addChild(bottomRow, 4);

    engine::Button* share = makeButton(assets::frames::kFacebookButton, kTagShare);
    share->setPosition(0, 0);
    bottomRow->addChild(share);
    // The distance between neighbouring positions, taken from the share button, which therefore
    // has to be made first. A width of 100 gives 122, putting the neighbours at -122 and 122; the
    // gap is exactly kBottomRowGap only while the buttons are equally wide.
    const float step = share->getContentSize().width + kBottomRowGap;

    engine::Button* leaderboard = makeButton(assets::frames::kRankingButton, kTagLeaderboard);
    leaderboard->setPosition(-step, 0);
    bottomRow->addChild(leaderboard);

    engine::Button* settings = makeButton(assets::frames::kSettingsButton, kTagSettings);
    settings->setPosition(step, 0);
    bottomRow->addChild(settings);
}

void MainScene::buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type) {
    // A touch also reports Began, Moved and Cancelled; dropping those makes one completed tap run
    // one callback, and sliding off a button before lifting runs none.
    if (type != engine::WidgetEvent::Ended) return;
    Audio::getInstance()->playEffect(menuLayout::kButtonSound);
    switch (sender->getTag()) {
        case kTagOnePlayer:
            onePlayerCallback();
            break;
        case kTagTwoPlayers:
            twoPlayerCallback();
            break;
        case kTagMoreGames:
            moreGameCallback();
            break;
        case kTagShare:
            facebookCallback();
            break;
        case kTagLeaderboard:
            gamecenterCallback();
            break;
        case kTagSettings:
            settingsCallback();
            break;
        default:
            break;
    }
}

void MainScene::onePlayerCallback() {
    // The mode has to be stored before continueCheck, since the popup's continue button reads it
    // back as the scene to run.
    GameData::getInstance()->setGameMode(sceneIds::kAgainstComputer);
    continueCheck();
}

void MainScene::twoPlayerCallback() {
    GameData::getInstance()->setGameMode(sceneIds::kTwoPlayers);
    continueCheck();
}

void MainScene::moreGameCallback() {
    Internet::getInstance()->openUrl(internetConfig::kMoreGamesUrl);
}

void MainScene::facebookCallback() { Internet::getInstance()->shareLinkFacebook(); }

void MainScene::gamecenterCallback() { Internet::getInstance()->submitScoreAndShowLeaderbroads(); }

void MainScene::settingsCallback() { addChild(SettingsPopup::createPopup(), menuLayout::kPopupZ); }

void MainScene::continueCheck() {
    if (GameData::getInstance()->checkGameResumable()) {
        // The popup takes over the decision from here; the scene changes only once one of its two
        // buttons is tapped.
        addChild(ContinuePopup::createPopup(), menuLayout::kPopupZ);
    } else {
        SceneHandler::getInstance()->runSceneWithID(sceneIds::kSetup);
    }
}
