// Asks whether to continue the stored game of the chosen mode: continue opens the play screen
// (which restores it), new game discards it and opens the setup screen, a tap elsewhere (or
// Escape) closes.
#pragma once

#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

class ContinuePopup : public engine::Layer {
  public:
    // Tags of the buttons and sliders, which the one handler dispatches on.
    static constexpr int kTagOutside = 5;
    static constexpr int kTagContinue = 26;
    static constexpr int kTagNewGame = 27;

    static ContinuePopup* createPopup();

    bool init() override;

    void drawAll();
    void drawBG();
    void drawTitle();
    void drawButtons();

    void buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type);
    void yesCallback();
    void noCallback();

  private:
    // The title lines and the two buttons are its children, in its own coordinates.
    engine::Sprite* dialog_ = nullptr;
};
