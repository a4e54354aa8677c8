// The settings popup: a row for each on/off toggle of state/settings_toggles.h (legal-move
// highlight, last-move highlight, coordinates, sounds, choosing the promotion piece, standard
// notation), a scrolling strip of the eleven themes with previous and next buttons, and a back
// button. Changes apply at once, a theme once its pictures are there (the current one stays
// meanwhile; one whose pictures cannot be had is not taken, and the back button waits for the
// theme chosen last); the game settings are stored when it closes. A screen that must follow a
// toggle hands it a hook with setToggleHook (setCallback gives the menus' four at once); the play
// screen adds its notation hook and a "Copy game" button with setGameCallback, and "Resign" and
// "Offer draw" with setGameEndCallback.
#pragma once

#include <memory>

#include "engine/counted.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "state/settings_toggles.h"

class Selector;
class ThemeLoading;

// Where the theme strip scrolls for theme index n, in percent (above 100 for the last themes).
double themeStripPercent(int themeIndex);

class SettingsPopup : public engine::Layer {
  public:
    // Tags of the buttons and sliders, which the one handler dispatches on.
    static constexpr int kTagBack = 5;
    static constexpr int kTagLegalMoves = 6;
    static constexpr int kTagLastMove = 7;
    static constexpr int kTagCoordinates = 8;
    static constexpr int kTagSound = 9;
    static constexpr int kTagFirstTheme = 10;  // theme index + 9
    static constexpr int kTagLastTheme = 20;
    static constexpr int kTagPrevious = 21;
    static constexpr int kTagNext = 22;
    static constexpr int kTagChoosePromotion = 23;
    static constexpr int kTagStandardNotation = 24;
    static constexpr int kTagCopyGame = 25;
    // A game's way to end early; far from the toggles' tags.
    static constexpr int kTagResign = 60;
    static constexpr int kTagOfferDraw = 61;
    // Toggles after the first six take the tags from here on.
    static constexpr int kTagLaterToggles = 26;

    // The tag of a toggle's button.
    static int toggleTag(settingsToggles::Toggle toggle);

    static SettingsPopup* createPopup();

    bool init() override;

    // Legal-moves, last-move, coordinates and theme hooks, each a selector or null. The popup
    // owns them from now on and releases them when it is destroyed. The theme hook runs after
    // the new theme's atlases are loaded, while GameData still holds the old theme index.
    void setCallback(Selector* legalMoves, Selector* lastMove, Selector* coordinates,
                     Selector* themes);
    // The play screen's hooks, owned as those of setCallback: the history follows the notation
    // toggle, and copyGame, when set, puts a "Copy game" button at the bottom that runs it.
    void setGameCallback(Selector* notation, Selector* copyGame);
    // A game in play: "Resign" and "Offer draw" buttons at the bottom; each closes the popup and
    // runs its hook (owned as those of setCallback).
    void setGameEndCallback(Selector* resign, Selector* offerDraw);
    // What runs after a toggle changed, owned as those of setCallback; null for none.
    void setToggleHook(settingsToggles::Toggle toggle, Selector* hook);

    void drawAll();
    void drawBG();
    void drawBackButton();
    // Every toggle's row, top to bottom.
    void drawToggles();
    void drawHighlightLastMove();
    void drawHighlightLegalMoves();
    void drawCoordinates();
    void drawSound();
    void drawChoosePromotion();
    void drawStandardNotation();
    void drawCopyGame();
    void drawGameEndButtons();
    void drawThemes();
    void drawControlButtons();

    void buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type);
    void onBackCallback(engine::Node* button);
    void onHighlightLegalMovesCallback(engine::Node* button);
    void onHighlightLastMoveCallback(engine::Node* button);
    void onCoordinatesCallback(engine::Node* button);
    void onSoundCallback(engine::Node* button);
    // The screen needs no hook: a pawn reaching the last row reads the setting then.
    void onChoosePromotionCallback(engine::Node* button);
    void onStandardNotationCallback(engine::Node* button);
    // The toggle steps: invert and keep the value, show the new look, run the toggle's hook.
    void onToggleCallback(engine::Node* button, settingsToggles::Toggle toggle);
    void onCopyGameCallback(engine::Node* button);
    void onThemeCallback(engine::Node* button);
    void onLeftCallback(engine::Node* button);
    void onRightCallback(engine::Node* button);

    int getStripPercentage() const { return stripPercentage_; }

    void onExit() override;

  protected:
    ~SettingsPopup() override;

  private:
    void drawToggle(settingsToggles::Toggle toggle);
    void drawCaption(const char* caption, float height);
    void listenTo(engine::Widget* widget);
    void scrollStrip(double percent, float seconds);
    // The theme being loaded is taken once its pictures are there, dropped when they cannot be
    // had; false while they are on their way.
    bool settleLoadingTheme();
    void takeLoadedTheme(float);
    void takeTheme(int theme);

    float verticalScale_ = 1;
    int stripPercentage_ = 0;
    engine::ScrollView* themeStrip_ = nullptr;
    engine::Keep<engine::Sprite> selectedMarker_;
    Selector* toggleHooks_[settingsToggles::kCount] = {};
    Selector* themesHook_ = nullptr;
    Selector* copyGameHook_ = nullptr;
    Selector* resignHook_ = nullptr;
    Selector* offerDrawHook_ = nullptr;
    std::unique_ptr<ThemeLoading> loadingTheme_;
    bool closeWhenLoaded_ = false;
};
