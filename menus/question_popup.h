// A question put to a player over the screen: one or two lines and one or two answers. It is
// answered by a button (Escape is the last one); a tap beside the dialog does nothing. Turned
// half round, it faces the player across the device.
#pragma once

#include <functional>
#include <string>

#include "assets/resources.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class QuestionPopup : public engine::Layer {
  public:
    static constexpr int kTagFirstAnswer = 40;
    static constexpr int kTagSecondAnswer = 41;
    static constexpr const char* kDialogName = "QUESTION_DIALOG";

    struct Question {
        std::string firstLine;
        std::string secondLine;  // empty for a question of one line
        assets::ButtonFrames first;
        assets::ButtonFrames second{nullptr, nullptr};  // none: one answer
        bool turned = false;
    };
    // answer(true) for the first button, answer(false) for the second (or Escape); the popup
    // closes before it runs.
    static QuestionPopup* createPopup(const Question& question, std::function<void(bool)> answer);

    bool init() override;
    const Question& question() const { return question_; }
    // Runs an answer as its button would.
    void answer(bool first);

  private:
    void drawAll();
    Question question_;
    std::function<void(bool)> answer_;
    bool answered_ = false;
};
