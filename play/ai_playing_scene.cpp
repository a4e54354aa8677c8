#include "play/ai_playing_scene.h"

#include "assets/resources.h"
#include "engine/actions.h"
#include "engine/scene.h"
#include "play/shape_refit.h"
#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/deep/levels.h"
#include "services/audio.h"
#include "services/services_bridge.h"
#include "state/game_data.h"

namespace {

constexpr int kPersonWon = 0;
constexpr int kComputerWon = 20;
// A restored game in which the computer was to move: it moves once the board has been shown.
constexpr float kRestoredTurnPause = 0.5f;
// A search shorter than this passes without a word.
constexpr float kThinkingMarkAfter = 0.3f;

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
    if (!shapeRefit::isLayingOutAgain())
        ServicesBridge::shared().rankedGameOpened(!gameData_->getVectorMoveUndo().empty());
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
    // The game may have ended while this call was waiting.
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
    playComputerMove(gameData_->chooseComputerMove());
}

void AIPlayingScene::startThinking() {
    thinking_ = std::make_unique<ComputerThinking>(
        gameData_->deepRootFor(TEAM_2), gameData_->getLevel(), gameData_->getTimePlayer2());
    thoughtSeconds_ = 0;
    schedule(this, &AIPlayingScene::thinkStep, 0);
}

void AIPlayingScene::thinkStep(float elapsed) {
    if (!gameRunning_) {
        // The game ended meanwhile (the clock ran out): the choice is not wanted.
        unschedule(this, &AIPlayingScene::thinkStep);
        thinking_.reset();
        showThinking(false);
        return;
    }
    thoughtSeconds_ += elapsed;
    if (!thinking_ || !thinking_->step()) {
        if (thoughtSeconds_ >= kThinkingMarkAfter) showThinking(true);
        return;
    }
    unschedule(this, &AIPlayingScene::thinkStep);
    showThinking(false);
    DeepResult result = thinking_->result();
    thinking_.reset();
    ComputerChoice choice;
    choice.found = result.found;
    choice.move = result.move;
    choice.nodes = static_cast<int64_t>(result.nodes);
    playComputerMove(choice);
}

void AIPlayingScene::playComputerMove(const ComputerChoice& choice) {
    if (choice.found) {
        showComputerMove(choice);
    } else if (kingInCheck(gameData_->getChessBroad(), TEAM_2)) {
        GameOver(gameData_->getHumanColor() ? "White win." : "Black win.", kPersonWon,
                 endReasonLine(kReasonCheckmate, kPersonWon));
    } else {
        noWin(kReasonStalemate);
    }
    newTurn();
}

void AIPlayingScene::showComputerMove(const ComputerChoice& choice) {
    // A castling is the king's step; the history shows the king's move.
    const int from = castlingSquares::moveSquaresOf(choice.move, true).from;
    ChessMan* piece = findInTeam2(from);
    const PlayedMove played = gameData_->playComputerMove(choice);
    if (piece == nullptr || !played.played) return;
    excuteMoveImage(piece, played);
    excuteCastlingRookImage(played);
    addHistory(gameData_->getTurn(), piece->getValue(), takenOnLandingSquare(played), played.from,
               played.to);
}

void AIPlayingScene::soundTheResult(int winner) {
    // A resigned or agreed game is no record the leaderboard service takes (it knows the
    // rules' ends and a flag fall); it counted as played when it began.
    if (endReason_ != EndReason::Resigned && endReason_ != EndReason::DrawAgreed)
        ServicesBridge::shared().rankedGameEnded(winner);
    if (winner == kPersonWon) {
        Audio::getInstance()->playEffect(assets::sounds::kWin);
        gameData_->updateTotalMatchsWon_AIMode();
    } else if (winner == kComputerWon) {
        Audio::getInstance()->playEffect(assets::sounds::kLose);
    }
}

void AIPlayingScene::onUndoCallback(int /*count*/) {
    if (!playerMayAct_) return;
    // Two half-moves, the computer's answer and the person's move before it, so that the person is
    // to move again.
    PlayingScene::onUndoCallback(2);
    configImage();
}
