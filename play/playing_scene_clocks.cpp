// The two player clocks: in each row a king picture, the side's name and the time left, and the
// one-second tick of the side to move; under the panel the time control. A game without a time
// limit shows the names alone and never ticks.
#include <cstdint>

#include "assets/resources.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "play/playing_scene.h"
#include "services/k_frameworks.h"
#include "state/difficulty_names.h"
#include "state/game_data.h"
#include "state/time_control_text.h"

namespace {

constexpr float kTickSeconds = 1.0f;
constexpr int64_t kTickMs = 1000;
constexpr float kIconScale = 0.4f;
// The panel's art parts its rows with a line at 0.655 h and leaves a gap in its top edge for
// Team 1's first line. A timed row: the name small above the time; an untimed one: the name
// alone, larger, in the middle of its row.
constexpr float kTeam1NameY = 0.955f, kTeam1TimeY = 0.77f, kTeam1AloneY = 0.82f;
constexpr float kTeam2NameY = 0.54f, kTeam2TimeY = 0.31f, kTeam2AloneY = 0.33f;
constexpr float kNameScale = 0.34f;
constexpr float kTimeScale = 0.5f;
constexpr float kNameAloneScale = 0.46f;
// The time control stands left of the panel, in the gap after the settings button.
constexpr float kTimeControlScale = 0.4f;
constexpr float kTimeControlGap = 44;
const char* const kFont = assets::kFont;
// The side not to move stands back behind the side to move.
constexpr int kBright = 255;
constexpr int kDimmedIcon = 110;
constexpr int kDimmedLabel = 100;
// Result codes handed to GameOver when a clock runs out, one for each winning team.
constexpr int kTeam1Won = 0;
constexpr int kTeam2Won = 20;

engine::Label* rowLabel(const std::string& text, float x, float y, float scale) {
    engine::Label* label = engine::Label::createWithBMFont(kFont, text);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(x, y);
    label->setScale(scale);
    return label;
}

}  // namespace

std::string PlayingScene::sideName(bool team2) const {
    if (computerPlays(team2)) {
        int level = gameData_->getLevel();
        if (level < 1 || level > difficultyNames::kLevels) level = 1;
        return difficultyNames::kNames[level - 1];
    }
    if (computerPlays(!team2)) return kYouName;
    return (gameData_->getHumanColor() != team2) ? kWhiteName : kBlackName;
}

void PlayingScene::drawTime(engine::Sprite* clockBackground) {
    engine::Size size = clockBackground->getContentSize();
    bool team1White = gameData_->getHumanColor();
    const char* whiteKing = assets::pieceFrame(KING, true);
    const char* blackKing = assets::pieceFrame(KING, false);

    // Behind the kings: the mark of the side to move.
    turnMarker_ = engine::Sprite::createWithFrameName(assets::frames::kTurnMarker);
    clockBackground->addChild(turnMarker_);

    const float team1Row = 0.75f * size.height, team2Row = 0.25f * size.height;
    team1ClockIcon_ = engine::Sprite::createWithFrameName(team1White ? whiteKing : blackKing);
    team1ClockIcon_->setPosition(0.2f * size.width, team1Row);
    team1ClockIcon_->setScale(kIconScale);
    clockBackground->addChild(team1ClockIcon_);

    team2ClockIcon_ = engine::Sprite::createWithFrameName(team1White ? blackKing : whiteKing);
    team2ClockIcon_->setPosition(0.2f * size.width, team2Row);
    team2ClockIcon_->setScale(kIconScale);
    clockBackground->addChild(team2ClockIcon_);

    // A clock below 1 has no limit, as settingsUpdate reads it.
    const bool timed = gameData_->getTimePlayer1() >= 1;
    const float x = 0.4f * size.width, h = size.height;
    const float nameScale = timed ? kNameScale : kNameAloneScale;
    const float team1NameY = (timed ? kTeam1NameY : kTeam1AloneY) * h;
    const float team2NameY = (timed ? kTeam2NameY : kTeam2AloneY) * h;
    team1NameLabel_ = rowLabel(sideName(false), x, team1NameY, nameScale);
    team2NameLabel_ = rowLabel(sideName(true), x, team2NameY, nameScale);
    clockBackground->addChild(team1NameLabel_);
    clockBackground->addChild(team2NameLabel_);

    team1ClockLabel_ = rowLabel(timed ? kFrameworks::intToTime(gameData_->getTimePlayer1()) : "", x,
                                kTeam1TimeY * h, kTimeScale);
    team2ClockLabel_ = rowLabel(timed ? kFrameworks::intToTime(gameData_->getTimePlayer2()) : "", x,
                                kTeam2TimeY * h, kTimeScale);
    team1ClockLabel_->setVisible(timed);
    team2ClockLabel_->setVisible(timed);
    clockBackground->addChild(team1ClockLabel_);
    clockBackground->addChild(team2ClockLabel_);

    // In the computer's row, over its name, while it thinks.
    thinkingMark_ = rowLabel(kThinkingText, x, team2NameY, nameScale);
    thinkingMark_->setVisible(false);
    clockBackground->addChild(thinkingMark_);

    // The time control, left of the panel.
    const bool known = timed && gameData_->getTimeLimit() > 0;
    timeControlLabel_ = engine::Label::createWithBMFont(
        kFont,
        known ? timeControlText(gameData_->getTimeLimit(), gameData_->getIncrementSeconds()) : "");
    timeControlLabel_->setPosition(-kTimeControlGap, 0.5f * h);
    timeControlLabel_->setScale(kTimeControlScale);
    timeControlLabel_->setVisible(known);
    clockBackground->addChild(timeControlLabel_);
    markTurn();
}

void PlayingScene::showThinking(bool thinking) {
    if (thinkingMark_ == nullptr) return;
    thinkingMark_->setVisible(thinking && gameRunning_);
    team2NameLabel_->setVisible(!thinkingMark_->isVisible());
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
    team1NameLabel_->setOpacity(team1Bright ? kBright : kDimmedLabel);
    team2ClockIcon_->setOpacity(team2Bright ? kBright : kDimmedIcon);
    team2ClockLabel_->setOpacity(team2Bright ? kBright : kDimmedLabel);
    team2NameLabel_->setOpacity(team2Bright ? kBright : kDimmedLabel);
    // A move just made may have added the mover's increment.
    if (team1ClockLabel_->isVisible()) {
        updateTimeLabel(team1ClockLabel_, gameData_->getTimePlayer1());
        updateTimeLabel(team2ClockLabel_, gameData_->getTimePlayer2());
    }
    if (!gameRunning_) showThinking(false);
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
    updateTimeLabel(team2 ? team2ClockLabel_ : team1ClockLabel_,
                    team2 ? gameData_->getTimePlayer2() : gameData_->getTimePlayer1());
    if (!flagFell) return;
    endedOnTime_ = true;
    // A side that cannot mate does not win on time.
    if (!hasMatingMaterial(board, team2 ? TEAM_1 : TEAM_2)) {
        noWin(kReasonInsufficient);
        return;
    }
    const bool whiteWon = team1White == team2;
    const int winner = team2 ? kTeam1Won : kTeam2Won;
    GameOver(whiteWon ? "Time over. White wins" : "Time over. Black wins", winner,
             endReasonLine(kReasonOnTime, winner));
}

void PlayingScene::updateTimeLabel(engine::Label* label, const int& seconds) {
    label->setText(kFrameworks::intToTime(seconds));
}
