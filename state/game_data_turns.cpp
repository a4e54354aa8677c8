#include <cassert>

#include "rules/castling.h"
#include "rules/deep/levels.h"
#include "rules/execute.h"
#include "rules/movegen.h"
#include "rules/search.h"
#include "state/computer_player.h"
#include "state/game_data.h"
#include "state/match_rules.h"
#include "state/move_undo.h"

namespace {

bool sameMove(const Move* a, const Move* b) {
    return a->piece == b->piece && a->fromRow == b->fromRow && a->fromCol == b->fromCol &&
           a->toRow == b->toRow && a->toCol == b->toCol;
}

// A move counts as repeated from its third occurrence in the window, and the loop needs each
// side to have repeated a move that often. This reads moves, not positions: the game ends on a
// repeated position (gameStatus), and the queue is kept for what reads it.
const int kRepeatCount = 3;

}  // namespace

void GameData::excuteHumanMove(Move* move) {
    const bool team2 = isTeam_2(move->piece);
    const castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(*move, team2);
    if (matchFollows_ && match_.team2ToMove() == team2 &&
        match_.play(squares.from, squares.to, move->promotion).played) {
        showMatchPosition();
    } else {
        // A board set by hand: the move is played on it alone.
        matchFollows_ = false;
        executeMove(chessBroad_, move, prevMove_);
    }
    destroyMove(prevMove_);
    prevMove_ = move;
}

void GameData::setNewPreMove(const Move* move) {
    Move* copy = cloneMove(move);
    destroyMove(prevMove_);
    prevMove_ = copy;
}

void GameData::enqueueMove() {
    if (queueFull_ == 1) {
        destroyMove(moveQueue_[queueIndex_]);
        moveQueue_[queueIndex_] = nullptr;
    }
    moveQueue_[queueIndex_] = cloneMove(prevMove_);
    ++queueIndex_;
    if (queueIndex_ == kMoveQueueSize) {
        queueFull_ = 1;
        queueIndex_ = 0;
    }
}

bool GameData::moveLoopDetected() const {
    int window = queueFull_ == 1 ? kMoveQueueSize : queueIndex_;
    int classOf[kMoveQueueSize] = {};
    int members[kMoveQueueSize + 1] = {};
    int8_t pieceOfClass[kMoveQueueSize + 1] = {};
    int classes = 0;
    for (int i = 0; i < window; ++i) {
        if (classOf[i] != 0 || moveQueue_[i] == nullptr) continue;
        classOf[i] = ++classes;
        pieceOfClass[classes] = moveQueue_[i]->piece;
        for (int j = i + 1; j < window; ++j) {
            if (classOf[j] == 0 && moveQueue_[j] != nullptr &&
                sameMove(moveQueue_[i], moveQueue_[j])) {
                classOf[j] = classes;
            }
        }
    }
    for (int i = 0; i < window; ++i) ++members[classOf[i]];

    bool team1Repeats = false;
    bool team2Repeats = false;
    for (int c = 1; c <= classes; ++c) {
        if (members[c] < kRepeatCount) continue;
        if (isTeam_2(pieceOfClass[c])) {
            team2Repeats = true;
        } else {
            team1Repeats = true;
        }
    }
    return team1Repeats && team2Repeats;
}

bool GameData::matchDone() const {
    return !matchRules::hasLegalMove(positionOf(teamSelector(turn_)));
}

void GameData::notePosition() {
    // The model noted the position as it played the move.
    const int ply = static_cast<int>(vectorMoveUndo_.size()) - 1;
    if (ply >= 0) {
        const bool moverTeam2 = !turn_;
        replayNoteOf(ply, false).clockMs = clock().timed() ? clock().remainingMs(moverTeam2) : -1;
    }
}

RecordedMove& GameData::replayNoteOf(int ply, bool fresh) {
    assert(ply >= 0);
    // A note made for this ply before the move was taken back and played anew is stale.
    if (fresh || static_cast<int>(replayNotes_.size()) != ply + 1) {
        replayNotes_.resize(ply);
        replayNotes_.push_back(RecordedMove{});
    }
    return replayNotes_[ply];
}

MatchRecord GameData::matchRecord() const {
    MatchRecord record;
    record.setup = matchSetup();
    record.setup.incrementMs = clock().incrementMs();
    for (std::size_t ply = 0; ply < vectorMoveUndo_.size(); ++ply) {
        const MoveUndo& undo = *vectorMoveUndo_[ply];
        if (!isWellFormedRecord(undo)) break;
        const int team = teamOfPly(static_cast<int>(ply));
        const Move move = moveOfRecord(undo, team);
        castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(move, team == TEAM_2);
        const bool promotes =
            !isCastlingRecord(undo) && isPromotionMove(undo.movedPiece, undo.toRow);
        RecordedMove entry = ply < replayNotes_.size() ? replayNotes_[ply] : RecordedMove{};
        entry.move = recordedMoveName(squares.from, squares.to, promotes ? promotionKind(&move) : 0,
                                      humanColor_);
        record.moves.push_back(entry);
    }
    return record;
}

const std::vector<PlayedPosition>& GameData::getPlayedPositions() const {
    return match_.playedPositions();
}

GameStatus GameData::gameStatus() const {
    return matchRules::status(positionOf(teamSelector(turn_)), getPlayedPositions());
}

Move* GameData::getHint(const int& team, const int& depth, const int& level) const {
    return bestMove(chessBroad_, team, prevMove_, searchDepthUsed(depth, chessBroad_), level);
}

Move* GameData::getComputeMove(const int& team) {
    // Levels 4-5: the whole deep search at once; the play screen thinks beside the frame loop.
    const int64_t clockMs = (team == TEAM_1 ? getTimePlayer1() : getTimePlayer2()) * int64_t{1000};
    ComputerChoice choice = ComputerPlayer(level_).choose(positionOf(team), getPlayedPositions(),
                                                          DeepLimits{}, clockMs);
    if (!choice.found) return nullptr;
    Move* move = cloneMove(&choice.move);
    noteComputerMove(move, choice.rng, choice.nodes);
    return move;
}

std::vector<int> GameData::legalTargets(int square) const {
    return matchRules::legalTargets(positionOf(teamSelector(turn_)), square);
}

MatchPosition GameData::positionOf(int team) const {
    MatchPosition position;
    position.board = *chessBroad_;
    position.team = team;
    position.castling = saveCastlingRights();
    position.previousMove = *prevMove_;
    return position;
}

DeepRoot GameData::deepRootFor(int team) const {
    return matchRules::deepRootOf(positionOf(team), getPlayedPositions());
}

void GameData::recordComputerMove(const Move* move, int64_t nodes) {
    noteComputerMove(move, -1, nodes);
}

void GameData::noteComputerMove(const Move* move, int64_t rng, int64_t nodes) {
    if (move == nullptr) return;
    makeUndoPoint(move->fromRow, move->fromCol, move->toRow, move->toCol);
    RecordedMove& note = replayNoteOf(static_cast<int>(vectorMoveUndo_.size()) - 1, true);
    note.rng = rng;
    note.nodes = nodes;
}
