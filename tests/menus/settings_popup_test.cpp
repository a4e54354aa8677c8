/*
 * Tests the settings popup over a real main menu, together with the row layout and strip rules it
 * is built on. Taps change the live values in GameData at once, while the store receives them when
 * the popup closes or its screen goes away; the tests read both sides to pin that order down.
 * Reopening the shared store stands for a restart, since values then come from the file. A node
 * with four recording methods takes the place of the play screen, so tests can see which hooks
 * ran, with which sender and at what moment.
 */
#include "menus/settings_popup.h"

#include <set>

#include "assets/settings_layout.h"
#include "engine/atlas_cache.h"
#include "menus/selector.h"
#include "menus_fixture.h"
#include "services/audio.h"

namespace menustest {
namespace {

// Stands in for the play screen: counts the hooks and what the game state held when each ran.
class HookTarget : public engine::Node {
  public:
    // The four hooks share one signature, the one createSelector() is given below, and differ only
    // in the name they record.
    void legalMoves(engine::Counted* sender) { record("legal", sender); }
    void lastMove(engine::Counted* sender) { record("last", sender); }
    void coordinates(engine::Counted* sender) { record("coordinates", sender); }
    void themes(engine::Counted* sender) {
        record("themes", sender);
        // Captures the index as it is during the call, which tells whether the hook runs before or
        // after the change.
        themeIndexSeen = GameData::getInstance()->getThemeIndex();
    }
    // Adds to both lists together, so calls[i] and senders[i] belong to the same hook run.
    void record(const std::string& hook, engine::Counted* sender) {
        calls.push_back(hook);
        senders.push_back(sender);
    }
    std::vector<std::string> calls;
    std::vector<engine::Counted*> senders;
    int themeIndexSeen = 0;
};

class SettingsTest : public MenusTest {
  protected:
    // Builds the popup directly instead of tapping the settings button, so a test can still hand
    // it hooks. The time advanced lets the strip finish its opening scroll, and the sounds are
    // cleared so that counts start from zero. May be called again after a close; it replaces both
    // menu_ and popup_.
    void open() {
        openScene(1);
        menu_ = findLayer<MainScene>();
        popup_ = SettingsPopup::createPopup();
        menu_->addChild(popup_, 6);
        host().advance(1.1);
        sounds().clear();
    }
    void openWithHooks() {
        open();
        // Added to the menu so that the target lives as long as the popup that calls it.
        target_ = engine::createNode<HookTarget>();
        menu_->addChild(target_);
        hooks_[0] = Selector::createSelector(target_, &HookTarget::legalMoves);
        hooks_[1] = Selector::createSelector(target_, &HookTarget::lastMove);
        hooks_[2] = Selector::createSelector(target_, &HookTarget::coordinates);
        hooks_[3] = Selector::createSelector(target_, &HookTarget::themes);
        popup_->setCallback(hooks_[0], hooks_[1], hooks_[2], hooks_[3]);
    }
    // The popup leaves the tree after this, so the pointer is cleared; button(), strip() and the
    // other helpers need another open() first.
    void closePopup() {
        tapTag(popup_, SettingsPopup::kTagBack);
        popup_ = nullptr;
    }
    // Gives null when the tag is missing or belongs to something other than a button; callers use
    // the result unchecked.
    engine::Button* button(int tag) {
        return dynamic_cast<engine::Button*>(popup_->findByTag(tag));
    }
    engine::ScrollView* strip() { return findIn<engine::ScrollView>(popup_); }
    // The strip's scroll position, in percent of its range.
    float stripScrolled() {
        engine::ScrollView* s = strip();
        const float range = s->getInnerContainerSize().width - s->getContentSize().width;
        // The inner container moves left as the strip scrolls, from 0 to -range, hence the minus
        // sign. With a range of 1000 and a position of -637 the result is 63.7.
        return -s->getInnerContainerPosition().x / range * 100;
    }
    // Taps a theme button where it shows in the strip, scrolling to it first.
    void pressTheme(int theme) {
        // Theme buttons carry the tag theme + 9, so themes 1 to 11 have tags 10 to 20.
        engine::ScrollView* s = strip();
        const float b = button(theme + 9)->getContentSize().width;
        const float range = s->getInnerContainerSize().width - s->getContentSize().width;
        // Aims to bring the button's centre to the middle of the view, kept within what the strip
        // can scroll. With buttons 100 wide, a view of 500 and a range of 850, theme 7 gives 6 *
        // 125 + 50 - 250 = 550, while theme 1 gives -200 and is held at 0.
        const float wanted = std::max(
            0.0f, std::min(range, (theme - 1) * (b + 25) + b / 2 - s->getContentSize().width / 2));
        s->jumpToPercentHorizontal(wanted / range * 100);
        // Lets the jump take effect before the tap works out where the button is.
        host().advance(0.05);
        tapTag(popup_, theme + 9);
    }
    // Finds the button that holds the selection marker by the marker's frame name. Null means that
    // no theme is marked.
    const engine::Node* markerParent() {
        for (int theme = 1; theme <= 11; ++theme) {
            const engine::Node* b = button(theme + 9);
            for (const engine::Node* child : b->getChildren()) {
                if (auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
                    if (sprite->getFrameName() == "themes_selector_selected.png") return b;
                }
            }
        }
        return nullptr;
    }

    MainScene* menu_ = nullptr;
    SettingsPopup* popup_ = nullptr;
    HookTarget* target_ = nullptr;
    // Plain pointers without a reference of their own, in the order setCallback() takes them:
    // legal moves, last move, coordinates, themes.
    Selector* hooks_[4] = {};
};

// These three settings start switched on. Each is tapped off, on and off again, so it ends in the
// state that differs from its default and can be recognised in the store.
TEST_F(SettingsTest, TogglesFlipTheSettingAndTheirLookAndTwiceRestoreBoth) {
    struct Case {
        int tag;
        bool (GameData::*get)() const;
        const char* key;
    };
    const Case cases[] = {
        {SettingsPopup::kTagLegalMoves, &GameData::getHighlightLegalMoves,
         "KEY_HIGHLIGHT_LEGAL_MOVES"},
        {SettingsPopup::kTagLastMove, &GameData::getHighlightLastMove, "KEY_HIGHLIGHT_LAST_MOVE"},
        {SettingsPopup::kTagCoordinates, &GameData::getCoordinates, "KEY_COORDINATES"},
    };
    open();
    // "Copy game" belongs to the popup of a game in play only.
    EXPECT_EQ(popup_->findByTag(SettingsPopup::kTagCopyGame), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE((game()->*c.get)());
        EXPECT_FALSE(button(c.tag)->hasDisabledLook());
        tapTag(popup_, c.tag);
        EXPECT_FALSE((game()->*c.get)());
        EXPECT_TRUE(button(c.tag)->hasDisabledLook());
        EXPECT_FALSE(store().getBool(c.key, false)) << "not stored before the popup closes";
        tapTag(popup_, c.tag);
        EXPECT_TRUE((game()->*c.get)());
        EXPECT_FALSE(button(c.tag)->hasDisabledLook());
        tapTag(popup_, c.tag);
    }
    // Three toggles tapped three times each.
    EXPECT_EQ(buttonSounds(), 9);
    closePopup();
    engine::PersistentStore::reopenShared();
    // The default asked for is true, so a key that was never written fails here instead of passing
    // as false.
    for (const Case& c : cases) EXPECT_FALSE(store().getBool(c.key, true)) << c.key;
}

TEST_F(SettingsTest, HooksRunWithTheirSelectorAsSender) {
    openWithHooks();
    tapTag(popup_, SettingsPopup::kTagLegalMoves);
    tapTag(popup_, SettingsPopup::kTagLastMove);
    tapTag(popup_, SettingsPopup::kTagCoordinates);
    // The sound switch has no hook: four taps, three recorded calls.
    tapTag(popup_, SettingsPopup::kTagSound);
    EXPECT_EQ(target_->calls, (std::vector<std::string>{"legal", "last", "coordinates"}));
    for (engine::Counted* sender : target_->senders) {
        EXPECT_NE(dynamic_cast<Selector*>(sender), nullptr);
        // The popup must not pass itself as sender; the hook receives the very selector that was
        // registered for it.
        EXPECT_NE(sender, static_cast<engine::Counted*>(popup_));
    }
    EXPECT_EQ(target_->senders[0], hooks_[0]);
    EXPECT_EQ(target_->senders[2], hooks_[2]);

    // Handing the same hooks again keeps them; a new one replaces (and frees) the old one.
    popup_->setCallback(hooks_[0], hooks_[1], hooks_[2], hooks_[3]);
    // A null hook is allowed and makes its toggle silent. The last-move tap below adds nothing and
    // the legal-moves tap adds one, so the count goes from 3 to 4. hooks_[1] must not be used from
    // here on.
    popup_->setCallback(hooks_[0], nullptr, hooks_[2], hooks_[3]);
    tapTag(popup_, SettingsPopup::kTagLastMove);
    tapTag(popup_, SettingsPopup::kTagLegalMoves);
    EXPECT_EQ(target_->calls.back(), "legal");
    EXPECT_EQ(target_->calls.size(), 4u);
}

TEST_F(SettingsTest, SoundSwitchSurvivesARestart) {
    open();
    EXPECT_FALSE(button(SettingsPopup::kTagSound)->hasDisabledLook());
    tapTag(popup_, SettingsPopup::kTagSound);
    EXPECT_TRUE(button(SettingsPopup::kTagSound)->hasDisabledLook());
    EXPECT_FALSE(Audio::getInstance()->getAudioEffectStatus());
    closePopup();

    // A restart: the store is read again from its file and Audio is made anew.
    Audio::DeleteThis();
    engine::PersistentStore::reopenShared();
    Audio::getInstance();
    EXPECT_FLOAT_EQ(sounds().effectsVolume(), 0.0f);
    open();
    EXPECT_TRUE(button(SettingsPopup::kTagSound)->hasDisabledLook());
    tapTag(popup_, SettingsPopup::kTagSound);
    EXPECT_FALSE(button(SettingsPopup::kTagSound)->hasDisabledLook());
    EXPECT_FLOAT_EQ(sounds().effectsVolume(), 1.0f);
}

// The mirror of the toggles above: these settings start switched off, so the defaults asked of the
// store are false and a missing key cannot pass as stored.
TEST_F(SettingsTest, OffByDefaultTogglesAreStoredWhenThePopupCloses) {
    struct Case {
        int tag;
        bool (GameData::*get)() const;
        const char* key;
    };
    const Case cases[] = {
        {SettingsPopup::kTagChoosePromotion, &GameData::getChoosePromotion, "KEY_CHOOSE_PROMOTION"},
        {SettingsPopup::kTagStandardNotation, &GameData::getStandardNotation,
         "KEY_STANDARD_NOTATION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        open();
        EXPECT_FALSE((game()->*c.get)());
        EXPECT_TRUE(button(c.tag)->hasDisabledLook());
        tapTag(popup_, c.tag);
        EXPECT_TRUE((game()->*c.get)());
        EXPECT_FALSE(button(c.tag)->hasDisabledLook());
        // The live value is already true here, so a store written too early would show.
        EXPECT_FALSE(store().getBool(c.key, false));
        closePopup();
        engine::PersistentStore::reopenShared();
        EXPECT_TRUE(store().getBool(c.key, false));
        // Loads the game state again from the reopened store, so the next check does not merely
        // see the value left in memory.
        game()->init();
        EXPECT_TRUE((game()->*c.get)());
        open();
        EXPECT_FALSE(button(c.tag)->hasDisabledLook());
        closePopup();
    }
}

TEST(ThemeStripPercent, FollowsTheRuleForEveryTheme) {
    // Steps of 9.1 with two of them skipped: themes 1 to 5 use 0 to 4 steps, themes 6 to 9 use 6
    // to 9, themes 10 and 11 use 11 and 12. Theme 7 is 7 * 9.1 = 63.7. The last two go past 100
    // and are not cut here.
    const double expected[] = {0, 9.1, 18.2, 27.3, 36.4, 54.6, 63.7, 72.8, 81.9, 100.1, 109.2};
    const int stored[] = {0, 9, 18, 27, 36, 54, 63, 72, 81, 100, 109};
    for (int theme = 1; theme <= 11; ++theme) {
        EXPECT_NEAR(themeStripPercent(theme), expected[theme - 1], 1e-9) << theme;
        // The popup keeps the whole number, with the fraction dropped and not rounded: 63.7
        // becomes 63.
        EXPECT_EQ(static_cast<int>(themeStripPercent(theme)), stored[theme - 1]) << theme;
    }
}

TEST_F(SettingsTest, StripOpensAtTheCurrentThemeAndPagesWithinItsRange) {
    open();
    // Theme 7 is the one in use by default. The strip itself scrolls to the exact 63.7 while the
    // popup remembers 63.
    EXPECT_EQ(popup_->getStripPercentage(), 63);
    EXPECT_NEAR(stripScrolled(), 63.7, 0.1);
    EXPECT_EQ(markerParent(), button(7 + 9));

    pressTheme(11);
    EXPECT_EQ(popup_->getStripPercentage(), 109);
    host().advance(1.1);
    EXPECT_NEAR(stripScrolled(), 100, 0.1) << "the strip's own limit stops it";
    tapTag(popup_, SettingsPopup::kTagPrevious);
    // A page is 30 percent and is counted from the remembered 109, not from the 100 where the
    // strip stopped.
    EXPECT_EQ(popup_->getStripPercentage(), 79);
    host().advance(0.6);
    EXPECT_NEAR(stripScrolled(), 79, 0.1);

    // 79, 49, 19, then held at 0 instead of going to -11.
    for (int i = 0; i < 3; ++i) tapTag(popup_, SettingsPopup::kTagPrevious);
    EXPECT_EQ(popup_->getStripPercentage(), 0);
    tapTag(popup_, SettingsPopup::kTagPrevious);
    EXPECT_EQ(popup_->getStripPercentage(), 0);
    // 0, 30, 60, 90, then held at 100 instead of 120.
    for (int i = 0; i < 4; ++i) tapTag(popup_, SettingsPopup::kTagNext);
    EXPECT_EQ(popup_->getStripPercentage(), 100);
    tapTag(popup_, SettingsPopup::kTagNext);
    EXPECT_EQ(popup_->getStripPercentage(), 100);
    host().advance(0.6);
    EXPECT_NEAR(stripScrolled(), 100, 0.1);
}

TEST_F(SettingsTest, ThemeChangeSwapsTheAtlasesRunsTheHookThenStoresTheIndex) {
    openWithHooks();
    // The popup was opened with theme 7, so the game and the loaded atlases are moved to theme 6
    // by hand. That makes the press on 7 a real change, with a different old index for the hook to
    // see.
    game()->setThemeIndex(6);
    unLoadTheme(7);
    preLoadTheme(6);
    engine::AtlasCache& cache = engine::AtlasCache::shared();

    pressTheme(7);
    EXPECT_TRUE(cache.hasAtlas("Chess_Theme_7.plist"));
    EXPECT_TRUE(cache.hasAtlas("Table_Theme_1.plist"));
    // The atlases of the theme just left must be gone, or each change would add to what is kept in
    // memory.
    EXPECT_FALSE(cache.hasAtlas("Chess_Theme_3.plist"));
    EXPECT_FALSE(cache.hasAtlas("Table_Theme_4.plist"));
    EXPECT_EQ(target_->calls, (std::vector<std::string>{"themes"}));
    EXPECT_EQ(target_->themeIndexSeen, 6) << "the hook runs before the index changes";
    EXPECT_EQ(game()->getThemeIndex(), 7);
    EXPECT_EQ(markerParent(), button(7 + 9));

    // The current theme again: reloaded, marker on the same button, hook again.
    pressTheme(7);
    EXPECT_TRUE(cache.hasAtlas("Chess_Theme_7.plist"));
    EXPECT_TRUE(cache.hasAtlas("Table_Theme_1.plist"));
    EXPECT_EQ(target_->calls.size(), 2u);
    EXPECT_EQ(markerParent(), button(7 + 9));

    pressTheme(4);
    // Atlas numbers are not theme numbers: theme 4 draws on Chess_Theme_3 and Table_Theme_2.
    EXPECT_TRUE(cache.hasAtlas("Chess_Theme_3.plist"));
    EXPECT_TRUE(cache.hasAtlas("Table_Theme_2.plist"));
    EXPECT_FALSE(cache.hasAtlas("Chess_Theme_7.plist"));
    EXPECT_EQ(markerParent(), button(4 + 9));

    closePopup();
    engine::PersistentStore::reopenShared();
    EXPECT_EQ(store().getInt("KEY_THEME", 0), 4);
}

TEST_F(SettingsTest, ClosingReleasesTheHooksAndTheMarker) {
    // Keep holds a reference of its own, so the marker can still be examined after the popup has
    // gone. It is taken as the first child of the marked button.
    openWithHooks();
    engine::Keep<engine::Node> marker(
        const_cast<engine::Node*>(markerParent())->getChildren().front());
    const int before = marker->referenceCount();
    closePopup();
    host().advance(0.1);
    EXPECT_EQ(findIn<SettingsPopup>(menu_), nullptr);
    // The one reference left is the one held here; a higher count would mean that the popup let go
    // of fewer than it took.
    EXPECT_EQ(marker->referenceCount(), 1) << "was " << before;
}

TEST_F(SettingsTest, SettingsAreStoredTheMomentItCloses) {
    open();
    pressTheme(3);
    tapTag(popup_, SettingsPopup::kTagCoordinates);
    // Back, and at once (within the same frame) a new game reads the store.
    const engine::Node* back = popup_->findByTag(SettingsPopup::kTagBack);
    const engine::Vec2 at = back->convertToWorldSpace(engine::Vec2(10, 10));
    // No time is advanced between this tap and init(), so the settings have to be stored by the
    // tap itself and not when the popup is removed in a later frame.
    host().tap(at.x, at.y);
    game()->init();
    // 3 and false both differ from the defaults, so they can only come from what was just stored.
    EXPECT_EQ(game()->getThemeIndex(), 3);
    EXPECT_FALSE(game()->getCoordinates());
    host().advance(0.1);
    EXPECT_EQ(findIn<SettingsPopup>(menu_), nullptr);
}

// Here the popup never gets its Back tap: it goes down with the menu when the scene is replaced,
// and still has to store. menu_, popup_ and target_ are not touched after that.
TEST_F(SettingsTest, ReplacingTheScreenUnderItStoresTheSettingsToo) {
    openWithHooks();
    tapTag(popup_, SettingsPopup::kTagLastMove);
    pressTheme(2);
    openScene(5);
    host().advance(0.1);
    engine::PersistentStore::reopenShared();
    EXPECT_FALSE(store().getBool("KEY_HIGHLIGHT_LAST_MOVE", true));
    EXPECT_EQ(store().getInt("KEY_THEME", 0), 2);
}

// A popup with more toggles than today's six keeps them evenly spaced above the themes; up to six
// they stand where they always stood.
TEST(SettingsRows, AnyNumberOfRowsFitsAboveTheThemes) {
    namespace layout = assets::settingsLayout;
    // Heights as shares of the screen, 0.078 apart: 0.8 - 5 * 0.078 = 0.41 for the sixth row.
    const float today[] = {0.8f, 0.722f, 0.644f, 0.566f, 0.488f, 0.41f};
    for (int rows = 1; rows <= 12; ++rows) {
        SCOPED_TRACE(rows);
        EXPECT_FLOAT_EQ(layout::rowY(0, rows), layout::kFirstRowY);
        // The small allowance covers float rounding when the last row falls exactly on the lowest
        // permitted height.
        EXPECT_GE(layout::rowY(rows - 1, rows), layout::kLowestRowY - 1e-4f);
        EXPECT_GT(layout::rowY(rows - 1, rows), layout::kThemesCaptionY);
        for (int row = 1; row < rows; ++row) {
            EXPECT_NEAR(layout::rowY(row - 1, rows) - layout::rowY(row, rows),
                        layout::rowStep(rows), 1e-5f);
        }
        // With more rows than six the step may shrink, so the fixed heights apply only up to
        // there.
        if (rows <= 6) {
            for (int row = 0; row < rows; ++row)
                EXPECT_FLOAT_EQ(layout::rowY(row, rows), today[row]);
        }
    }
}

// Every toggle has a button of its own, and the buttons the page and the tests know keep their
// tags.
TEST(SettingsRows, EachToggleHasItsOwnTag) {
    EXPECT_EQ(SettingsPopup::toggleTag(settingsToggles::kLegalMoves),
              SettingsPopup::kTagLegalMoves);
    EXPECT_EQ(SettingsPopup::toggleTag(settingsToggles::kSound), SettingsPopup::kTagSound);
    EXPECT_EQ(SettingsPopup::toggleTag(settingsToggles::kStandardNotation),
              SettingsPopup::kTagStandardNotation);
    // Starts with the tags of the popup's other buttons, so a toggle that collides with one of
    // those is caught as well as two toggles sharing a tag.
    std::set<int> tags = {SettingsPopup::kTagBack, SettingsPopup::kTagPrevious,
                          SettingsPopup::kTagNext, SettingsPopup::kTagCopyGame};
    for (int tag = SettingsPopup::kTagFirstTheme; tag <= SettingsPopup::kTagLastTheme; ++tag)
        tags.insert(tag);
    for (const settingsToggles::Row& row : settingsToggles::kRows)
        EXPECT_TRUE(tags.insert(SettingsPopup::toggleTag(row.toggle)).second) << row.caption;
    // Counted from zero, 6 is the place a seventh toggle would take; its tag comes from the range
    // kept for later ones.
    EXPECT_EQ(SettingsPopup::toggleTag(static_cast<settingsToggles::Toggle>(6)),
              SettingsPopup::kTagLaterToggles);
}

}  // namespace
}  // namespace menustest
