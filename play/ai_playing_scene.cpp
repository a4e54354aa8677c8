#include "play/ai_playing_scene.h"

#include "assets/resources.h"
#include "engine/actions.h"
#include "engine/scene.h"
#include "play/shape_refit.h"
#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/deep/levels.h"
#include "rules/execute.h"
#include "services/audio.h"
#include "state/game_data.h"

namespace {

constexpr int kPersonWon = 0;
constexpr int kComputerWon = 20;
// A restored game in which the computer was to move: it moves once the board has been shown.
constexpr float kRestoredTurnPause = 0.5f;

}  // namespace

engine::Scene* AIPlayingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    AIPlayingScene* layer = create();
    if (layer != nullptr) scene->addChild(layer);
    return scene;
}

AIPlayingScene* AIPlayingScene::create() { return engine::createNode<AIPlayingScene>(); }

bool AIPlayingScene::init() {
    // The same game laid out for a new screen shape is not another game played.
    if (!shapeRefit::isLayingOutAgain()) gameData_->updateTotalMatchsPlayed_AIMode();
    if (!PlayingScene::init()) return false;
    if (gameRunning_ && gameData_->getTurn()) {
        playerMayAct_ = false;
        runAction(engine::act::sequence({engine::act::delay(kRestoredTurnPause),
                                         engine::act::call([this]() { delayTurn(); })}));
    }
    return true;
}

void AIPlayingScene::configImage() {
    for (ChessMan* man : team2Pieces_) man->setRotation(0);
}

void AIPlayingScene::delayTurn() {
    if (!gameRunning_) return;
    HideCurrentBlock();
    if (gameData_->getTurn()) {
        AITurn();
    } else {
        HumanTurn();
    }
}

void AIPlayingScene::HumanTurn() { playerMayAct_ = true; }

void AIPlayingScene::AITurn() {
    playerMayAct_ = false;
    if (isDeepLevel(gameData_->getLevel())) {
        startThinking();
        return;
    }
    playComputerMove(gameData_->getComputeMove(TEAM_2));
}

void AIPlayingScene::startThinking() {
    thinking_ = std::make_unique<ComputerThinking>(
        gameData_->deepRootFor(TEAM_2), gameData_->getLevel(), gameData_->getTimePlayer2());
    schedule(this, &AIPlayingScene::thinkStep, 0);
}

void AIPlayingScene::thinkStep(float /*elapsed*/) {
    if (!gameRunning_) {
        // The game ended meanwhile (the clock ran out): the choice is not wanted.
        unschedule(this, &AIPlayingScene::thinkStep);
        thinking_.reset();
        return;
    }
    if (!thinking_ || !thinking_->step()) return;
    unschedule(this, &AIPlayingScene::thinkStep);
    DeepResult result = thinking_->result();
    thinking_.reset();
    Move* move = result.found ? cloneMove(&result.move) : nullptr;
    gameData_->recordComputerMove(move, static_cast<int64_t>(result.nodes));
    playComputerMove(move);
}

void AIPlayingScene::playComputerMove(Move* move) {
    if (move != nullptr) {
        if (isCastlingMove(move)) {
            showComputerCastling(move);
        } else {
            showComputerMove(move);
        }
        destroyMove(move);
    } else if (kingInCheck(gameData_->getChessBroad(), TEAM_2)) {
        GameOver(gameData_->getHumanColor() ? "White win." : "Black win.", kPersonWon);
    } else {
        noWin(kReasonStalemate);
    }
    newTurn();
}

void AIPlayingScene::showComputerMove(const Move* move) {
    int from = move->fromRow * 8 + move->fromCol;
    int to = move->toRow * 8 + move->toCol;
    ChessMan* piece = findInTeam2(from);
    Board* board = gameData_->getChessBroad();

    // Tells the animation where the piece goes and what stood there; never shown.
    ChessMan* target = ChessMan::create();
    target->setIndex(to);
    target->setValue(getPieceAt(board, to));
    target->setPosition(getPositionByIndex(to));

    gameData_->excuteHumanMove(cloneMove(move));
    if (piece == nullptr) return;
    excuteMoveImage(piece, target);
    addHistory(gameData_->getTurn(), piece->getValue(), target->getValue(), from, to);
}

void AIPlayingScene::showComputerCastling(const Move* move) {
    bool kingSide = move->toRow == KING_SIDE_MARK;
    int from = castlingSquares::kingFrom(true);
    int to = castlingSquares::kingTo(true, kingSide);
    ChessMan* king = findInTeam2(from);

    ChessMan* target = ChessMan::create();
    target->setIndex(to);
    target->setValue(0);
    target->setPosition(getPositionByIndex(to));

    gameData_->excuteHumanMove(cloneMove(move));
    if (king == nullptr) return;
    excuteMoveImage(king, target);
    excuteCastlingRookImage(true, kingSide);
    addHistory(gameData_->getTurn(), king->getValue(), 0, from, to);
}

void AIPlayingScene::soundTheResult(int winner) {
    if (winner == kPersonWon) {
        Audio::getInstance()->playEffect(assets::sounds::kWin);
        gameData_->updateTotalMatchsWon_AIMode();
    } else if (winner == kComputerWon) {
        Audio::getInstance()->playEffect(assets::sounds::kLose);
    }
}

void AIPlayingScene::onUndoCallback(int /*count*/) {
    if (!playerMayAct_) return;
    PlayingScene::onUndoCallback(2);
    configImage();
}
