// The play screen of one person against the computer: the person plays Team 1, the computer
// answers as Team 2, its pieces stand upright, undo takes back a move of each side, and every
// game opened here is counted in the statistics of its level.
#pragma once

#include <memory>

#include "play/computer_thinking.h"
#include "play/playing_scene.h"

struct ComputerChoice;

class AIPlayingScene : public PlayingScene {
  public:
    // A new screen holding one AIPlayingScene layer.
    static engine::Scene* createScene();
    static AIPlayingScene* create();

    bool init() override;
    void configImage() override;
    void delayTurn() override;
    void onUndoCallback(int count) override;
    bool team2SitsAcross() const override { return false; }
    bool computerPlays(bool team2) const override { return team2; }
    // A win or a loss of the person's, and the win counted for the level.
    void soundTheResult(int winner) override;

    void HumanTurn();
    void AITurn();

    // True while the computer of a deep level thinks beside the frame loop.
    bool isThinking() const { return thinking_ != nullptr; }

  private:
    // Levels 4 and 5: the search runs beside the frame loop; thinkStep looks at it every frame
    // and plays the move once it is chosen.
    void startThinking();
    void thinkStep(float elapsed);
    // The rest of AITurn once the move is known (found false: the computer has no move).
    void playComputerMove(const ComputerChoice& choice);
    // Plays the choice on the game model and shows what it did.
    void showComputerMove(const ComputerChoice& choice);

    std::unique_ptr<ComputerThinking> thinking_;
    // How long the search has run; past a moment the clock panel says so.
    float thoughtSeconds_ = 0;
};
