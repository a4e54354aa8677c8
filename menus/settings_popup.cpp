/*
 * Builds a full-screen panel of switches, a sideways strip of theme pictures and a few push
 * buttons, and applies changes while it is open. Its controls share one handler,
 * buttonTouchEventListener, which picks the action by the sender's tag. A toggle is flipped in its
 * keeper (GameData or Audio) and then reported through its Selector hook. A theme goes through a
 * ThemeLoading that is polled until it settles, and a back press made meanwhile is held until
 * then. The popup owns one reference to each hook it holds and gives it up on replacement or
 * destruction.
 */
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
// Turns a theme index into its button's tag and back: theme 1 has tag 10, theme 11 has tag 20. It
// has to agree with kTagFirstTheme and kTagLastTheme, or presses on the strip would not be
// dispatched as themes.
constexpr int kThemeTagOffset = 9;
constexpr float kStripWidth = menuLayout::kDesignWidth - 200;
constexpr float kThemeGap = 25;
constexpr float kPageButtonInset = 25;
constexpr int kPageStep = 30;
constexpr float kThemeScrollSeconds = 1.0f;
constexpr float kPageScrollSeconds = 0.5f;
// Share of the height at which the resign and draw buttons stand.
constexpr float kGameEndButtonsY = 0.03f;

}  // namespace

// The index times 9.1 is moved one step towards the nearer end of the strip, except for themes 6
// to 9. Theme 1 gives 9.1 - 9.1 = 0, theme 5 gives 45.5 - 9.1 = 36.4, theme 6 keeps 54.6, and
// theme 11 gives 100.1 + 9.1 = 109.2.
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
    // Set before drawAll, because the background, the top bar and the height of the theme strip
    // are scaled by it.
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
    // Escape is sent through the button handler, not straight to onBackCallback, so it makes the
    // button sound too. Other keys are consumed without effect.
    keys.onKey = [this](const engine::KeyPress& press) {
        engine::Node* back = findByTag(kTagBack);
        if (press.is("Escape") && back != nullptr)
            buttonTouchEventListener(back, engine::WidgetEvent::Ended);
        return true;
    };
    setKeyListener(keys);
    return true;
}

// Defined here, where ThemeLoading is a complete type, because destroying the unique_ptr member
// needs that. Each field gives up its own reference, so a selector put into two fields must come
// with two references.
SettingsPopup::~SettingsPopup() {
    for (Selector* hook : toggleHooks_) {
        if (hook != nullptr) hook->release();
    }
    for (Selector* hook : {themesHook_, copyGameHook_, resignHook_, offerDrawHook_}) {
        if (hook != nullptr) hook->release();
    }
    selectedMarker_.reset();
}

// The first six toggles look up their tag by position, so kFirstTags must follow the order of the
// Toggle values. Later ones count on: toggle 6 gets 26 + (6 - 6) = 26, toggle 7 gets 27. The run
// must stay below kTagResign (60), which toggle 40 would reach.
int SettingsPopup::toggleTag(settingsToggles::Toggle toggle) {
    constexpr int kFirstTags[] = {kTagLegalMoves, kTagLastMove,        kTagCoordinates,
                                  kTagSound,      kTagChoosePromotion, kTagStandardNotation};
    constexpr int kFirstCount = sizeof(kFirstTags) / sizeof(kFirstTags[0]);
    return toggle < kFirstCount ? kFirstTags[toggle] : kTagLaterToggles + (toggle - kFirstCount);
}

void SettingsPopup::onExit() {
    Layer::onExit();
    // Stored as the popup leaves the screen (closed, or the screen under it replaced), not when
    // it is finally freed: the next screen may read the settings before that.
    GameData::getInstance()->saveSettings();
}

namespace {

// Drops the reference to the former hook. Setting the hook that is already there releases nothing,
// since the field goes on using it; a null hook just empties the field.
void replaceHook(Selector*& field, Selector* hook) {
    if (field != nullptr && field != hook) field->release();
    field = hook;
}

}  // namespace

void SettingsPopup::setCallback(Selector* legalMoves, Selector* lastMove, Selector* coordinates,
                                Selector* themes) {
    setToggleHook(settingsToggles::kLegalMoves, legalMoves);
    setToggleHook(settingsToggles::kLastMove, lastMove);
    setToggleHook(settingsToggles::kCoordinates, coordinates);
    replaceHook(themesHook_, themes);
}

// The Copy game button is drawn when a hook arrives where there was none. The old state is read
// first, since replaceHook overwrites the field it is judged by.
void SettingsPopup::setGameCallback(Selector* notation, Selector* copyGame) {
    setToggleHook(settingsToggles::kStandardNotation, notation);
    bool drawn = copyGameHook_ != nullptr;
    replaceHook(copyGameHook_, copyGame);
    if (copyGameHook_ != nullptr && !drawn) drawCopyGame();
}

// The two buttons are drawn together, even if one hook is null; a press on that one then simply
// closes the popup.
void SettingsPopup::setGameEndCallback(Selector* resign, Selector* offerDraw) {
    bool drawn = resignHook_ != nullptr || offerDrawHook_ != nullptr;
    replaceHook(resignHook_, resign);
    replaceHook(offerDrawHook_, offerDraw);
    if (!drawn) drawGameEndButtons();
}

void SettingsPopup::setToggleHook(settingsToggles::Toggle toggle, Selector* hook) {
    replaceHook(toggleHooks_[toggle], hook);
}

// drawThemes has to run before drawControlButtons, which takes its height from themeStrip_ and
// would find a null pointer otherwise.
void SettingsPopup::drawAll() {
    drawBG();
    drawBackButton();
    drawToggles();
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

void SettingsPopup::drawToggles() {
    for (const settingsToggles::Row& row : settingsToggles::kRows) drawToggle(row.toggle);
}

void SettingsPopup::drawHighlightLastMove() { drawToggle(settingsToggles::kLastMove); }
void SettingsPopup::drawHighlightLegalMoves() { drawToggle(settingsToggles::kLegalMoves); }
void SettingsPopup::drawCoordinates() { drawToggle(settingsToggles::kCoordinates); }
void SettingsPopup::drawSound() { drawToggle(settingsToggles::kSound); }
void SettingsPopup::drawChoosePromotion() { drawToggle(settingsToggles::kChoosePromotion); }
void SettingsPopup::drawStandardNotation() { drawToggle(settingsToggles::kStandardNotation); }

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

void SettingsPopup::drawGameEndButtons() {
    const float h = engine::runtime().getVisibleSize().height;
    // Along the bottom, the two halves of the canvas.
    struct End {
        const assets::ButtonFrames& frames;
        float x;
        int tag;
    };
    for (const End& e :
         {End{assets::frames::kResignButton, menuLayout::kDesignWidth / 4, kTagResign},
          End{assets::frames::kOfferDrawButton, 3 * menuLayout::kDesignWidth / 4, kTagOfferDraw}}) {
        engine::Button* button = menuLayout::pushButton(e.frames);
        button->setAnchorPoint(engine::Vec2(0.5f, 0));
        button->setPosition(e.x, kGameEndButtonsY * h);
        button->setTag(e.tag);
        listenTo(button);
        addChild(button, 4);
    }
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
    // The spacing comes from the first button, so the pictures are taken to be of one width, and
    // the theme range must not be empty.
    const engine::Size first = buttons.front()->getContentSize();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setPosition(i * (first.width + kThemeGap), 0);
    }

    const float stripHeight = first.height * verticalScale_;
    themeStrip_ = engine::ScrollView::create();
    themeStrip_->setDirection(engine::ScrollDirection::Horizontal);
    themeStrip_->setScrollBarEnabled(false);
    themeStrip_->setContentSize(engine::Size(kStripWidth, stripHeight));
    // There is one gap fewer than there are buttons: eleven pictures 200 wide need 11 * 200 + 10 *
    // 25 = 2450 units.
    themeStrip_->setInnerContainerSize(
        engine::Size(buttons.size() * first.width + (buttons.size() - 1) * kThemeGap, stripHeight));
    themeStrip_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    themeStrip_->setPosition(menuLayout::kCentreX, kStripY * h);
    addChild(themeStrip_, 0);
    for (engine::Button* button : buttons) themeStrip_->addChild(button, 0);

    const int current = GameData::getInstance()->getThemeIndex();
    const double p = themeStripPercent(current);
    // The page buttons count on from this whole number, while the strip goes to the exact
    // percentage: theme 5 scrolls to 36.4 and is remembered as 36.
    stripPercentage_ = static_cast<int>(p);
    scrollStrip(p, kThemeScrollSeconds);

    engine::Sprite* marker = engine::Sprite::createWithFrameName(assets::frames::kThemeSelected);
    marker->setAnchorPoint(engine::Vec2(0, 0));
    marker->setPosition(0, 0);
    // The popup keeps a hold of its own on the marker, so that it outlives being taken off one
    // button before takeTheme puts it on the next.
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

// Acts on the release of a button and ignores the other phases of a touch. Theme tags are tested
// as a range and toggle tags against the table; the switch handles the remaining fixed tags. An
// unknown tag does nothing beyond the button sound.
void SettingsPopup::buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type) {
    if (type != engine::WidgetEvent::Ended) return;
    Audio::getInstance()->playEffect(menuLayout::kButtonSound);
    const int tag = sender->getTag();
    if (tag >= kTagFirstTheme && tag <= kTagLastTheme) {
        onThemeCallback(sender);
        return;
    }
    for (const settingsToggles::Row& row : settingsToggles::kRows) {
        if (tag == toggleTag(row.toggle)) {
            onToggleCallback(sender, row.toggle);
            return;
        }
    }
    switch (tag) {
        case kTagBack:
            onBackCallback(sender);
            break;
        case kTagCopyGame:
            onCopyGameCallback(sender);
            break;
        case kTagResign:
        case kTagOfferDraw: {
            // The popup goes first: the hook puts its question over the game.
            Selector* hook = tag == kTagResign ? resignHook_ : offerDrawHook_;
            // Closing may destroy the popup, whose destructor releases its hooks. The extra
            // reference keeps this selector alive until it has run, and after the close the local
            // pointer is used, not the member.
            if (hook != nullptr) hook->retain();
            menuLayout::closePopup(this);
            if (hook != nullptr) {
                hook->excuteCallbackFunc();
                hook->release();
            }
            break;
        }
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

// Closing now would destroy the load along with the popup and lose the choice. The wish is noted
// instead, and settleLoadingTheme closes the popup when the load has ended, whether it succeeded
// or not.
void SettingsPopup::onBackCallback(engine::Node*) {
    if (loadingTheme_) {
        closeWhenLoaded_ = true;
        return;
    }
    menuLayout::closePopup(this);
}

namespace {

// Off is shown by the disabled look, for which drawToggle supplies the switch-off picture. The
// node must be an engine::Button, since the cast is not checked.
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

bool toggleValue(settingsToggles::Toggle toggle) {
    if (settingsToggles::rowOf(toggle).keeper == settingsToggles::Keeper::Audio)
        return Audio::getInstance()->getAudioEffectStatus();
    return GameData::getInstance()->getToggle(toggle);
}

// The audio service stores its switch at once; GameData's are stored as the popup closes.
void flipToggle(settingsToggles::Toggle toggle) {
    // The audio service inverts its own switch and is given no value, so onToggleCallback reads
    // the result back with toggleValue.
    if (settingsToggles::rowOf(toggle).keeper == settingsToggles::Keeper::Audio) {
        Audio::getInstance()->changeAudioEffectStatus();
        return;
    }
    GameData* gameData = GameData::getInstance();
    gameData->setToggle(toggle, !gameData->getToggle(toggle));
}

}  // namespace

// The value changes first, because the look is read back from the keeper and the hook is to find
// the new value when it runs.
void SettingsPopup::onToggleCallback(engine::Node* button, settingsToggles::Toggle toggle) {
    flipToggle(toggle);
    showToggle(button, toggleValue(toggle));
    runHook(toggleHooks_[toggle]);
}

void SettingsPopup::onHighlightLegalMovesCallback(engine::Node* button) {
    onToggleCallback(button, settingsToggles::kLegalMoves);
}

void SettingsPopup::onHighlightLastMoveCallback(engine::Node* button) {
    onToggleCallback(button, settingsToggles::kLastMove);
}

void SettingsPopup::onCoordinatesCallback(engine::Node* button) {
    onToggleCallback(button, settingsToggles::kCoordinates);
}

void SettingsPopup::onChoosePromotionCallback(engine::Node* button) {
    onToggleCallback(button, settingsToggles::kChoosePromotion);
}

void SettingsPopup::onStandardNotationCallback(engine::Node* button) {
    onToggleCallback(button, settingsToggles::kStandardNotation);
}

void SettingsPopup::onCopyGameCallback(engine::Node*) { runHook(copyGameHook_); }

void SettingsPopup::onSoundCallback(engine::Node* button) {
    onToggleCallback(button, settingsToggles::kSound);
}

// The tag gives the theme: 12 - 9 = 3. Assigning a new load drops one still on its way, so the
// last theme pressed wins. If it can be settled at once no timer is started; otherwise
// takeLoadedTheme looks again every 0.1 seconds.
void SettingsPopup::onThemeCallback(engine::Node* button) {
    loadingTheme_ = std::make_unique<ThemeLoading>(button->getTag() - kThemeTagOffset);
    if (!settleLoadingTheme()) schedule(this, &SettingsPopup::takeLoadedTheme, 0.1f);
}

void SettingsPopup::takeLoadedTheme(float) {
    if (settleLoadingTheme()) unschedule(this, &SettingsPopup::takeLoadedTheme);
}

bool SettingsPopup::settleLoadingTheme() {
    // Nothing left to wait for counts as settled. This stops the timer when a second choice was
    // settled at once while the timer of the first was still running.
    if (!loadingTheme_) return true;
    ThemeLoading::Progress progress = loadingTheme_->progress();
    if (progress == ThemeLoading::Progress::Waiting) return false;
    const int theme = loadingTheme_->theme();
    if (progress == ThemeLoading::Progress::Ready)
        takeTheme(theme);
    else
        engine::log("menus: the pictures of theme %d cannot be had now; the theme stays as it was",
                    theme);
    // Ready and failed loads both end here: until loadingTheme_ is empty, onBackCallback keeps
    // putting off the close.
    loadingTheme_.reset();
    if (closeWhenLoaded_) menuLayout::closePopup(this);
    return true;
}

// Swaps the atlases, tells the hook, then moves the marker and the strip. unLoadTheme needs the
// old index, so the new one is stored last. Choosing the current theme again runs the same steps
// with both indices equal.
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

// Steps back from the last stored target, but not below 0: 36 goes to 6, then to 0. Theme 11
// leaves 109 there, so one step back leads to 79.
void SettingsPopup::onLeftCallback(engine::Node*) {
    stripPercentage_ = std::max(stripPercentage_ - kPageStep, 0);
    scrollStrip(stripPercentage_, kPageScrollSeconds);
}

void SettingsPopup::onRightCallback(engine::Node*) {
    stripPercentage_ = std::min(stripPercentage_ + kPageStep, 100);
    scrollStrip(stripPercentage_, kPageScrollSeconds);
}

// rowY gives the row's share of the screen height. The caption stands at that share and the switch
// at kToggleDrop times it, so moving a row moves both.
void SettingsPopup::drawToggle(settingsToggles::Toggle toggle) {
    const float h = engine::runtime().getVisibleSize().height;
    const char* caption = settingsToggles::rowOf(toggle).caption;
    const float height = rowY(toggle, settingsToggles::kCount);
    const int tag = toggleTag(toggle);
    const bool on = toggleValue(toggle);
    drawCaption(caption, height);

    engine::Button* button = engine::Button::create(
        assets::frames::kSwitchOn, assets::frames::kSwitchOff, assets::frames::kSwitchOff);
    button->setAnchorPoint(engine::Vec2(1, 0.5f));
    button->setPosition(kToggleX, kToggleDrop * height * h);
    button->setTag(tag);
    button->accessible().name = caption;
    button->accessible().role = engine::AccessibleRole::Switch;
    showToggle(button, on);
    listenTo(button);
    addChild(button, 4);
}

void SettingsPopup::drawCaption(const char* caption, float height) {
    const float h = engine::runtime().getVisibleSize().height;
    engine::Label* label = menuLayout::label(caption);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(kCaptionX, height * h);
    label->setScale(kCaptionScale);
    addChild(label, 0);
}

// The listener holds a bare pointer to the popup, so it is meant for widgets that belong to the
// popup.
void SettingsPopup::listenTo(engine::Widget* widget) {
    widget->addTouchEventListener([this](engine::Node* sender, engine::WidgetEvent type) {
        buttonTouchEventListener(sender, type);
    });
}

// Needs the strip made by drawThemes. The percentage is passed on as it is, even the 100.1 and
// 109.2 of the last two themes.
void SettingsPopup::scrollStrip(double percent, float seconds) {
    themeStrip_->scrollToPercentHorizontal(static_cast<float>(percent), seconds, true);
}
