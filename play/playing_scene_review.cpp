// Stepping through the game: a board of the position after any move laid over the live one,
// with the history line of that move marked, and taking the game elsewhere as PGN.
#include <algorithm>

#include "assets/button_texts.h"
#include "assets/resources.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "play/board_geometry.h"
#include "play/play_observer.h"
#include "play/playing_scene.h"
#include "play/review_state.h"
#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/review/review_pgn.h"
#include "services/services_bridge.h"
#include "state/analysis_cache.h"
#include "state/game_data.h"
#include "state/game_history.h"
#include "state/game_pgn.h"

namespace {

// Above the live pieces and their highlights, below the popups.
constexpr int kReviewBoardZ = 5;
constexpr int kTopZ = 5;
constexpr float kStepGap = 12;
constexpr float kLineHeight = 37.5f;
// The history entries' halves of a line: Team 1's from the left edge, Team 2's from 362.
constexpr float kTeam2EntryStart = 362;
constexpr float kPageWidth = 650;
// Where the items of each half of a line start (the history's layout).
constexpr float kTeam1EntryText = 92.5f;
constexpr float kTeam2EntryText = 370;
const engine::Color kMarkColour(255, 206, 84, 96);
// The mark keeps off the page's edge and the rule between the two halves.
constexpr float kMarkInset = 4;
constexpr float kHistoryScrollSeconds = 0.3f;
constexpr float kPageScrollSeconds = 0.5f;

}  // namespace

bool PlayingScene::canReview() const {
    // A game in progress only between moves, while the person may act.
    return !gameRunning_ || (playerMayAct_ && promotionPicker_ == nullptr);
}

void PlayingScene::reviewPosition(int ply) {
    // A try of "find the better move" lasts while its position is shown.
    if (engineReview_ && engineReview_->tryState != EngineReview::Try::None &&
        ply != engineReview_->tryMove)
        clearTry();
    if (reviewPly_ < 0) {
        if (!canReview()) return;
        // The live position of a game in progress is no review.
        int played = static_cast<int>(gameData_->getVectorMoveUndo().size());
        if (gameRunning_ && ply >= played) return;
        cancelDrag();
        clearMoveBlock();
        clearChoiceBlock();
        selectedPiece_ = nullptr;
        reviewBoards_ = boardsOfRecords(gameData_->getVectorMoveUndo());
        drawReviewButtons();
        showEngineReview();
        // The history is in view, with the line of the move marked.
        pageIndex_ = pageList_->getItemCount() - 1;
        pageList_->scrollToItem(pageIndex_, engine::Vec2(0, 0), engine::Vec2(0, 0),
                                kPageScrollSeconds);
    }
    int last = static_cast<int>(reviewBoards_.size()) - 1;
    ply = std::max(0, std::min(ply, last));
    if (gameRunning_ && ply == last) {
        leaveReview();
        return;
    }
    reviewPly_ = ply;
    drawReviewBoard();
    // A move tried again keeps the mark on the move it stands in for.
    bool trying = engineReview_ && engineReview_->tryState != EngineReview::Try::None;
    markHistoryEntry(trying ? engineReview_->tryMove : ply - 1);
    updateReviewPanel();
    playObserver::get().reviewShown(*this);
}

void PlayingScene::leaveReview() {
    if (reviewPly_ < 0) return;
    reviewPly_ = -1;
    hideEngineReview();
    reviewBoards_.clear();
    if (reviewBoard_ != nullptr) reviewBoard_->removeFromParent(true);
    reviewBoard_ = nullptr;
    for (engine::Button*& step : stepButtons_) {
        if (step != nullptr) step->removeFromParent(true);
        step = nullptr;
    }
    for (engine::Button* button : {hintButton_, undoButton_, settingsButton_}) {
        button->setVisible(true);
    }
    markHistoryEntry(-1);
    playObserver::get().reviewEnded(*this);
}

void PlayingScene::closeReview() {
    leaveReview();
    if (gameRunning_) return;
    pageIndex_ = 0;
    pageList_->scrollToItem(0, engine::Vec2(0, 0), engine::Vec2(0, 0), kPageScrollSeconds);
}

void PlayingScene::onReviewStep(int tag) {
    if (reviewPly_ < 0) return;
    int last = static_cast<int>(reviewBoards_.size()) - 1;
    switch (tag) {
        case kTagFirstMove:
            reviewPosition(0);
            break;
        case kTagPreviousMove:
            reviewPosition(reviewPly_ - 1);
            break;
        case kTagNextMove:
            reviewPosition(reviewPly_ + 1);
            break;
        case kTagLastMove:
            reviewPosition(last);
            break;
        default:
            break;
    }
}

void PlayingScene::drawReviewButtons() {
    // In the place of hint, undo and settings, which mean nothing away from the live position.
    for (engine::Button* button : {hintButton_, undoButton_, settingsButton_}) {
        button->setVisible(false);
    }
    const assets::ButtonFrames frames[] = {
        assets::frames::kFirstMoveButton, assets::frames::kPreviousMoveButton,
        assets::frames::kNextMoveButton, assets::frames::kLastMoveButton};
    const int tags[] = {kTagFirstMove, kTagPreviousMove, kTagNextMove, kTagLastMove};
    float x = hintButton_->getPositionX() - hintButton_->getContentSize().width / 2;
    float y = hintButton_->getPositionY();
    for (int i = 0; i < 4; ++i) {
        engine::Button* step = engine::Button::create(frames[i].normal, frames[i].pressed);
        step->setTag(tags[i]);
        step->accessible().name = assets::buttonText(frames[i].normal);
        step->addTouchEventListener([this](engine::Node* sender, engine::WidgetEvent type) {
            touchEventListener(sender, type);
        });
        float width = step->getContentSize().width;
        step->setPosition(x + width / 2, y);
        x += width + kStepGap;
        addChild(step, kTopZ);
        stepButtons_[i] = step;
    }
}

void PlayingScene::drawReviewBoard() {
    if (reviewBoard_ != nullptr) reviewBoard_->removeFromParent(true);
    reviewBoard_ = engine::Node::create();
    reviewBoard_->setName(kReviewBoardName);
    addChild(reviewBoard_, kReviewBoardZ);

    engine::Sprite* board = engine::Sprite::createWithFrameName(assets::frames::kBoard);
    board->setPosition(boardGeometry::boardCentre());
    // Below whatever marks its squares (the better move among them, drawn last).
    reviewBoard_->addChild(board, -2);
    if (gameData_->getCoordinates()) {
        engine::Sprite* coordinates =
            engine::Sprite::createWithFrameName(assets::frames::kCoordinates);
        coordinates->setPosition(boardGeometry::boardCentre());
        reviewBoard_->addChild(coordinates, -2);
    }
    // The move that led here, on both its squares.
    if (reviewPly_ > 0 && gameData_->getHighlightLastMove()) {
        const MoveUndo& record = *gameData_->getVectorMoveUndo()[reviewPly_ - 1];
        bool team2 = teamOfPly(reviewPly_ - 1) == TEAM_2;
        castlingSquares::MoveSquares squares =
            castlingSquares::moveSquaresOf(moveOfRecord(record, teamOfPly(reviewPly_ - 1)), team2);
        for (int square : {squares.from, squares.to}) {
            if (square < 0 || square > 63) continue;
            engine::Sprite* marker = engine::Sprite::createWithFrameName(assets::frames::kLastMove);
            marker->setPosition(getPositionByIndex(square));
            reviewBoard_->addChild(marker, -1);
        }
    }
    // A move tried in its stead ("find the better move") shows the position it leads to.
    const bool tried = engineReview_ && engineReview_->hasPlayed;
    const Board& position = tried ? engineReview_->triedBoard : reviewBoards_[reviewPly_];
    // A king in check there lies on the glow it had in play.
    for (int team : {TEAM_1, TEAM_2}) {
        if (!kingInCheck(&position, team)) continue;
        for (int index = 0; index < 64; ++index) {
            if (position.squares[index] != KING + team) continue;
            engine::Sprite* glow = engine::Sprite::createWithFrameName(assets::frames::kCheckGlow);
            glow->setPosition(getPositionByIndex(index));
            reviewBoard_->addChild(glow, -1);
        }
    }
    // Pieces stand as they do on the live board: upside down for Team 2 of two players.
    bool team2Turned = team2SitsAcross();
    for (int index = 0; index < 64; ++index) {
        int8_t code = position.squares[index];
        if (code == 0) continue;
        ChessMan* piece = createChessManWithValue(code);
        piece->setIndex(index);
        piece->setTurn(isTeam_2(code));
        piece->setPosition(getPositionByIndex(index));
        if (team2Turned && isTeam_2(code)) piece->setRotation(-180);
        reviewBoard_->addChild(piece);
    }
    drawBetterMove();
}

void PlayingScene::markHistoryEntry(int ply) {
    if (reviewMark_ != nullptr) {
        // The better move beside the marked entry goes with the mark.
        engine::Node* better =
            reviewMark_->getParent()->getChildByName(EngineReview::kBetterMoveNoteName);
        if (better != nullptr) better->removeFromParent(true);
        reviewMark_->removeFromParent(true);
    }
    reviewMark_ = nullptr;
    if (ply < 0) {
        if (reviewPly_ == 0) historyList_->scrollToTop(kHistoryScrollSeconds, true);
        return;
    }
    if (historyList_->getItem(ply / 2) == nullptr) return;
    fillHistoryLine(ply / 2);  // which marks a line it fills
    if (reviewMark_ == nullptr) putReviewMark(ply);
    historyList_->scrollToItem(ply / 2, engine::Vec2(0, 0.5f), engine::Vec2(0, 0.5f),
                               kHistoryScrollSeconds);
}

void PlayingScene::putReviewMark(int ply) {
    engine::Widget* line = historyList_->getItem(ply / 2);
    if (line == nullptr) return;
    engine::Node* entry = line->getChildByTag(ply % 2 == 0 ? kTagTeam1Entry : kTagTeam2Entry);
    if (entry == nullptr) return;
    bool team2 = ply % 2 == 1;
    float x0 = team2 ? kTeam2EntryStart + kMarkInset : kMarkInset;
    float x1 = team2 ? kPageWidth - kMarkInset : kTeam2EntryStart - kMarkInset;
    engine::ColorLayer* mark = engine::ColorLayer::create(kMarkColour, x1 - x0, kLineHeight);
    mark->setPosition(x0, 0);
    mark->setName(kReviewMarkName);
    entry->addChild(mark, -1);
    reviewMark_ = mark;
    markBetterMove(mark, ply, team2 ? kTeam2EntryText : kTeam1EntryText);
}

std::string PlayingScene::gamePgn() const {
    GameRecordInfo info;
    info.gameMode = gameData_->getGameMode();
    info.level = gameData_->getLevel();
    info.humanColor = gameData_->getHumanColor();
    info.timeLimitMinutes = gameData_->getTimeLimit();
    info.date = pgnToday();
    info.result = pgnResult_;
    // With the engine's review of these very moves: its evaluations and classes as notes.
    if (engineReview_ && engineReview_->planned && engineReview_->analysed() &&
        engineReview_->recordsKey == analysisCache::recordsKey(gameData_->getVectorMoveUndo())) {
        GameReview review =
            reviewGame(engineReview_->plan, engineReview_->verdicts,
                       info.humanColor ? RankNames::Team1OnRank1 : RankNames::Team1OnRank8);
        info.notes = pgnNotesOfReview(review, info.humanColor);
    }
    return pgnOfRecords(gameData_->getVectorMoveUndo(), info);
}

void PlayingScene::onCopyGameCallback(engine::Counted* /*sender*/) {
    ServicesBridge::shared().shareGame(gamePgn());
}
