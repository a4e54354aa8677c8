#include "menus/settings_popup.h"

#include <algorithm>
#include <vector>

#include "assets/settings_layout.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "menus/menu_layout.h"
#include "menus/selector.h"
#include "services/audio.h"
#include "shell/resource_loading.h"
#include "shell/theme_loading.h"
#include "shell/theme_table.h"
#include "state/game_data.h"

namespace {

using namespace assets::settingsLayout;
constexpr int kThemeTagOffset = 9;
constexpr float kStripWidth = menuLayout::kDesignWidth - 200;
constexpr float kThemeGap = 25;
constexpr float kPageButtonInset = 25;
constexpr int kPageStep = 30;
constexpr float kThemeScrollSeconds = 1.0f;
constexpr float kPageScrollSeconds = 0.5f;

}  // namespace

double themeStripPercent(int themeIndex) {
    double p = themeIndex * 9.1;
    if (p < 17) {
        p = p - 9.1;
    } else if (p > 83) {
        p = p + 9.1;
    } else if (p < 50) {
        p = p - 9.1;
    }
    return p;
}

SettingsPopup* SettingsPopup::createPopup() { return engine::createNode<SettingsPopup>(); }

bool SettingsPopup::init() {
    if (!Layer::init()) return false;
    verticalScale_ = menuLayout::verticalScale();
    drawAll();

    // The popup covers the whole screen: touches that miss its controls must not reach the
    // screen beneath it.
    engine::TouchListener blocker;
    blocker.onBegan = [](engine::Touch*, engine::TouchEvent*) { return true; };
    blocker.swallowTouches = true;
    setTouchListener(blocker);
    // Keys stop here too; Escape closes the popup as its back button does.
    engine::KeyListener keys;
    keys.onKey = [this](const engine::KeyPress& press) {
        engine::Node* back = findByTag(kTagBack);
        if (press.is("Escape") && back != nullptr)
            buttonTouchEventListener(back, engine::WidgetEvent::Ended);
        return true;
    };
    setKeyListener(keys);
    return true;
}

SettingsPopup::~SettingsPopup() {
    for (Selector* hook : {legalMovesHook_, lastMoveHook_, coordinatesHook_, themesHook_,
                           notationHook_, copyGameHook_}) {
        if (hook != nullptr) hook->release();
    }
    selectedMarker_.reset();
}

void SettingsPopup::onExit() {
    Layer::onExit();
    // Stored as the popup leaves the screen (closed, or the screen under it replaced), not when
    // it is finally freed: the next screen may read the settings before that.
    GameData::getInstance()->saveSettings();
}

void SettingsPopup::setCallback(Selector* legalMoves, Selector* lastMove, Selector* coordinates,
                                Selector* themes) {
    auto replace = [](Selector*& field, Selector* hook) {
        if (field != nullptr && field != hook) field->release();
        field = hook;
    };
    replace(legalMovesHook_, legalMoves);
    replace(lastMoveHook_, lastMove);
    replace(coordinatesHook_, coordinates);
    replace(themesHook_, themes);
}

void SettingsPopup::setGameCallback(Selector* notation, Selector* copyGame) {
    auto replace = [](Selector*& field, Selector* hook) {
        if (field != nullptr && field != hook) field->release();
        field = hook;
    };
    replace(notationHook_, notation);
    bool drawn = copyGameHook_ != nullptr;
    replace(copyGameHook_, copyGame);
    if (copyGameHook_ != nullptr && !drawn) drawCopyGame();
}

void SettingsPopup::drawAll() {
    drawBG();
    drawBackButton();
    drawHighlightLastMove();
    drawHighlightLegalMoves();
    drawCoordinates();
    drawSound();
    drawChoosePromotion();
    drawStandardNotation();
    drawThemes();
    drawControlButtons();
}

void SettingsPopup::drawBG() {
    menuLayout::addBackground(this, verticalScale_);
    menuLayout::addTopBar(this, "Settings", verticalScale_);
}

void SettingsPopup::drawBackButton() {
    const float h = engine::runtime().getVisibleSize().height;
    engine::Button* back = menuLayout::pushButton(assets::frames::kBackButton);
    back->setAnchorPoint(engine::Vec2(0, 1));
    back->setPosition(20, 0.98f * h);
    back->setTag(kTagBack);
    listenTo(back);
    addChild(back, 4);
}

void SettingsPopup::drawHighlightLastMove() {
    drawToggle(kToggleCaptions[kRowLastMove], rowY(kRowLastMove), kTagLastMove,
               GameData::getInstance()->getHighlightLastMove());
}

void SettingsPopup::drawHighlightLegalMoves() {
    drawToggle(kToggleCaptions[kRowLegalMoves], rowY(kRowLegalMoves), kTagLegalMoves,
               GameData::getInstance()->getHighlightLegalMoves());
}

void SettingsPopup::drawCoordinates() {
    drawToggle(kToggleCaptions[kRowCoordinates], rowY(kRowCoordinates), kTagCoordinates,
               GameData::getInstance()->getCoordinates());
}

void SettingsPopup::drawSound() {
    drawToggle(kToggleCaptions[kRowSound], rowY(kRowSound), kTagSound,
               Audio::getInstance()->getAudioEffectStatus());
}

void SettingsPopup::drawChoosePromotion() {
    drawToggle(kToggleCaptions[kRowChoosePromotion], rowY(kRowChoosePromotion), kTagChoosePromotion,
               GameData::getInstance()->getChoosePromotion());
}

void SettingsPopup::drawStandardNotation() {
    drawToggle(kToggleCaptions[kRowStandardNotation], rowY(kRowStandardNotation),
               kTagStandardNotation, GameData::getInstance()->getStandardNotation());
}

void SettingsPopup::drawCopyGame() {
    const float h = engine::runtime().getVisibleSize().height;
    // In the top bar, across from the back button.
    engine::Button* copy = menuLayout::pushButton(assets::frames::kCopyGameButton);
    copy->setAnchorPoint(engine::Vec2(1, 1));
    copy->setPosition(menuLayout::kDesignWidth - 20, 0.98f * h);
    copy->setTag(kTagCopyGame);
    listenTo(copy);
    addChild(copy, 4);
}

void SettingsPopup::drawThemes() {
    const float h = engine::runtime().getVisibleSize().height;
    drawCaption("Themes", kThemesCaptionY);

    std::vector<engine::Button*> buttons;
    for (int theme = themes::kFirstTheme; theme <= themes::kLastTheme; ++theme) {
        const std::string picture = themes::selectorOf(theme);
        engine::Button* button = engine::Button::create(picture, picture);
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setTag(theme + kThemeTagOffset);
        button->accessible().name = "Theme " + std::to_string(theme);
        listenTo(button);
        buttons.push_back(button);
    }
    const engine::Size first = buttons.front()->getContentSize();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setPosition(i * (first.width + kThemeGap), 0);
    }

    const float stripHeight = first.height * verticalScale_;
    themeStrip_ = engine::ScrollView::create();
    themeStrip_->setDirection(engine::ScrollDirection::Horizontal);
    themeStrip_->setScrollBarEnabled(false);
    themeStrip_->setContentSize(engine::Size(kStripWidth, stripHeight));
    themeStrip_->setInnerContainerSize(
        engine::Size(buttons.size() * first.width + (buttons.size() - 1) * kThemeGap, stripHeight));
    themeStrip_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    themeStrip_->setPosition(menuLayout::kCentreX, kStripY * h);
    addChild(themeStrip_, 0);
    for (engine::Button* button : buttons) themeStrip_->addChild(button, 0);

    const int current = GameData::getInstance()->getThemeIndex();
    const double p = themeStripPercent(current);
    stripPercentage_ = static_cast<int>(p);
    scrollStrip(p, kThemeScrollSeconds);

    engine::Sprite* marker = engine::Sprite::createWithFrameName(assets::frames::kThemeSelected);
    marker->setAnchorPoint(engine::Vec2(0, 0));
    marker->setPosition(0, 0);
    selectedMarker_.reset(marker);
    // A damaged store may hold a theme outside the table; the marker then marks the default.
    const bool known = current >= themes::kFirstTheme && current <= themes::kLastTheme;
    const int marked = known ? current : themes::kDefaultTheme;
    buttons[marked - themes::kFirstTheme]->addChild(marker, -1);
    buttons[marked - themes::kFirstTheme]->accessible().value = "chosen";
}

void SettingsPopup::drawControlButtons() {
    const float y = themeStrip_->getPositionY();

    engine::Button* previous = menuLayout::pushButton(assets::frames::kPreviousButton);
    previous->accessible().name = "Previous themes";
    previous->setAnchorPoint(engine::Vec2(0, 0.5f));
    previous->setPosition(kPageButtonInset, y);
    previous->setTag(kTagPrevious);
    listenTo(previous);
    addChild(previous, 3);

    engine::Button* next = menuLayout::pushButton(assets::frames::kNextButton);
    next->accessible().name = "Next themes";
    next->setAnchorPoint(engine::Vec2(1, 0.5f));
    next->setPosition(menuLayout::kDesignWidth - kPageButtonInset, y);
    next->setTag(kTagNext);
    listenTo(next);
    addChild(next, 3);
}

void SettingsPopup::buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type) {
    if (type != engine::WidgetEvent::Ended) return;
    Audio::getInstance()->playEffect(menuLayout::kButtonSound);
    const int tag = sender->getTag();
    if (tag >= kTagFirstTheme && tag <= kTagLastTheme) {
        onThemeCallback(sender);
        return;
    }
    switch (tag) {
        case kTagBack:
            onBackCallback(sender);
            break;
        case kTagLegalMoves:
            onHighlightLegalMovesCallback(sender);
            break;
        case kTagLastMove:
            onHighlightLastMoveCallback(sender);
            break;
        case kTagCoordinates:
            onCoordinatesCallback(sender);
            break;
        case kTagSound:
            onSoundCallback(sender);
            break;
        case kTagChoosePromotion:
            onChoosePromotionCallback(sender);
            break;
        case kTagStandardNotation:
            onStandardNotationCallback(sender);
            break;
        case kTagCopyGame:
            onCopyGameCallback(sender);
            break;
        case kTagPrevious:
            onLeftCallback(sender);
            break;
        case kTagNext:
            onRightCallback(sender);
            break;
        default:
            break;
    }
}

void SettingsPopup::onBackCallback(engine::Node*) {
    if (loadingTheme_) {
        closeWhenLoaded_ = true;
        return;
    }
    menuLayout::closePopup(this);
}

namespace {

void showToggle(engine::Node* button, bool on) {
    auto* toggle = static_cast<engine::Button*>(button);
    toggle->setDisabledLook(!on);
    toggle->accessible().checked = on;
}

// The chosen theme's button says so to keyboard focus and screen readers.
void markChosenTheme(engine::Node* strip, int theme) {
    for (int t = themes::kFirstTheme; t <= themes::kLastTheme; ++t) {
        auto* button = dynamic_cast<engine::Button*>(strip->findByTag(t + kThemeTagOffset));
        if (button != nullptr) button->accessible().value = t == theme ? "chosen" : "";
    }
}

void runHook(Selector* hook) {
    if (hook != nullptr) hook->excuteCallbackFunc();
}

// The toggle steps of a GameData setting: invert and store it, show the new look, run the hook.
void toggleSetting(engine::Node* button, bool (GameData::*get)() const, void (GameData::*set)(bool),
                   Selector* hook) {
    GameData* gameData = GameData::getInstance();
    const bool on = !(gameData->*get)();
    (gameData->*set)(on);
    showToggle(button, on);
    runHook(hook);
}

}  // namespace

void SettingsPopup::onHighlightLegalMovesCallback(engine::Node* button) {
    toggleSetting(button, &GameData::getHighlightLegalMoves, &GameData::setHighlightLegalMoves,
                  legalMovesHook_);
}

void SettingsPopup::onHighlightLastMoveCallback(engine::Node* button) {
    toggleSetting(button, &GameData::getHighlightLastMove, &GameData::setHighlightLastMove,
                  lastMoveHook_);
}

void SettingsPopup::onCoordinatesCallback(engine::Node* button) {
    toggleSetting(button, &GameData::getCoordinates, &GameData::setCoordinates, coordinatesHook_);
}

void SettingsPopup::onChoosePromotionCallback(engine::Node* button) {
    toggleSetting(button, &GameData::getChoosePromotion, &GameData::setChoosePromotion, nullptr);
}

void SettingsPopup::onStandardNotationCallback(engine::Node* button) {
    toggleSetting(button, &GameData::getStandardNotation, &GameData::setStandardNotation,
                  notationHook_);
}

void SettingsPopup::onCopyGameCallback(engine::Node*) { runHook(copyGameHook_); }

void SettingsPopup::onSoundCallback(engine::Node* button) {
    Audio* audio = Audio::getInstance();
    const bool on = !audio->getAudioEffectStatus();
    audio->changeAudioEffectStatus();
    showToggle(button, on);
}

void SettingsPopup::onThemeCallback(engine::Node* button) {
    loadingTheme_ = std::make_unique<ThemeLoading>(button->getTag() - kThemeTagOffset);
    if (!settleLoadingTheme()) schedule(this, &SettingsPopup::takeLoadedTheme, 0.1f);
}

void SettingsPopup::takeLoadedTheme(float) {
    if (settleLoadingTheme()) unschedule(this, &SettingsPopup::takeLoadedTheme);
}

bool SettingsPopup::settleLoadingTheme() {
    if (!loadingTheme_) return true;
    ThemeLoading::Progress progress = loadingTheme_->progress();
    if (progress == ThemeLoading::Progress::Waiting) return false;
    const int theme = loadingTheme_->theme();
    if (progress == ThemeLoading::Progress::Ready)
        takeTheme(theme);
    else
        engine::log("menus: the pictures of theme %d cannot be had now; the theme stays as it was",
                    theme);
    loadingTheme_.reset();
    if (closeWhenLoaded_) menuLayout::closePopup(this);
    return true;
}

void SettingsPopup::takeTheme(int theme) {
    GameData* gameData = GameData::getInstance();
    unLoadTheme(gameData->getThemeIndex());
    preLoadTheme(theme);
    runHook(themesHook_);

    engine::Node* button = findByTag(theme + kThemeTagOffset);
    engine::Sprite* marker = selectedMarker_.get();
    if (button != nullptr) {
        marker->removeFromParent(false);
        button->addChild(marker, -1);
    }
    markChosenTheme(this, theme);

    const double p = themeStripPercent(theme);
    stripPercentage_ = static_cast<int>(p);
    scrollStrip(p, kThemeScrollSeconds);
    gameData->setThemeIndex(theme);
}

void SettingsPopup::onLeftCallback(engine::Node*) {
    stripPercentage_ = std::max(stripPercentage_ - kPageStep, 0);
    scrollStrip(stripPercentage_, kPageScrollSeconds);
}

void SettingsPopup::onRightCallback(engine::Node*) {
    stripPercentage_ = std::min(stripPercentage_ + kPageStep, 100);
    scrollStrip(stripPercentage_, kPageScrollSeconds);
}

void SettingsPopup::drawToggle(const char* caption, float height, int tag, bool on) {
    const float h = engine::runtime().getVisibleSize().height;
    drawCaption(caption, height);

    engine::Button* toggle = engine::Button::create(
        assets::frames::kSwitchOn, assets::frames::kSwitchOff, assets::frames::kSwitchOff);
    toggle->setAnchorPoint(engine::Vec2(1, 0.5f));
    toggle->setPosition(kToggleX, kToggleDrop * height * h);
    toggle->setTag(tag);
    toggle->accessible().name = caption;
    toggle->accessible().role = engine::AccessibleRole::Switch;
    showToggle(toggle, on);
    listenTo(toggle);
    addChild(toggle, 4);
}

void SettingsPopup::drawCaption(const char* caption, float height) {
    const float h = engine::runtime().getVisibleSize().height;
    engine::Label* label = menuLayout::label(caption);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(kCaptionX, height * h);
    label->setScale(kCaptionScale);
    addChild(label, 0);
}

void SettingsPopup::listenTo(engine::Widget* widget) {
    widget->addTouchEventListener([this](engine::Node* sender, engine::WidgetEvent type) {
        buttonTouchEventListener(sender, type);
    });
}

void SettingsPopup::scrollStrip(double percent, float seconds) {
    themeStrip_->scrollToPercentHorizontal(static_cast<float>(percent), seconds, true);
}
