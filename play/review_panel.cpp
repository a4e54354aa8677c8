/*
 * Draws a panel with a bar graph of White's chances per position, a line of text and a row of
 * buttons. init() builds the fixed parts once; showGraph, setMessage and setButtons then replace
 * the content inside them. Graph drawing, taps, the marker and columnCentre all divide the same
 * width by positionCount_, which showGraph sets, so a ply means the same column in each of them.
 * Taps leave through the onGraphTap and onButton callbacks, and the panel itself does not move the
 * marker.
 */
#include "play/review_panel.h"

#include <algorithm>

#include "assets/resources.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"

namespace {

// Heights count from the panel's bottom: buttons fill 6 to 40, the message is centred on 50 and
// the graph spans 62 to 140. Changing one of them means checking its neighbours.
constexpr float kInset = 16;
constexpr float kGraphBottom = 62;
constexpr float kGraphHeight = 78;
constexpr float kGraphWidth = ReviewPanel::kWidth - 2 * kInset;
constexpr float kMessageY = 50;
constexpr float kMessageScale = 0.42f;
constexpr float kButtonHeight = 34;
constexpr float kButtonY = 6;
constexpr float kButtonGap = 10;
constexpr float kButtonPadding = 14;
constexpr float kButtonTextScale = 0.4f;
constexpr float kMarkerWidth = 3;
constexpr float kClassDot = 8;

const engine::Color kBlackSide(58, 52, 48);
const engine::Color kWhiteSide(238, 232, 220);
const engine::Color kUnknown(150, 150, 150, 120);
const engine::Color kMidline(128, 128, 128);
const engine::Color kMarker(255, 196, 0);
const engine::Color kButtonFace(58, 52, 48, 210);
const engine::Color kInaccuracy(240, 200, 40);
const engine::Color kMistake(240, 130, 30);
const engine::Color kBlunder(220, 40, 40);

// Every class without its own case gets the blunder colour, None included, so callers must filter
// None out first, as showGraph does.
engine::Color colourOf(MoveClass moveClass) {
    switch (moveClass) {
        case MoveClass::Inaccuracy:
            return kInaccuracy;
        case MoveClass::Mistake:
            return kMistake;
        default:
            return kBlunder;
    }
}

engine::ColorLayer* box(engine::Color colour, float x, float y, float width, float height) {
    engine::ColorLayer* layer = engine::ColorLayer::create(colour, width, height);
    layer->setPosition(x, y);
    return layer;
}

// The graph's touch area: the column under a tap.
class GraphArea : public engine::Widget {
  public:
    std::function<void(float x)> onTap;

  protected:
    void touchEnded(engine::Touch* touch) override {
        engine::Widget::touchEnded(touch);
        // A touch that slid off the graph before lifting is ignored. The x handed on is measured
        // from the graph's own left edge, not the screen's.
        if (onTap && hitTest(touch->getLocation()))
            onTap(convertToNodeSpace(touch->getLocation()).x);
    }
};

// A text on a plate, tappable, named by its text for the keyboard and the screen reader.
engine::Widget* textButton(const std::string& text, const std::string& font) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    label->setScale(kButtonTextScale);
    // The label's content size is unscaled, so the scale is applied by hand: a text 100 wide gives
    // 100 * 0.4 + 2 * 14 = 68.
    float width = label->getContentSize().width * kButtonTextScale + 2 * kButtonPadding;
    engine::Widget* button = engine::Widget::create();
    button->setContentSize(engine::Size(width, kButtonHeight));
    button->setTouchEnabled(true);
    button->accessible().name = text;
    button->addChild(box(kButtonFace, 0, 0, width, kButtonHeight), -1);
    label->setPosition(width / 2, kButtonHeight / 2);
    button->addChild(label);
    return button;
}

}  // namespace

ReviewPanel* ReviewPanel::create() { return engine::createNode<ReviewPanel>(); }

bool ReviewPanel::init() {
    if (!engine::Widget::init()) return false;
    setName(kName);
    setContentSize(engine::Size(kWidth, kHeight));
    // Touches on the panel go no further (the board's tap under review ends it).
    setTouchEnabled(true);
    engine::Sprite* background = engine::Sprite::createWithFrameName(assets::frames::kCapturesPage);
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background, -2);

    auto* area = engine::createNode<GraphArea>();
    area->setName(kGraphName);
    area->setContentSize(engine::Size(kGraphWidth, kGraphHeight));
    area->setPosition(kInset, kGraphBottom);
    area->setTouchEnabled(true);
    area->onTap = [this](float x) {
        // Both are tested at the time of the tap, so the callback may be set after creation and an
        // empty graph ignores taps.
        if (positionCount_ == 0 || !onGraphTap) return;
        int ply = static_cast<int>(x / kGraphWidth * static_cast<float>(positionCount_));
        // A tap on the right edge computes one past the end: with 40 positions, x equal to the
        // full width gives 40, which becomes 39.
        onGraphTap(std::max(0, std::min(ply, positionCount_ - 1)));
    };
    addChild(area);
    graph_ = area;

    messageLabel_ = engine::Label::createWithBMFont(assets::kFont, "");
    messageLabel_->setName(kMessageName);
    messageLabel_->setScale(kMessageScale);
    messageLabel_->setPosition(kWidth / 2, kMessageY);
    addChild(messageLabel_);

    buttonRow_ = engine::Node::create();
    addChild(buttonRow_);
    return true;
}

// Takes one chance per position, from 0 to 1 or negative when unknown, and one class per move. An
// empty list of chances leaves the graph blank.
void ReviewPanel::showGraph(const std::vector<double>& whiteChances,
                            const std::vector<MoveClass>& classes) {
    graph_->removeAllChildren(true);
    // The marker was a child of the graph and has just been removed with the rest; markPosition
    // must be called again to show it.
    marker_ = nullptr;
    positionCount_ = static_cast<int>(whiteChances.size());
    if (positionCount_ == 0) return;
    float column = kGraphWidth / static_cast<float>(positionCount_);
    float middle = kGraphHeight / 2;
    // Black's half below the line, White's above: each column fills from the bottom to White's
    // chances, so the light area is White's share.
    graph_->addChild(box(kBlackSide, 0, 0, kGraphWidth, kGraphHeight), -1);
    for (int i = 0; i < positionCount_; ++i) {
        double chance = whiteChances[static_cast<std::size_t>(i)];
        float x = column * static_cast<float>(i);
        if (chance < 0) {
            graph_->addChild(box(kUnknown, x, 0, column, kGraphHeight));
            continue;
        }
        // A chance of 0.75 gives a column 58.5 high out of 78. At 0 no box is added and the dark
        // plate shows through.
        float height = static_cast<float>(std::min(1.0, chance)) * kGraphHeight;
        if (height > 0) graph_->addChild(box(kWhiteSide, x, 0, column, height));
    }
    graph_->addChild(box(kMidline, 0, middle - 0.5f, kGraphWidth, 1));
    // A move's class as a dot at the top of the column of the position it led to.
    for (std::size_t move = 0; move < classes.size(); ++move) {
        if (classes[move] == MoveClass::None) continue;
        // Move 0 leads to position 1, whose centre lies 1.5 columns from the left; half the dot's
        // width is taken off to get its left edge.
        float x = column * (static_cast<float>(move) + 1.5f) - kClassDot / 2;
        // With columns narrower than 8 the last dot would stick out past the graph's right edge.
        x = std::min(x, kGraphWidth - kClassDot);
        graph_->addChild(
            box(colourOf(classes[move]), x, kGraphHeight - kClassDot, kClassDot, kClassDot), 1);
    }
}

// Moves the marker by replacing it. A ply out of range, such as -1, just removes it.
void ReviewPanel::markPosition(int ply) {
    if (marker_ != nullptr) marker_->removeFromParent(true);
    marker_ = nullptr;
    if (positionCount_ == 0 || ply < 0 || ply >= positionCount_) return;
    float column = kGraphWidth / static_cast<float>(positionCount_);
    float x = column * (static_cast<float>(ply) + 0.5f) - kMarkerWidth / 2;
    // In columns narrower than the marker the first position would give a negative x.
    marker_ = box(kMarker, std::max(0.0f, x), 0, kMarkerWidth, kGraphHeight);
    graph_->addChild(marker_, 2);
}

void ReviewPanel::setMessage(const std::string& text) {
    message_ = text;
    messageLabel_->setText(text);
}

void ReviewPanel::setButtons(const std::vector<PanelButton>& buttons) {
    buttonRow_->removeAllChildren(true);
    std::vector<engine::Widget*> made;
    float total = 0;
    for (const PanelButton& choice : buttons) {
        engine::Widget* button = textButton(choice.text, assets::kFont);
        button->setTag(choice.tag);
        // The handler keeps its own copy of the tag, since choice refers into the caller's list,
        // which may be gone by the time of a tap.
        int tag = choice.tag;
        button->addTouchEventListener([this, tag](engine::Node*, engine::WidgetEvent type) {
            if (type == engine::WidgetEvent::Ended && onButton) onButton(tag);
        });
        total += button->getContentSize().width;
        made.push_back(button);
    }
    // The old row is already cleared, so an empty list means no buttons. Going on would also wrap
    // the unsigned size() - 1 below.
    if (made.empty()) return;
    total += kButtonGap * static_cast<float>(made.size() - 1);
    // Centres the row: widths of 100 and 120 with one gap total 230, and half of what remains of
    // the panel goes on the left.
    float x = (kWidth - total) / 2;
    for (engine::Widget* button : made) {
        button->setPosition(x, kButtonY);
        x += button->getContentSize().width + kButtonGap;
        buttonRow_->addChild(button);
    }
}

// Gives world coordinates at half the graph's height. Before any graph is shown the whole width
// counts as one column, which avoids a division by zero; ply is not clamped.
engine::Vec2 ReviewPanel::columnCentre(int ply) const {
    float column = kGraphWidth / static_cast<float>(std::max(positionCount_, 1));
    return graph_->convertToWorldSpace(
        engine::Vec2(column * (static_cast<float>(ply) + 0.5f), kGraphHeight / 2));
}
