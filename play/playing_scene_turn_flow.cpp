// After every move: the turn passes, the end of the game is tested, kings in check swing, and
// after a pause the next side may act. The end of the game and its result page.
#include <cassert>

#include "assets/button_texts.h"
#include "assets/resources.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/preferences.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "play/play_observer.h"
#include "play/playing_scene.h"
#include "rules/attacks.h"
#include "services/audio.h"
#include "state/game_data.h"
#include "state/game_pgn.h"

namespace {

constexpr float kTurnPauseShare = 1.1f;
constexpr float kSwingDegrees = 20;
constexpr float kSwingSeconds = 0.1f;
constexpr float kPageScrollSeconds = 0.5f;
constexpr float kJumpHeight = 45;
constexpr int kJumpsPerHop = 2;
constexpr float kHopSeconds = 1.0f;
constexpr float kWaitSeconds = 1.0f;
constexpr int kHops = 4;
constexpr int kWinnerTeam1 = 0;
constexpr int kWinnerTeam2 = 20;
constexpr int kNobody = -1;
const char* const kFont = assets::kFont;
constexpr float kMessageScale = 0.7f;
constexpr float kReasonScale = 0.42f;
// With a reason line the message moves up so that both clear the replay button.
constexpr float kMessageHeight = 125;
constexpr float kMessageHeightWithReason = 132;
constexpr float kReasonHeight = 100;
// The centre of the review button; the copy button mirrors it.
constexpr float kReviewX = 113;

}  // namespace

const char* PlayingScene::drawReasonText(GameStatus status) {
    switch (status) {
        case GameStatus::STALEMATE:
            return kReasonStalemate;
        case GameStatus::REPETITION:
            return kReasonRepetition;
        case GameStatus::FIFTY_MOVE:
            return kReasonFiftyMoves;
        case GameStatus::INSUFFICIENT:
            return kReasonInsufficient;
        case GameStatus::PLAYING:
        case GameStatus::CHECKMATE:
            break;
    }
    return "";
}

void PlayingScene::newTurn() {
    // The computer's turn also ends here when it found no move (the game has ended then).
    if (gameRunning_) playObserver::get().moveMade(*this);
    playerMayAct_ = false;
    gameData_->enqueueMove();
    gameData_->setTurn(!gameData_->getTurn());
    // The move shown is the model's: its side to move is now the one the screen shows.
    assert(!gameRunning_ || gameData_->modelInStep());
    gameData_->notePosition();
    GameStatus status = gameData_->gameStatus();
    if (status == GameStatus::CHECKMATE) {
        // The side to move is mated: the other side has won.
        bool team2ToMove = gameData_->getTurn();
        bool whiteWon = gameData_->getHumanColor() == team2ToMove;
        const int winner = team2ToMove ? kWinnerTeam1 : kWinnerTeam2;
        GameOver(whiteWon ? "White wins" : "Black wins", winner,
                 endReasonLine(kReasonCheckmate, winner));
    } else if (status != GameStatus::PLAYING) {
        noWin(drawReasonText(status));
    }
    runAction(engine::act::sequence({engine::act::delay(kTurnPauseShare * moveDuration_),
                                     engine::act::call([this]() { delayTurn(); })}));
    kingCheck();
    markTurn();
}

void PlayingScene::delayTurn() {
    playerMayAct_ = true;
    HideCurrentBlock();
}

void PlayingScene::kingCheck() {
    const Board* board = gameData_->getChessBroad();
    struct Side {
        ChessMan* king;
        engine::Sprite* glow;
        int8_t team;
    };
    for (const Side& side :
         {Side{team1King_, team1CheckGlow_, TEAM_1}, Side{team2King_, team2CheckGlow_, TEAM_2}}) {
        if (side.king == nullptr) continue;
        bool check = kingInCheck(board, side.team);
        if (check) {
            waringActions(side.king);
        } else {
            safeActions(side.king);
        }
        // The king's square: the sprite may still be sliding there.
        side.glow->setPosition(getPositionByIndex(side.king->getIndex()));
        side.glow->setVisible(check);
    }
}

void PlayingScene::waringActions(engine::Node* king) {
    // Less motion: the red glow under the king tells the check.
    if (engine::prefersReducedMotion()) return;
    engine::TimedAction* left = engine::act::rotateBy(kSwingSeconds, -kSwingDegrees);
    engine::TimedAction* right = engine::act::rotateBy(kSwingSeconds, kSwingDegrees);
    engine::Action* swing = engine::act::forever(
        engine::act::sequence({left->clone(), right->clone(), right->clone(), left->clone()}));
    swing->setTag(kTagCheckWarning);
    king->runAction(swing);
}

void PlayingScene::safeActions(engine::Node* king) {
    king->stopActionByTag(kTagCheckWarning);
    float resting = 0;
    if (team2SitsAcross()) {
        ChessMan* man = static_cast<ChessMan*>(king);
        resting = isTeam_1(man->getValue()) ? 0 : -180;
    }
    king->setRotation(resting);
}

void PlayingScene::noWin(const std::string& reason) {
    playerMayAct_ = false;
    gameRunning_ = false;
    GameOver("No Win.", kNobody, reason);
}

void PlayingScene::GameOver(const std::string& message, const int& winner,
                            const std::string& reason) {
    // The end shows on the live board (a clock can run out during a review).
    leaveReview();
    gameRunning_ = false;
    pgnResult_ = pgnResult(winner, gameData_->getHumanColor());
    // A clock can run out while a piece is picked up: its marks go with the game.
    cancelSelection();
    closePromotionPicker();
    drawGameOver(message, reason);
    HideCurrentBlock();
    unscheduleAllCallbacks();

    pageIndex_ = 0;
    pageList_->scrollToItem(0, engine::Vec2(0, 0), engine::Vec2(0, 0), kPageScrollSeconds);

    soundTheResult(winner);
    markTurn();
    markEndedButtons();
    winActions(winner);
    playObserver::get().gameEnded(*this, message, winner, reason);
}

void PlayingScene::soundTheResult(int winner) {
    if (winner == kWinnerTeam1 || winner == kWinnerTeam2)
        Audio::getInstance()->playEffect(assets::sounds::kWin);
}

void PlayingScene::winActions(const int& winner) {
    // Less motion: the result page alone tells the winner.
    if (engine::prefersReducedMotion()) return;
    float height = kJumpHeight * verticalScale_;
    if (team2SitsAcross() && winner == kWinnerTeam2) height = -height;

    engine::TimedAction* jump =
        engine::act::jumpBy(kHopSeconds, engine::Vec2(0, 0), height, kJumpsPerHop);
    engine::TimedAction* wait = engine::act::delay(kWaitSeconds);
    engine::TimedAction* celebrationA =
        engine::act::repeat(engine::act::sequence({wait->clone(), jump->clone()}), kHops);
    engine::TimedAction* celebrationB =
        engine::act::repeat(engine::act::sequence({jump->clone(), wait->clone()}), kHops);

    const ChessManList* winners = nullptr;
    if (winner == kWinnerTeam1) winners = &team1Pieces_;
    if (winner == kWinnerTeam2) winners = &team2Pieces_;
    if (winners == nullptr) return;
    for (ChessMan* man : *winners) {
        bool oddColumn = man->getIndex() % 8 % 2 == 1;
        engine::TimedAction* celebration = (oddColumn ? celebrationA : celebrationB)->clone();
        // A jump holds the place where it starts: a piece still sliding to its square (a clock
        // that ran out during the move) starts celebrating once it has arrived.
        if (man->getNumberOfRunningActions() > 0) {
            celebration = engine::act::sequence({engine::act::delay(moveDuration_), celebration});
        }
        man->runAction(celebration);
    }
}

void PlayingScene::drawGameOver(const std::string& message, const std::string& reason) {
    // As tall as the pager, the texts and buttons in its middle.
    const float height = pageList_->getContentSize().height;
    engine::Widget* page = engine::Widget::create();
    page->setContentSize(engine::Size(650, height));

    engine::Sprite* picture = engine::Sprite::createWithFrameName(assets::frames::kCapturesPage);
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(0, 0);
    picture->setScaleY(height / picture->getContentSize().height);
    page->addChild(picture, 0);
    engine::Node* background = engine::Node::create();
    background->setContentSize(engine::Size(650, 150));
    background->setPosition(0, (height - 150) / 2);
    page->addChild(background, 1);

    engine::Label* label = engine::Label::createWithBMFont(kFont, message);
    label->setPosition(325, reason.empty() ? kMessageHeight : kMessageHeightWithReason);
    label->setScale(kMessageScale);
    background->addChild(label);

    if (!reason.empty()) {
        engine::Label* why = engine::Label::createWithBMFont(kFont, reason);
        why->setPosition(325, kReasonHeight);
        why->setScale(kReasonScale);
        why->setName(kResultReasonName);
        background->addChild(why);
    }

    // Review at the left of the replay button, copy game at its right.
    struct PageButton {
        assets::ButtonFrames frames;
        float x;
        int tag;
    };
    for (const PageButton& b :
         {PageButton{assets::frames::kReviewButton, kReviewX, kTagReview},
          PageButton{assets::frames::kReplayButton, 325, kTagReplay},
          PageButton{assets::frames::kCopyGamePlayingButton, 650 - kReviewX, kTagCopyGame}}) {
        engine::Button* button = engine::Button::create(b.frames.normal, b.frames.pressed);
        button->setPosition(b.x, 50);
        button->setTag(b.tag);
        button->accessible().name = assets::buttonText(b.frames.normal);
        button->addTouchEventListener([this](engine::Node* sender, engine::WidgetEvent type) {
            touchEventListener(sender, type);
        });
        background->addChild(button);
    }

    pageList_->insertItem(page, 0);
}
