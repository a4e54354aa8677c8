// A game ended by the players' word: a side resigns, or one offers a draw and the other (the
// person across the device, or the computer by its own evaluation) accepts or declines. Each
// step is a question over the board; the result page says why the game ended and, against the
// computer, who won.
#include "menus/question_popup.h"
#include "play/play_observer.h"
#include "play/playing_scene.h"
#include "state/computer_player.h"
#include "state/game_data.h"

namespace {

constexpr int kWinnerTeam1 = 0;
constexpr int kWinnerTeam2 = 20;
constexpr int kQuestionZ = 7;

}  // namespace

std::string PlayingScene::endReasonLine(const char* why, int winner) const {
    std::string line = why;
    const bool computerGame = computerPlays(true) || computerPlays(false);
    if (computerGame && (winner == kWinnerTeam1 || winner == kWinnerTeam2)) {
        const bool computerWon = computerPlays(winner == kWinnerTeam2);
        line += std::string(". ") + (computerWon ? kComputerWonText : kPersonWonText);
    }
    return line;
}

bool PlayingScene::playerSideToAct() const {
    // Against the computer the person speaks, whoever is to move; two players, the side to move.
    if (computerPlays(true)) return false;
    if (computerPlays(false)) return true;
    return gameData_->getTurn();
}

bool PlayingScene::mayEndByWord() const {
    return gameRunning_ && playerMayAct_ && reviewPly_ < 0 && question_ == nullptr;
}

void PlayingScene::ask(const QuestionPopup::Question& question, std::function<void(bool)> answer) {
    QuestionPopup* popup = QuestionPopup::createPopup(question, [this, answer](bool first) {
        question_ = nullptr;
        // A clock may have run out while the question stood.
        if (gameRunning_) answer(first);
    });
    if (popup == nullptr) return;
    question_ = popup;
    addChild(popup, kQuestionZ);
    const std::string words = question.secondLine.empty()
                                  ? question.firstLine
                                  : question.firstLine + " " + question.secondLine;
    playObserver::get().asked(*this, words);
}

void PlayingScene::onResignCallback(engine::Counted* /*sender*/) {
    if (!mayEndByWord()) return;
    const bool team2 = playerSideToAct();
    QuestionPopup::Question question;
    question.firstLine = kResignQuestion;
    question.first = assets::frames::kYesButton;
    question.second = assets::frames::kNoButton;
    question.turned = team2 && team2SitsAcross();
    ask(question, [this, team2](bool yes) {
        if (yes) resign(team2);
    });
}

void PlayingScene::resign(bool team2) {
    if (!gameRunning_) return;
    const int winner = team2 ? kWinnerTeam1 : kWinnerTeam2;
    const bool whiteWon = (winner == kWinnerTeam1) == gameData_->getHumanColor();
    endReason_ = EndReason::Resigned;
    playerMayAct_ = false;
    GameOver(whiteWon ? "White wins" : "Black wins", winner,
             endReasonLine(kReasonResigned, winner));
}

void PlayingScene::onOfferDrawCallback(engine::Counted* /*sender*/) {
    if (!mayEndByWord()) return;
    const bool team2 = playerSideToAct();
    QuestionPopup::Question question;
    question.firstLine = kOfferDrawQuestion;
    question.first = assets::frames::kYesButton;
    question.second = assets::frames::kNoButton;
    question.turned = team2 && team2SitsAcross();
    ask(question, [this, team2](bool yes) {
        if (yes) offerDraw(team2);
    });
}

void PlayingScene::offerDraw(bool team2) {
    if (!gameRunning_) return;
    const bool other = !team2;
    if (computerPlays(other)) {
        const int team = gameData_->getTurn() ? TEAM_2 : TEAM_1;
        const MatchPosition position = gameData_->deepRootFor(team);
        if (ComputerPlayer(gameData_->getLevel())
                .acceptsDraw(position, gameData_->getPlayedPositions(), other)) {
            agreeDraw();
            return;
        }
        QuestionPopup::Question told;
        told.firstLine = kDrawDeclinedText;
        told.first = assets::frames::kOkButton;
        ask(told, [](bool) {});
        return;
    }
    // The other player is asked on the device, facing them.
    const bool offerByWhite = gameData_->getHumanColor() != team2;
    QuestionPopup::Question question;
    question.firstLine = offerByWhite ? kWhiteOffersDraw : kBlackOffersDraw;
    question.secondLine = kAcceptDrawQuestion;
    question.first = assets::frames::kAcceptButton;
    question.second = assets::frames::kDeclineButton;
    question.turned = other && team2SitsAcross();
    ask(question, [this](bool accept) {
        if (accept) agreeDraw();
    });
}

void PlayingScene::agreeDraw() {
    if (!gameRunning_) return;
    endReason_ = EndReason::DrawAgreed;
    noWin(kReasonDrawAgreed);
}
