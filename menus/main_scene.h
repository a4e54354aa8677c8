// The main menu: background, title, one player, two players, more games, and the bottom row
// with leaderboard, share and settings. Chooses the game mode, then continue popup or setup.
#pragma once

#include "engine/scene.h"
#include "engine/widgets.h"

class MainScene : public engine::Layer {
  public:
    // Tags of the buttons and sliders, which the one handler dispatches on.
    static constexpr int kTagSettings = 3;
    static constexpr int kTagOnePlayer = 23;
    static constexpr int kTagTwoPlayers = 24;
    static constexpr int kTagMoreGames = 25;
    static constexpr int kTagShare = 29;
    static constexpr int kTagLeaderboard = 30;

    // A new screen holding one MainScene layer.
    static engine::Scene* createScene();
    static MainScene* create();

    bool init() override;

    void drawAll();
    void drawBG();
    void drawButtons();

    void buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type);
    void onePlayerCallback();
    void twoPlayerCallback();
    void moreGameCallback();
    void facebookCallback();
    void gamecenterCallback();
    void settingsCallback();

  protected:
    ~MainScene() override;

  private:
    // Continue popup when a game of the chosen mode is stored, else the setup screen.
    void continueCheck();

    float verticalScale_ = 1;
};
