/*
 * Plays, takes back and judges half-moves while keeping the match model, the shown board, the undo
 * records and the castling rights in step. A move first gets its undo point from the board as it
 * still stands, then goes through playOnModel, and a copy of it becomes the previous move. The
 * caller passes the turn afterwards, and notePosition relies on that having happened. Once the
 * model cannot play a move, matchFollows_ turns false and the rules work on positionOf, a value
 * built from the board, the previous move and the castling rights.
 */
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

// The promotion kind is not compared, so the same pawn step counts as equal whichever piece it
// became.
bool sameMove(const Move* a, const Move* b) {
    return a->piece == b->piece && a->fromRow == b->fromRow && a->fromCol == b->fromCol &&
           a->toRow == b->toRow && a->toCol == b->toCol;
}

// A move counts as repeated from its third occurrence in the window, and the loop needs each
// side to have repeated a move that often. This reads moves, not positions: the game ends on a
// repeated position (gameStatus), and the queue is kept for what reads it.
const int kRepeatCount = 3;

// How the position a result was judged on stands; a flag fall is not the position's.
GameStatus statusOfResult(const MatchResult& result) {
    switch (result.reason) {
        case EndReason::Checkmate:
            return GameStatus::CHECKMATE;
        case EndReason::Stalemate:
            return GameStatus::STALEMATE;
        case EndReason::Repetition:
            return GameStatus::REPETITION;
        case EndReason::FiftyMoves:
            return GameStatus::FIFTY_MOVE;
        case EndReason::InsufficientMaterial:
            return GameStatus::INSUFFICIENT;
        // These ends say nothing about the position, so they give the same answer as a game still
        // running.
        case EndReason::Time:
        case EndReason::Resigned:
        case EndReason::DrawAgreed:
        case EndReason::None:
            break;
    }
    return GameStatus::PLAYING;
}

}  // namespace

// Takes ownership of move, which must not be the object prevMove_ already points at, as that one
// is destroyed here. The undo point has to exist before the call, since the board is changed by
// it.
void GameData::excuteHumanMove(Move* move) {
    playOnModel(*move);
    destroyMove(prevMove_);
    prevMove_ = move;
}

PlayedMove GameData::playOnModel(const Move& move) {
    // The side comes from the moving piece, not from turn_. If the model has the other side to
    // move, or refuses the move, the board path below takes over.
    const bool team2 = isTeam_2(move.piece);
    const castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(move, team2);
    if (matchFollows_ && match_.team2ToMove() == team2) {
        PlayedMove played = match_.play(squares.from, squares.to, move.promotion);
        if (played.played) {
            showMatchPosition();
            return played;
        }
    }
    // A board set by hand: the move is played on it alone.
    matchFollows_ = false;
    MatchPosition position = positionOf(teamSelector(team2));
    const MoveOutcome done = matchRules::play(&position, move);
    *chessBroad_ = position.board;
    *prevMove_ = position.previousMove;
    // The castling rights are not part of the board, so they have to be written back separately.
    restoreCastlingRights(position.castling);
    PlayedMove played = playedMoveOf(move, done);
    played.check = matchRules::sideToMoveInCheck(position);
    // The history passed here is this one position, so earlier occurrences do not count towards a
    // repetition.
    played.status = matchRules::status(position, {matchRules::firstPlayed(position)});
    return played;
}

PlayedMove GameData::playMove(int from, int to, int promotion) {
    Move move{};
    if (!matchRules::legalMove(positionOf(teamSelector(turn_)), from, to,
                               static_cast<int8_t>(promotion), &move))
        return {};
    // The record reads the moved and captured pieces from the board, so it must be made before the
    // move is played. An illegal move has returned by now and leaves no record.
    makeUndoPoint(move.fromRow, move.fromCol, move.toRow, move.toCol, move.promotion);
    PlayedMove played = playOnModel(move);
    destroyMove(prevMove_);
    prevMove_ = cloneMove(&move);
    return played;
}

ComputerChoice GameData::chooseComputerMove() const { return chooseFor(teamSelector(turn_)); }

ComputerChoice GameData::chooseFor(int team) const {
    // Levels 4-5: the whole deep search at once; the play screen thinks beside the frame loop.
    const int64_t clockMs = (team == TEAM_1 ? getTimePlayer1() : getTimePlayer2()) * int64_t{1000};
    // The clock goes in as milliseconds, so 300 seconds become 300000, and an untimed game stays
    // negative.
    return ComputerPlayer(level_).choose(positionOf(team), getPlayedPositions(), DeepLimits{},
                                         clockMs);
}

PlayedMove GameData::playComputerMove(const ComputerChoice& choice) {
    if (!choice.found) return {};
    // Pushes the undo record as well, so it has to come before the board changes.
    noteComputerMove(&choice.move, choice.rng, choice.nodes);
    PlayedMove played = playOnModel(choice.move);
    destroyMove(prevMove_);
    prevMove_ = cloneMove(&choice.move);
    return played;
}

bool GameData::takeBackMove(MoveUndo* taken) {
    if (vectorMoveUndo_.empty()) return false;
    *taken = *vectorMoveUndo_.back();
    // The side that played the newest move is the one not to move now.
    if (!matchFollows_) undoMoveOnBoard(chessBroad_, *taken, teamSelector(!turn_));
    // Deletes the record, which is why it was copied to taken first. While the model is followed,
    // this also undoes the move there.
    popBackUndo();
    turn_ = !turn_;
    if (matchFollows_) {
        showMatchPosition();
    } else {
        rebuildGameHistoryState();
    }
    return true;
}

// Copies before destroying, so passing the current previous move itself works.
void GameData::setNewPreMove(const Move* move) {
    Move* copy = cloneMove(move);
    destroyMove(prevMove_);
    prevMove_ = copy;
}

// Stores a copy of prevMove_ in a ring of kMoveQueueSize slots. queueIndex_ is the next slot to
// write; after the first wrap that slot holds the oldest move, which is freed first.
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

// Groups equal moves in the window into classes numbered from 1, then looks for a class of at
// least three on each side. If both sides shuttle a piece, A C B D A C B D A C, then A and C each
// occur three times at the tenth move and the result is true.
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
    // Empty slots keep class 0 and are counted in members[0], which the loop below skips.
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

// True only when the side to move has no legal move; draws are reported by gameStatus.
bool GameData::matchDone() const {
    return !matchRules::hasLegalMove(positionOf(teamSelector(turn_)));
}

void GameData::notePosition() {
    // The model noted the position as it played the move.
    const int ply = static_cast<int>(vectorMoveUndo_.size()) - 1;
    if (ply >= 0) {
        const bool moverTeam2 = !turn_;
        // Asks for the existing note, so the search data noteComputerMove stored for this ply
        // survives. The mover is the side not to move now.
        replayNoteOf(ply, false).clockMs = clock().timed() ? clock().remainingMs(moverTeam2) : -1;
    }
}

RecordedMove& GameData::replayNoteOf(int ply, bool fresh) {
    assert(ply >= 0);
    // A note made for this ply before the move was taken back and played anew is stale.
    if (fresh || static_cast<int>(replayNotes_.size()) != ply + 1) {
        // Cuts off notes from ply on, or pads with default ones when too few were kept: with none
        // kept and ply 6, six defaults precede the new note. The returned reference lasts only
        // until the vector changes again.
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
        // The record ends before the first malformed entry, so what is returned is still an
        // unbroken run from the start.
        if (!isWellFormedRecord(undo)) break;
        const int team = teamOfPly(static_cast<int>(ply));
        const Move move = moveOfRecord(undo, team);
        castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(move, team == TEAM_2);
        const bool promotes =
            !isCastlingRecord(undo) && isPromotionMove(undo.movedPiece, undo.toRow);
        // There can be fewer notes than undo records; a move without one gets default values.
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

bool GameData::modelInStep() const {
    // Between playing a move and setTurn this is false, because the model has already passed the
    // turn.
    return !matchFollows_ || (match_.plies() == static_cast<int>(vectorMoveUndo_.size()) &&
                              match_.team2ToMove() == turn_);
}

bool GameData::showsModel() const {
    return matchFollows_ && match_.team2ToMove() == turn_ &&
           positionKeyOf(positionOf(teamSelector(turn_))) == positionKeyOf(match_.position());
}

GameStatus GameData::gameStatus() const {
    // The model judged the position as it played the move that led to it.
    if (showsModel()) return statusOfResult(match_.result());
    // Judges the shown board, but with the positions the model has played as its history.
    return matchRules::status(positionOf(teamSelector(turn_)), getPlayedPositions());
}

// The caller owns the returned move. The model path takes no depth, so it is used only when depth
// is the level's own.
Move* GameData::getHint(const int& team, const int& depth, const int& level) const {
    // The side to move of the game in play: the search runs on the model's position.
    if (showsModel() && team == teamSelector(turn_) && depth == searchDepthOfLevel(level)) {
        Move move{};
        return matchRules::fixedDepthMove(match_.position(), level, &move) ? cloneMove(&move)
                                                                           : nullptr;
    }
    return bestMove(chessBroad_, team, prevMove_, searchDepthUsed(depth, chessBroad_), level);
}

// Chooses a move and pushes its undo record but does not play it. The caller owns the result and
// must play it on the same board; a second call would push a second record.
Move* GameData::getComputeMove(const int& team) {
    ComputerChoice choice = chooseFor(team);
    if (!choice.found) return nullptr;
    Move* move = cloneMove(&choice.move);
    noteComputerMove(move, choice.rng, choice.nodes);
    return move;
}

std::vector<int> GameData::legalTargets(int square) const {
    return matchRules::legalTargets(positionOf(teamSelector(turn_)), square);
}

// Copies everything, so rules can change the result without touching the game. The board and
// previous move must not be null.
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
    // The record was just pushed, so its ply is the last index. A fresh note drops whatever an
    // earlier move at this ply left.
    RecordedMove& note = replayNoteOf(static_cast<int>(vectorMoveUndo_.size()) - 1, true);
    note.rng = rng;
    note.nodes = nodes;
}
