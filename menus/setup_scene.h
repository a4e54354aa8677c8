// The game setup screen: colour, time limit and (against the computer) difficulty, each a
// slider that snaps to a few positions when released. Every snap stores the slider position
// and the game value that the next game reads; start opens the play screen, back the menu.
#pragma once

#include <initializer_list>

#include "engine/label.h"
#include "engine/scene.h"
#include "engine/widgets.h"

class SetupScene : public engine::Layer {
  public:
    // Tags of the buttons and sliders, which the one handler dispatches on.
    static constexpr int kTagColorSlider = 0;
    static constexpr int kTagDifficultySlider = 1;
    static constexpr int kTagTimeSlider = 2;
    static constexpr int kTagIncrementSlider = 3;
    // The time control as chosen, "5 + 2" (the time limit alone without an increment).
    static constexpr const char* kTimeControlName = "TIME_CONTROL";
    static constexpr int kTagStart = 4;
    static constexpr int kTagBack = 5;

    static engine::Scene* createScene();
    static SetupScene* create();

    bool init() override;

    void drawAll();
    void drawBG();
    void drawPlayerColor();
    void drawTimeLimit();
    // The seconds added after each move, and the time control it makes with the limit.
    void drawIncrement();
    void drawDifficulty();
    void drawButton();

    void sliderTouchEventListener(engine::Node* sender, engine::WidgetEvent type);
    void playerColorCallback(engine::Slider* slider);
    void difficutyCallback(engine::Slider* slider);
    void timeLimitCallback(engine::Slider* slider);
    void incrementCallback(engine::Slider* slider);
    void buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type);

  protected:
    ~SetupScene() override;

  private:
    engine::Slider* makeSlider(const char* bar, float y, int tag);
    // Labels spread evenly under a slider, the first under its left end, the last under its right.
    void drawMarks(std::initializer_list<const char*> marks, float sliderWidth, float y);
    // Sets the slider to its stored position (0 when none), then snaps and stores once.
    void restoreSlider(engine::Slider* slider);
    void returnToStoredPosition(engine::Slider* slider);
    // The callback of the slider's choice, by its tag.
    void snapAndStore(engine::Slider* slider);

    // Shows the stored limit and increment as "5 + 2".
    void showTimeControl();

    float verticalScale_ = 1;
    engine::Label* timeControl_ = nullptr;
};
