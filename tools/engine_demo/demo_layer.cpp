/*
 * Shows one theme's pictures and swaps themes without rebuilding the scene. init loads the theme's
 * two atlases before the draw methods look up their frames by name, and those methods keep
 * pointers to the nodes that a theme change must touch. A page button ends in changeTheme, which
 * exchanges the atlases and has the same sprites look up the same frame names again. A touch on a
 * piece makes it hop and leaves the theme alone.
 */
#include "demo_layer.h"

#include <cstdio>
#include <string>

#include "engine/actions.h"
#include "engine/atlas_cache.h"
#include "engine/runtime.h"
#include "engine/sound_player.h"

using namespace engine;

namespace {

// Piece atlas and board atlas of themes 1 to 11.
const int kThemeAtlases[11][2] = {{1, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
                                  {7, 1}, {4, 7}, {6, 5}, {5, 5}, {3, 6}};
const char* kKinds[6] = {"item_chess_pawns",   "item_chess_rooks", "item_chess_knights",
                         "item_chess_bishops", "item_chess_queen", "item_chess_king"};
// The back rank from the left: rook, knight, bishop, queen, king, bishop, knight, rook.
const int kBackRank[8] = {1, 2, 3, 4, 5, 3, 2, 1};

std::string pieceFrame(int kind, bool white) {
    return std::string(kKinds[kind]) + (white ? "_white.png" : "_black.png");
}

std::string atlasName(const char* format, int number) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), format, number);
    return buf;
}

// The board is centred at x 384 and 0.55 of the height, with squares 90 units wide; 3.5 is the
// middle of indices 0 to 7. Column 0 gives 384 - 315 = 69 and column 7 gives 699.
Vec2 squareCentre(int row, int column, float height) {
    return Vec2(384 + (static_cast<float>(column) - 3.5f) * 90,
                0.55f * height + (static_cast<float>(row) - 3.5f) * 90);
}

}  // namespace

Scene* DemoLayer::createScene(int theme) {
    Scene* scene = Scene::create();
    // If no layer comes back, the scene is still returned, only empty.
    if (DemoLayer* layer = createNode<DemoLayer>(theme)) {
        layer->setName("DEMO");
        scene->addChild(layer);
    }
    return scene;
}

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    height_ = runtime().getVisibleSize().height;
    AtlasCache::shared().addAtlas("Menu.plist");
    loadTheme(theme_);
    addChild(ColorLayer::create(Color(40, 44, 52)), -1);
    drawBoard();
    drawPieces();
    drawCaption();
    drawButtons();
    drawStrip();
    return true;
}

// The theme must lie in 1 to 11, as it indexes the table without a check; the button handler keeps
// to this by wrapping. Theme 4, for example, loads Chess_Theme_3.plist and Table_Theme_2.plist.
void DemoLayer::loadTheme(int theme) {
    AtlasCache::shared().addAtlas(atlasName("Chess_Theme_%i.plist", kThemeAtlases[theme - 1][0]));
    AtlasCache::shared().addAtlas(atlasName("Table_Theme_%i.plist", kThemeAtlases[theme - 1][1]));
}

void DemoLayer::unloadTheme(int theme) {
    AtlasCache::shared().removeAtlas(
        atlasName("Chess_Theme_%i.plist", kThemeAtlases[theme - 1][0]));
    AtlasCache::shared().removeAtlas(
        atlasName("Table_Theme_%i.plist", kThemeAtlases[theme - 1][1]));
}

void DemoLayer::drawBoard() {
    board_ = Sprite::createWithFrameName("chess_table.png");
    board_->setPosition(384, 0.55f * height_);
    board_->setName("board");
    addChild(board_, 1);
}

void DemoLayer::drawPieces() {
    for (int column = 0; column < 8; ++column) {
        for (int row : {0, 1, 6, 7}) {
            // Rows 1 and 6 hold the pawns, kind 0; rows 0 and 7 take their kind from the back rank
            // table.
            int kind = row == 1 || row == 6 ? 0 : kBackRank[column];
            bool white = row < 2;
            Sprite* piece = Sprite::createWithFrameName(pieceFrame(kind, white));
            piece->setPosition(squareCentre(row, column, height_));
            piece->setTag(row * 8 + column);
            // The name doubles as the frame name, which changeTheme reads back to find the piece's
            // picture in the new atlases.
            piece->setName(pieceFrame(kind, white));
            if (!white) piece->setRotation(-180);  // the far side faces its player across the table
            addChild(piece, 4);
            pieces_.push_back(piece);
        }
    }
    TouchListener l;
    l.onBegan = [](Touch*, TouchEvent*) { return true; };
    // The piece is chosen by where the touch ends, not where it began, and the search stops at the
    // first box that contains the point.
    l.onEnded = [this](Touch* t, TouchEvent*) {
        for (Sprite* p : pieces_)
            if (p->getBoundingBox().containsPoint(t->getLocation())) return pieceTouched(p);
    };
    setTouchListener(l);
}

void DemoLayer::pieceTouched(Sprite* piece) {
    SoundPlayer::shared().playEffect("touch.wav");
    // Tag 7 marks a running hop. A second touch meanwhile plays the sound but starts no other hop,
    // so two never add up on one piece.
    if (piece->getActionByTag(7)) return;
    // The displacement is zero, so the piece lands on its own square. The far side was drawn
    // rotated by -180 and gets a negative height, so it hops the opposite way.
    Action* hop = act::jumpBy(0.6f, Vec2(0, 0), piece->getRotation() == 0 ? 30 : -30, 2);
    hop->setTag(7);
    piece->runAction(hop);
}

void DemoLayer::drawCaption() {
    caption_ = Label::createWithBMFont("font-export.fnt", "Theme " + std::to_string(theme_));
    caption_->setPosition(384, 0.93f * height_);
    caption_->setName("caption");
    addChild(caption_, 5);
}

void DemoLayer::drawButtons() {
    const char* names[2][2] = {{"previous_button_normal.png", "previous_button_pressed.png"},
                               {"next_button_normal.png", "next_button_pressed.png"}};
    for (int i = 0; i < 2; ++i) {
        Button* b = Button::create(names[i][0], names[i][1]);
        // Each button is anchored at its outer edge, which leaves 25 units on both sides of the
        // 768 wide canvas (768 - 743 = 25).
        b->setAnchorPoint(Vec2(i == 0 ? 0.0f : 1.0f, 0.5f));
        b->setPosition(i == 0 ? 25 : 743, 0.93f * height_);
        b->setTag(21 + i);
        b->addTouchEventListener(
            [this](Node* sender, WidgetEvent e) { buttonTouchEventListener(sender, e); });
        addChild(b, 5);
        buttons_.push_back(b);
    }
}

void DemoLayer::drawStrip() {
    strip_ = ListView::create();
    strip_->setDirection(ScrollDirection::Horizontal);
    strip_->setContentSize(Size(650, 100));
    strip_->setPosition(59, 0.03f * height_);
    strip_->setBackgroundColor(Color(230, 230, 230));
    strip_->setName("strip");
    addChild(strip_, 4);
    for (int kind = 0; kind < 6; ++kind) {
        for (bool white : {true, false}) {
            Sprite* picture = Sprite::createWithFrameName(pieceFrame(kind, white));
            picture->setScale(0.9f);
            picture->setAnchorPoint(Vec2(0, 0));
            Widget* item = Widget::create();
            Size s = picture->getContentSize();
            // The item is as wide as the scaled picture plus 5 units on each side. A picture of
            // 100 by 80 gives an item 100 wide, with the picture at y (100 - 72) / 2 = 14.
            item->setContentSize(Size(s.width * 0.9f + 10, 100));
            picture->setPosition(5, (100 - s.height * 0.9f) / 2);
            item->addChild(picture);
            strip_->pushBackItem(item);
            stripPieces_.push_back(picture);
        }
    }
}

void DemoLayer::buttonTouchEventListener(Node* sender, WidgetEvent event) {
    if (event != WidgetEvent::Ended) return;
    SoundPlayer::shared().playEffect("button.mp3");
    // Tag 21 is the previous button. Both directions wrap, from 1 back to 11 and from 11 on to 1.
    int next =
        sender->getTag() == 21 ? (theme_ == 1 ? 11 : theme_ - 1) : (theme_ == 11 ? 1 : theme_ + 1);
    changeTheme(next);
}

void DemoLayer::changeTheme(int theme) {
    // The old theme goes first because themes can share an atlas: 3 and 4 both use
    // Chess_Theme_3.plist, and removing it after the load could take the new theme's frames away.
    unloadTheme(theme_);
    loadTheme(theme);
    theme_ = theme;
    // Every picture is looked up again by its name in the new atlases.
    board_->initWithFrameName("chess_table.png");
    for (Sprite* p : pieces_) p->initWithFrameName(p->getName());
    for (Sprite* p : stripPieces_) p->initWithFrameName(p->getFrameName());
    caption_->setText("Theme " + std::to_string(theme_));
    // Themes 1 to 11 map to 0 to 100 percent in steps of 10, so theme 6 scrolls the strip to its
    // middle.
    strip_->scrollToPercentHorizontal(static_cast<float>(theme - 1) * 10, 0.5f, true);
}
