// What the engine's review shows beside the board: the evaluation graph of the game (tap it to
// step there), a line of text (progress, accuracy, the better move) and a row of text buttons,
// on the picture of the pages under the board so that it follows the theme.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "rules/review/move_classes.h"

namespace engine {
class Label;
}

class ReviewPanel : public engine::Widget {
  public:
    static constexpr float kWidth = 650;
    static constexpr float kHeight = 150;
    static constexpr const char* kName = "REVIEW_PANEL";
    static constexpr const char* kGraphName = "REVIEW_GRAPH";
    static constexpr const char* kMessageName = "REVIEW_MESSAGE";

    static ReviewPanel* create();
    bool init() override;

    // White's expected score at each position of the game (0 to 1), negative where it is not
    // known yet, and each move's class; the graph has one column per position.
    void showGraph(const std::vector<double>& whiteChances, const std::vector<MoveClass>& classes);
    // The position shown on the board, marked on the graph.
    void markPosition(int ply);
    void setMessage(const std::string& text);
    const std::string& message() const { return message_; }
    // The buttons, left to right: each text and the tag its tap hands to onButton.
    struct PanelButton {
        std::string text;
        int tag;
    };
    void setButtons(const std::vector<PanelButton>& buttons);
    std::function<void(int tag)> onButton;
    // A tap on the graph: the position under the finger.
    std::function<void(int ply)> onGraphTap;

    int positionCount() const { return positionCount_; }
    // Where the column of a position stands, in world coordinates (tests tap it).
    engine::Vec2 columnCentre(int ply) const;

  private:
    engine::Node* graph_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
    engine::Node* buttonRow_ = nullptr;
    std::string message_;
    int positionCount_ = 0;
};
