// The settings popup opened from the play screen: its three display hooks and the theme change
// that re-pictures every node of the screen from the new theme's atlases.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/atlas_cache.h"
#include "engine/scaled_pictures.h"
#include "engine/texture.h"
#include "game_fixture.h"
#include "menus/settings_popup.h"
#include "play/board_geometry.h"
#include "shell/theme_table.h"

namespace playtest {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "Chess_Theme_3.plist" -> "Chess_Theme_3.png": the texture of a theme atlas.
std::string textureOf(const std::string& atlas) {
    return atlas.substr(0, atlas.size() - 6) + ".png";
}

// What a theme change must keep of a node.
struct Placement {
    float x, y, rotation, scaleX, scaleY, anchorX, anchorY;
    bool visible;
    int opacity;
    std::string frame;
    bool operator==(const Placement& o) const {
        return x == o.x && y == o.y && rotation == o.rotation && scaleX == o.scaleX &&
               scaleY == o.scaleY && anchorX == o.anchorX && anchorY == o.anchorY &&
               visible == o.visible && opacity == o.opacity && frame == o.frame;
    }
};

class InGameSettingsTest : public GameTest {
  protected:
    SettingsPopup* popup() const {
        for (engine::Node* child : screen()->getChildren()) {
            if (auto* found = dynamic_cast<SettingsPopup*>(child)) return found;
        }
        return nullptr;
    }

    engine::Sprite* coordinatesOnScreen() const {
        for (engine::Node* child : screen()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getFrameName() == "coordinates.png") return sprite;
        }
        return nullptr;
    }

    void openPopup() {
        tapButton(screen()->getSettingsButton());
        host_->advance(1.1);  // the theme strip has scrolled to the current theme
    }

    static engine::Widget* widgetWithTag(engine::Node* node, int tag) {
        auto* widget = dynamic_cast<engine::Widget*>(node);
        if (widget != nullptr && widget->getTag() == tag && widget->isTouchEnabled()) return widget;
        for (engine::Node* child : node->getChildren()) {
            if (engine::Widget* found = widgetWithTag(child, tag)) return found;
        }
        return nullptr;
    }

    engine::Vec2 centreOf(engine::Widget* widget) const {
        engine::Size size = widget->getContentSize();
        return widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    void tapPopup(int tag) {
        ASSERT_NE(popup(), nullptr);
        engine::Widget* widget = widgetWithTag(popup(), tag);
        ASSERT_NE(widget, nullptr) << "tag " << tag;
        engine::Vec2 centre = centreOf(widget);
        host_->tap(centre.x, centre.y);
    }

    // Pages the strip until the theme's button shows, then taps it.
    void chooseTheme(int theme) {
        ASSERT_NE(popup(), nullptr);
        engine::Widget* button = widgetWithTag(popup(), theme + 9);
        ASSERT_NE(button, nullptr);
        int pagerTag =
            theme < game()->getThemeIndex() ? SettingsPopup::kTagPrevious : SettingsPopup::kTagNext;
        for (int page = 0; page < 8 && !button->hitTest(centreOf(button)); ++page) {
            tapPopup(pagerTag);
            host_->advance(0.6);
        }
        ASSERT_TRUE(button->hitTest(centreOf(button))) << "theme " << theme << " never shows";
        engine::Vec2 centre = centreOf(button);
        host_->tap(centre.x, centre.y);
    }

    // Every node of the play screen but the popup, by address.
    std::map<const engine::Node*, Placement> placements() const {
        std::map<const engine::Node*, Placement> all;
        collect(screen(), all);
        return all;
    }
    void collect(const engine::Node* node, std::map<const engine::Node*, Placement>& all) const {
        if (dynamic_cast<const SettingsPopup*>(node) != nullptr) return;
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        all[node] =
            Placement{node->getPositionX(),     node->getPositionY(),
                      node->getRotation(),      node->getScaleX(),
                      node->getScaleY(),        node->getAnchorPoint().x,
                      node->getAnchorPoint().y, node->isVisible(),
                      node->getOpacity(),       sprite != nullptr ? sprite->getFrameName() : ""};
        for (const engine::Node* child : node->getChildren()) collect(child, all);
    }

    // The texture a frame of this name must come from under the theme, or "" for other names.
    static std::string expectedTexture(const std::string& frame, int theme) {
        for (const char* name : assets::kPieceFrames) {
            if (frame == name) return textureOf(themes::pieceAtlasOf(theme));
        }
        for (const char* name : assets::kBoardFrames) {
            if (frame == name) return textureOf(themes::boardAtlasOf(theme));
        }
        return "";
    }

    // The picture is the one the cache now holds under that name, from the theme's atlas.
    void expectFromTheme(const engine::Frame* frame, const std::string& name, int theme,
                         const std::string& what) const {
        std::string texture = expectedTexture(name, theme);
        if (texture.empty()) return;
        ++checkedPictures_;
        ASSERT_NE(frame, nullptr) << what << " " << name;
        EXPECT_EQ(frame, engine::AtlasCache::shared().getFrame(name).get()) << what << " " << name;
        ASSERT_NE(frame->texture, nullptr);
        EXPECT_TRUE(endsWith(frame->texture->getSource(), texture))
            << what << " " << name << " is drawn from " << frame->texture->getSource();
    }

    // Every picture in the running scene, and every piece picture the screen keeps off it.
    void expectEveryPictureFromTheme(int theme) const {
        checkedPictures_ = 0;
        expectTreeFromTheme(host_->getRunningScene(), theme);
        for (const ChessManList* list : {&screen()->getAllPieces(), &screen()->getHistoryIcons()}) {
            for (ChessMan* man : *list) {
                EXPECT_EQ(man->getFrameName(), screen()->getNameByValue(man->getValue()));
                expectFromTheme(man->getFrame(), man->getFrameName(), theme, "piece");
            }
        }
    }
    void expectTreeFromTheme(const engine::Node* node, int theme) const {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
            expectFromTheme(sprite->getFrame(), sprite->getFrameName(), theme, "sprite");
        }
        if (auto* button = dynamic_cast<const engine::Button*>(node)) {
            std::string description = button->describe();
            for (const char* name : assets::kBoardFrames) {
                if (description.find(std::string(" normal=\"") + name + "\"") !=
                    std::string::npos) {
                    expectFromTheme(button->getNormalFrame(), name, theme, "button");
                }
                if (description.find(std::string(" pressed=\"") + name + "\"") !=
                    std::string::npos) {
                    expectFromTheme(button->getPressedFrame(), name, theme, "button");
                }
            }
        }
        for (const engine::Node* child : node->getChildren()) expectTreeFromTheme(child, theme);
    }

    // Changes the theme with the popup open and checks the screen against the new theme.
    void changeThemeAndCheck(int theme) {
        std::map<const engine::Node*, Placement> before = placements();
        chooseTheme(theme);
        EXPECT_EQ(game()->getThemeIndex(), theme);
        EXPECT_TRUE(placements() == before)
            << "a node moved, turned, scaled or changed its picture";
        expectEveryPictureFromTheme(theme);

        chooseTheme(theme);  // the same theme again: its atlases are loaded afresh
        EXPECT_TRUE(placements() == before);
        expectEveryPictureFromTheme(theme);
    }

    mutable int checkedPictures_ = 0;
};

// How many of the resampled pictures come from the atlas texture of this name.
int picturesFrom(const std::string& texture) {
    int n = 0;
    for (const std::string& source : engine::ScaledPictures::shared().sources())
        n += endsWith(source, "/" + texture) ? 1 : 0;
    return n;
}

TEST_F(InGameSettingsTest, OpensOnTheScreenOfEitherModeAndClosesIntoTheGame) {
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        if (mode == 2) {
            openScreen();
        } else {
            openComputerScreen();
        }
        host_->advance(0.1);
        openPopup();
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->getLocalZOrder(), 6);
        // The popup covers the board: a tap on a piece beneath it selects nothing.
        tapSquare("E2");
        EXPECT_EQ(screen()->getSelectedPiece(), nullptr);

        tapPopup(SettingsPopup::kTagBack);
        host_->advanceFrames(1);
        EXPECT_EQ(popup(), nullptr);
        play("E2", "E4");
        EXPECT_EQ(codeAt("E4"), PAWN);
        if (mode == 3) waitForPerson();
        expectSpritesMatchBoard();
    }
}

TEST_F(InGameSettingsTest, StaysShutDuringAMoveAndAfterTheEnd) {
    openScreen();
    tapSquare("E2");
    tapSquare("E4");
    tapButton(screen()->getSettingsButton());
    EXPECT_EQ(popup(), nullptr);
    host_->advance(1.2);

    screen()->noWin(PlayingScene::kReasonStalemate);
    tapButton(screen()->getSettingsButton());
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(InGameSettingsTest, EachDisplayOptionFollowsItsToggleBothWays) {
    openScreen();
    play("E2", "E4");
    tapSquare("E7");  // Team 2 picks up a pawn: two move blocks
    ASSERT_EQ(screen()->getMoveBlocks().size(), 2u);
    openPopup();

    auto blocksVisible = [this] {
        for (ChessMan* block : screen()->getMoveBlocks()) {
            if (!block->isVisible()) return false;
        }
        return true;
    };
    auto blocksHidden = [this] {
        for (ChessMan* block : screen()->getMoveBlocks()) {
            if (block->isVisible()) return false;
        }
        return true;
    };
    // Both squares of each side's last move.
    auto markers = [this] {
        return std::vector<engine::Sprite*>{
            screen()->getTeam1LastMoveMarker(), screen()->getTeam2LastMoveMarker(),
            screen()->getTeam1LastMoveFromMarker(), screen()->getTeam2LastMoveFromMarker()};
    };
    auto markersVisible = [markers] {
        for (engine::Sprite* marker : markers()) {
            if (!marker->isVisible()) return false;
        }
        return true;
    };
    auto markersHidden = [markers] {
        for (engine::Sprite* marker : markers()) {
            if (marker->isVisible()) return false;
        }
        return true;
    };
    engine::Sprite* coordinates = coordinatesOnScreen();
    ASSERT_NE(coordinates, nullptr);

    struct Case {
        int tag;
        std::function<bool()> shown, hidden;
    };
    const Case cases[] = {
        {SettingsPopup::kTagLegalMoves, blocksVisible, blocksHidden},
        {SettingsPopup::kTagLastMove, markersVisible, markersHidden},
        {SettingsPopup::kTagCoordinates, [&] { return coordinates->isVisible(); },
         [&] { return !coordinates->isVisible(); }},
        // Off by default: the history reads in squares, and in standard notation once on.
        {SettingsPopup::kTagStandardNotation,
         [&] {
             return historyLines() == std::vector<std::vector<std::string>>{{"1.", "E2xE4"}};
         },
         [&] {
             return historyLines() == std::vector<std::vector<std::string>>{{"1.", "e4"}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(c.shown());
        tapPopup(c.tag);
        EXPECT_TRUE(c.hidden());
        tapPopup(c.tag);
        EXPECT_TRUE(c.shown());
    }

    // Off again, then the hidden blocks still take the move once the popup is closed.
    tapPopup(SettingsPopup::kTagLegalMoves);
    tapPopup(SettingsPopup::kTagCoordinates);
    tapPopup(SettingsPopup::kTagBack);
    host_->advanceFrames(1);
    EXPECT_TRUE(blocksHidden());
    // The last-move marker's opacity, not its visibility, shows the move in play.
    EXPECT_EQ(screen()->getTeam1LastMoveMarker()->getOpacity(), 255);
    tapSquare("E5");
    host_->advance(1.2);
    EXPECT_EQ(codeAt("E5"), PAWN + TEAM_2_OFFSET);
    tapSquare("D2");
    EXPECT_EQ(screen()->getMoveBlocks().size(), 2u);
    EXPECT_TRUE(blocksHidden());

    // The stored value reaches the next screen.
    openScreen();
    host_->advanceFrames(1);
    ASSERT_NE(coordinatesOnScreen(), nullptr);
    EXPECT_FALSE(coordinatesOnScreen()->isVisible());
}

// Captures on both sides, a promoted queen, the history, a selected piece with its blocks and the
// last-move markers, all on the screen when the theme changes.
TEST_F(InGameSettingsTest, AThemeChangeRepicturesEveryNodeOfATwoPlayerGame) {
    openScreen();
    playAll("A2A4 B7B5 A4B5 A7A6 B5A6 C8B7 A6B7 B8C6 B7A8 C6D4 H2H3 D4E2");
    ASSERT_EQ(codeAt("A8"), QUEEN);
    ASSERT_EQ(pieceOn("A8")->getValue(), QUEEN);
    ASSERT_EQ(rowCodes(screen()->getCapturedTeam2Row()).size(), 4u);
    ASSERT_EQ(rowCodes(screen()->getCapturedTeam1Row()), (std::vector<int>{PAWN}));
    tapSquare("D2");
    ASSERT_NE(screen()->getChoiceBlock(), nullptr);
    ASSERT_EQ(screen()->getMoveBlocks().size(), 2u);
    host_->advance(1.1);  // the history has scrolled to its end

    openPopup();
    ASSERT_EQ(game()->getThemeIndex(), 7);  // pieces 7, board 1
    changeThemeAndCheck(2);                 // pieces 2, board 2
    // In the scene: 27 pieces on the board, 5 captured, 18 history icons (the promoted queen's
    // among them), 3 blocks, 4 last-move markers, 2 check glows, 5 backgrounds, the clock with
    // its 2 icons and its turn mark, 12 button pictures (the four top buttons and the pager's
    // two arrows); then the 32 pieces and 18 icons of the screen's lists once more.
    EXPECT_EQ(checkedPictures_, 27 + 5 + 18 + 3 + 4 + 2 + 5 + 4 + 12 + 32 + 18);
    EXPECT_EQ(pieceOn("A8")->getFrameName(), "item_chess_queen_white.png");

    tapPopup(SettingsPopup::kTagBack);
    host_->advanceFrames(1);
    EXPECT_EQ(popup(), nullptr);
    tapSquare("D4");
    host_->advance(1.2);
    EXPECT_EQ(codeAt("D4"), PAWN);
    expectSpritesMatchBoard();
    expectEveryPictureFromTheme(2);
}

// A restored game against the computer, the person playing Black: captured pictures come from
// the saved records, the computer's pieces stand upright and the clock icons are swapped.
TEST_F(InGameSettingsTest, AThemeChangeRepicturesARestoredComputerGame) {
    storeBool("KEY_GAMEDATA_COLOR", false);
    saveGameOf(3, "E2E4 D7D5 E4D5 D8D5 B1C3 D5A5");
    openComputerScreen();
    waitForPerson();
    ASSERT_EQ(rowCodes(screen()->getCapturedTeam1Row()), (std::vector<int>{PAWN}));
    ASSERT_EQ(rowCodes(screen()->getCapturedTeam2Row()), (std::vector<int>{PAWN + TEAM_2_OFFSET}));
    host_->advance(1.1);

    openPopup();
    changeThemeAndCheck(11);  // pieces 3, board 6
    EXPECT_GT(checkedPictures_, 0);
    for (ChessMan* man : screen()->getTeam2Pieces()) EXPECT_EQ(man->getRotation(), 0);

    tapPopup(SettingsPopup::kTagBack);
    host_->advanceFrames(1);
    EXPECT_EQ(popup(), nullptr);
    play("A2", "A3");
    waitForPerson();
    EXPECT_EQ(game()->getVectorMoveUndo().size(), 8u);
    expectSpritesMatchBoard();
    expectEveryPictureFromTheme(11);
}

// A theme change lets go of the theme before: its atlas textures and what was resampled from them
// go, so that choosing themes one after another takes no more memory each time.
TEST_F(InGameSettingsTest, AThemeChangeFreesThePicturesOfTheThemeBefore) {
    openScreen();
    host_->drawFrame();
    auto texturesOf = [](int theme) {
        return std::vector<std::string>{textureOf(themes::pieceAtlasOf(theme)),
                                        textureOf(themes::boardAtlasOf(theme))};
    };
    for (const std::string& texture : texturesOf(7)) ASSERT_GT(picturesFrom(texture), 0);
    std::weak_ptr<engine::Texture> old = pieceOn("E1")->getFrame()->texture;
    std::vector<std::size_t> bytes;
    for (int theme : {2, 3, 2, 3}) {
        openPopup();
        chooseTheme(theme);
        tapPopup(SettingsPopup::kTagBack);
        host_->advance(0.6);
        host_->drawFrame();
        for (const std::string& texture : texturesOf(theme))
            EXPECT_GT(picturesFrom(texture), 0) << texture;
        bytes.push_back(engine::ScaledPictures::shared().bytes());
    }
    EXPECT_TRUE(old.expired());
    std::vector<std::string> now = texturesOf(3);
    for (int theme : {7, 2})
        for (const std::string& texture : texturesOf(theme))
            if (std::find(now.begin(), now.end(), texture) == now.end()) {
                EXPECT_EQ(picturesFrom(texture), 0) << texture;
            }
    EXPECT_EQ(bytes[2], bytes[0]);
    EXPECT_EQ(bytes[3], bytes[1]);
}

// The popup's captions, toggles, buttons and theme strip stand apart and inside the screen on a
// phone and on two tablets.
class SettingsLayoutTest : public InGameSettingsTest,
                           public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    SettingsLayoutTest() {
        width_ = GetParam().first;
        height_ = GetParam().second;
    }
    // The node's content rectangle on the screen.
    static engine::Rect onScreen(const engine::Node* node) {
        engine::Size size = node->getContentSize();
        engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
        engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                            std::abs(b.y - a.y));
    }
    static void collectControls(const engine::Node* node, std::vector<const engine::Node*>& out) {
        if (dynamic_cast<const engine::Label*>(node) != nullptr ||
            dynamic_cast<const engine::Button*>(node) != nullptr ||
            dynamic_cast<const engine::ScrollView*>(node) != nullptr) {
            out.push_back(node);
            return;  // the theme buttons lie inside their strip
        }
        for (const engine::Node* child : node->getChildren()) collectControls(child, out);
    }
};

TEST_P(SettingsLayoutTest, NothingOverlapsAndEverythingIsOnTheScreen) {
    openScreen();
    openPopup();
    ASSERT_NE(popup(), nullptr);
    std::vector<const engine::Node*> controls;
    collectControls(popup(), controls);
    // Title, back, copy game, six captions and toggles, themes caption, strip, its two buttons.
    ASSERT_EQ(controls.size(), 19u);
    const float height = boardGeometry::visibleHeight();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        engine::Rect a = onScreen(controls[i]);
        EXPECT_GE(a.minX(), 0) << controls[i]->describe();
        EXPECT_LE(a.maxX(), 768) << controls[i]->describe();
        EXPECT_GE(a.minY(), 0) << controls[i]->describe();
        EXPECT_LE(a.maxY(), height) << controls[i]->describe();
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            engine::Rect b = onScreen(controls[j]);
            EXPECT_FALSE(a.intersects(b))
                << controls[i]->describe() << " at " << a.minY() << ".." << a.maxY()
                << "\n overlaps \n"
                << controls[j]->describe() << " at " << b.minY() << ".." << b.maxY();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsLayoutTest,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1536, 2048),
                                           std::make_pair(768, 1024)));

}  // namespace
}  // namespace playtest
