// Undo takes the newest moves back off the board, the captured rows and the history; hint asks
// the computer player for a move of the side to move and shows it ready to be played.
#include <cassert>
#include <vector>

#include "engine/widgets.h"
#include "play/play_observer.h"
#include "play/playing_scene.h"
#include "rules/attacks.h"
#include "rules/castling.h"
#include "state/game_data.h"
#include "state/move_undo.h"

namespace {

constexpr int kHintDepth = 2;
constexpr int kHintLevel = 3;

// The repetition test reads the move queue; a move that was taken back has not been repeated.
void forgetNewestQueuedMove(GameData* game) {
    Move** queue = game->getMoveQueue();
    int index = game->getQueueIndex();
    if (queue == nullptr || (game->getQueueFull() == 0 && index == 0)) return;
    int newest = (index + GameData::kMoveQueueSize - 1) % GameData::kMoveQueueSize;
    destroyMove(queue[newest]);
    queue[newest] = nullptr;
    game->setQueueIndex(newest);
}

}  // namespace

void PlayingScene::onUndoCallback(int count) {
    if (!playerMayAct_ || !gameRunning_) return;
    closePromotionPicker();
    clearMoveBlock();
    clearChoiceBlock();
    selectedPiece_ = nullptr;
    int takenBack = 0;
    for (int pass = 0; pass < count; ++pass) {
        // The side that played the newest move is the one not to move now.
        const bool team2Moved = !gameData_->getTurn();
        MoveUndo record;
        if (!gameData_->takeBackMove(&record)) continue;
        ++takenBack;
        doUndo(&record, team2Moved);
        doUndoDeadChessMan(&record);
        doUndoHistory();
        forgetNewestQueuedMove(gameData_);
    }
    assert(gameData_->modelInStep());
    // A warning that the undone move started, or ended, must not outlive it.
    if (team1King_ != nullptr) safeActions(team1King_);
    if (team2King_ != nullptr) safeActions(team2King_);
    kingCheck();
    markTurn();
    // The move now newest is the last move again, marked as a restored game marks it.
    if (takenBack > 0) showRestoredLastMove();
    playObserver::get().movesTakenBack(*this, takenBack);
}

void PlayingScene::doUndo(const MoveUndo* record, bool team2Moved) {
    std::vector<SquareBefore> squares = squaresBefore(*record, teamSelector(team2Moved));
    for (const SquareBefore& square : squares) {
        for (ChessManList* list : {&team2Pieces_, &team1Pieces_}) {
            for (ChessMan* man : list->members()) {
                if (man->getIndex() != square.index) continue;
                engine::Keep<ChessMan> keep(man);
                list->erase(man);
                man->removeFromParent(true);
            }
        }
    }
    HideCurrentBlock(team1LastMoveMarker_);
    HideCurrentBlock(team2LastMoveMarker_);
    for (const SquareBefore& square : squares) {
        if (square.code != 0) addChild(createChessManWithData(square.index, square.code), 4);
    }
}

void PlayingScene::doUndoDeadChessMan(const MoveUndo* record) {
    int8_t captured = capturedPieceOf(*record);
    if (captured == 0) return;
    engine::ListView* row = isTeam_1(captured) ? capturedTeam1Row_ : capturedTeam2Row_;
    row->removeLastItem();
    fitCapturedRow(row);
}

void PlayingScene::doUndoHistory() {
    if (historyMoves_.empty()) return;
    std::size_t ply = historyMoves_.size() - 1;
    historyMoves_.pop_back();
    historyPositions_.resize(ply + 1);
    int line = static_cast<int>(ply / 2);
    if (ply % 2 == 0) {
        // A Team 1 move goes with its line.
        historyList_->removeLastItem();
        --nextMoveNumber_;
    } else {
        historyList_->refreshItem(line);
    }
    showNewestMove();
}

void PlayingScene::onHintCallback() {
    if (gameRunning_ && playerMayAct_) doHint();
}

void PlayingScene::doHint() {
    closePromotionPicker();
    if (selectedPiece_ != nullptr) {
        clearMoveBlock();
        clearChoiceBlock();
        selectedPiece_ = nullptr;
    }
    bool team2 = gameData_->getTurn();
    Move* move = gameData_->getHint(teamSelector(team2), kHintDepth, kHintLevel);
    if (move == nullptr) {
        playObserver::get().noHint(*this);
        return;
    }

    // A castling is shown as the king's step; tapping it castles.
    const castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(*move, team2);
    destroyMove(move);

    ChessMan* piece = team2 ? findInTeam2(squares.from) : findInTeam1(squares.from);
    if (piece == nullptr) return;
    selectedPiece_ = piece;
    moveBlocks_.pushBack(drawMoveBlockAt(squares.to));
    showChoiceBlock();
    playObserver::get().hintShown(*this, squares.from, squares.to);
}

ChessMan* PlayingScene::findInTeam1(const int& index) const {
    for (ChessMan* man : team1Pieces_) {
        if (man->getIndex() == index) return man;
    }
    return nullptr;
}

ChessMan* PlayingScene::findInTeam2(const int& index) const {
    for (ChessMan* man : team2Pieces_) {
        if (man->getIndex() == index) return man;
    }
    return nullptr;
}
