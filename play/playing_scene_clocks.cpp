// The two player clocks: a king picture and the time left beside it, and the one-second tick of
// the side to move. A game without a time limit shows "--" and never ticks.
#include <cstdint>

#include "assets/resources.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "play/playing_scene.h"
#include "services/k_frameworks.h"
#include "state/game_data.h"

namespace {

constexpr float kTickSeconds = 1.0f;
constexpr int64_t kTickMs = 1000;
constexpr float kIconScale = 0.4f;
constexpr float kLabelScale = 0.6f;
const char* const kFont = assets::kFont;
const char* const kNoLimitText = "--";
// The side not to move stands back behind the side to move.
constexpr int kBright = 255;
constexpr int kDimmedIcon = 110;
constexpr int kDimmedLabel = 100;
constexpr int kTeam1Won = 0;
constexpr int kTeam2Won = 20;

}  // namespace

void PlayingScene::drawTime(engine::Sprite* clockBackground) {
    engine::Size size = clockBackground->getContentSize();
    bool team1White = gameData_->getHumanColor();
    const char* whiteKing = assets::pieceFrame(KING, true);
    const char* blackKing = assets::pieceFrame(KING, false);

    // Behind the kings: the mark of the side to move.
    turnMarker_ = engine::Sprite::createWithFrameName(assets::frames::kTurnMarker);
    clockBackground->addChild(turnMarker_);

    team1ClockIcon_ = engine::Sprite::createWithFrameName(team1White ? whiteKing : blackKing);
    team1ClockIcon_->setPosition(0.2f * size.width, 0.75f * size.height);
    team1ClockIcon_->setScale(kIconScale);
    clockBackground->addChild(team1ClockIcon_);

    team2ClockIcon_ = engine::Sprite::createWithFrameName(team1White ? blackKing : whiteKing);
    team2ClockIcon_->setPosition(0.2f * size.width, 0.25f * size.height);
    team2ClockIcon_->setScale(kIconScale);
    clockBackground->addChild(team2ClockIcon_);

    bool noLimit = gameData_->getTimePlayer1() < 1;
    std::string team1Text =
        noLimit ? kNoLimitText : kFrameworks::intToTime(gameData_->getTimePlayer1());
    std::string team2Text =
        noLimit ? kNoLimitText : kFrameworks::intToTime(gameData_->getTimePlayer2());

    team1ClockLabel_ = engine::Label::createWithBMFont(kFont, team1Text);
    team1ClockLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    team1ClockLabel_->setPosition(0.4f * size.width, 0.95f * size.height);
    team1ClockLabel_->setScale(kLabelScale);
    clockBackground->addChild(team1ClockLabel_);

    team2ClockLabel_ = engine::Label::createWithBMFont(kFont, team2Text);
    team2ClockLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    team2ClockLabel_->setPosition(0.4f * size.width, 0.45f * size.height);
    team2ClockLabel_->setScale(kLabelScale);
    clockBackground->addChild(team2ClockLabel_);
    markTurn();
}

void PlayingScene::markTurn() {
    if (turnMarker_ == nullptr) return;
    bool team2 = gameData_->getTurn();
    engine::Sprite* king = team2 ? team2ClockIcon_ : team1ClockIcon_;
    turnMarker_->setPosition(king->getPosition());
    turnMarker_->setVisible(gameRunning_);
    bool team1Bright = !gameRunning_ || !team2, team2Bright = !gameRunning_ || team2;
    team1ClockIcon_->setOpacity(team1Bright ? kBright : kDimmedIcon);
    team1ClockLabel_->setOpacity(team1Bright ? kBright : kDimmedLabel);
    team2ClockIcon_->setOpacity(team2Bright ? kBright : kDimmedIcon);
    team2ClockLabel_->setOpacity(team2Bright ? kBright : kDimmedLabel);
}

void PlayingScene::settingsUpdate() {
    // A clock of 0 has no limit, as drawTime shows it.
    if (gameData_->getTimePlayer1() > 0) schedule(this, &PlayingScene::updateTime, kTickSeconds);
}

void PlayingScene::updateTime(float /*elapsed*/) {
    bool team1White = gameData_->getHumanColor();
    const Board* board = gameData_->getChessBroad();
    const bool team2 = gameData_->getTurn();
    const bool flagFell = gameData_->clock().elapseFor(team2, kTickMs);
    if (!team2) {
        updateTimeLabel(team1ClockLabel_, gameData_->getTimePlayer1());
        if (!flagFell) return;
        // A side that cannot mate does not win on time.
        if (!hasMatingMaterial(board, TEAM_2)) {
            noWin(kReasonInsufficient);
        } else {
            GameOver(team1White ? "Time over. Black wins" : "Time over. White wins", kTeam2Won);
        }
    } else {
        updateTimeLabel(team2ClockLabel_, gameData_->getTimePlayer2());
        if (!flagFell) return;
        if (!hasMatingMaterial(board, TEAM_1)) {
            noWin(kReasonInsufficient);
        } else {
            GameOver(team1White ? "Time over. White wins" : "Time over. Black wins", kTeam1Won);
        }
    }
}

void PlayingScene::updateTimeLabel(engine::Label* label, const int& seconds) {
    label->setText(kFrameworks::intToTime(seconds));
}
