// What must hold after every event of the monkey test, whatever was tapped.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {
class HeadlessHost;
class Scene;
}  // namespace engine
class PlayingScene;

// The screen and popups on a scene, by class, as "MainScene+SettingsPopup".
std::string screenNamesOf(engine::Scene* scene);

class GameInvariants {
  public:
    explicit GameInvariants(engine::HeadlessHost& host) : host_(host) {}

    // Checks the running screen; returns the faults found (empty when all holds).
    std::vector<std::string> check();
    // Screens and popups seen so far, by class.
    const std::set<std::string>& screensSeen() const { return seen_; }
    int gamesEnded() const { return static_cast<int>(endedScreens_.size()); }
    int idleChecks() const { return idleChecks_; }
    int movesSeen() const { return maxMoves_; }
    int themeChanges() const { return themeChanges_; }

  private:
    void noteScreens(engine::Scene* scene);
    void checkThemeAtlases(std::vector<std::string>& faults) const;
    void checkBoardFollowsTheMoves(std::vector<std::string>& faults) const;
    void checkSpritesMatchBoard(PlayingScene* screen, std::vector<std::string>& faults);
    void checkClocksStopAtTheEnd(PlayingScene* screen, std::vector<std::string>& faults);

    engine::HeadlessHost& host_;
    std::set<std::string> seen_;
    std::set<const void*> endedScreens_;
    // The clocks when the game on this screen ended.
    const engine::Scene* endedScene_ = nullptr;
    int endedTime1_ = 0, endedTime2_ = 0;
    std::string endedLabel1_, endedLabel2_;
    int idleChecks_ = 0;
    int maxMoves_ = 0;
    int lastTheme_ = 0;
    int themeChanges_ = 0;
};
