// Picking up a piece, the move blocks, making a move and showing it.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "assets/resources.h"
#include "engine/actions.h"
#include "engine/preferences.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "play/board_geometry.h"
#include "play/highlight_frames.h"
#include "play/play_observer.h"
#include "play/playing_scene.h"
#include "rules/castling.h"
#include "services/audio.h"
#include "services/k_frameworks.h"
#include "state/game_data.h"
#include "state/match.h"
#include "state/move_undo.h"

namespace {

// Turns touches, keys and direct calls by square index into selections and moves, and then shows
// each played move on the board. The input paths for taps and drops meet in tapOn, which decides
// by the current state whether a tap leaves a review, answers the promotion picker, plays to a
// move block or selects a piece. makePlayerMove then changes the game model first and drives the
// pictures, the history and the next turn from the PlayedMove it gets back. Pieces, move blocks
// and picker choices are all found by their square index, so that index must change together with
// the move, even while the picture is still sliding.
constexpr float kSecondsPerUnit = 0.005f;
constexpr float kLongestSlide = 0.5f;
// The captured piece leaves and a pawn changes after this share of the slide, when the moving
// piece has nearly arrived.
constexpr float kCaptureShare = 0.8f;
constexpr float kReducedSlideShare = 0.2f;
constexpr int kShown = 255;
constexpr int kHidden = 0;
// The promotion picker: above the pieces, below the popups.
constexpr int kPickerZ = 5;
constexpr float kPickerInset = 4;
const engine::Color kPickerShade(20, 12, 6, 140);
const engine::Color kPickerFrame(196, 150, 62);
const engine::Color kPickerTile(246, 236, 212);
// A press becomes a drag once the finger has moved this far (design units).
constexpr float kDragStart = 12;
constexpr int kPieceZ = 4;
// A dragged piece is drawn above the other pieces.
constexpr int kDraggedZ = 5;

// A slide of 60 units takes 0.3 seconds, and from 100 units on the cap of 0.5 holds. With reduced
// motion these become 0.06 and 0.1.
float slideSeconds(engine::Vec2 from, engine::Vec2 to) {
    float seconds = std::min(kFrameworks::distance(from, to) * kSecondsPerUnit, kLongestSlide);
    // Less motion: a fifth of the slide, so that the piece is still seen to go.
    return engine::prefersReducedMotion() ? seconds * kReducedSlideShare : seconds;
}

}  // namespace

void PlayingScene::addTouch() {
    engine::TouchListener listener;
    listener.swallowTouches = true;
    listener.onBegan = [this](engine::Touch* touch, engine::TouchEvent* event) {
        return TouchBegan(touch, event);
    };
    listener.onMoved = [this](engine::Touch* touch, engine::TouchEvent* event) {
        TouchMoved(touch, event);
    };
    listener.onEnded = [this](engine::Touch* touch, engine::TouchEvent* event) {
        touchReleased(touch, event);
    };
    // A touch taken away by the system puts a dragged piece back and is not treated as a tap.
    listener.onCancelled = [this](engine::Touch*, engine::TouchEvent*) { cancelDrag(); };
    setTouchListener(listener);
}

// Remembers the piece under the finger without selecting it, since the press may still turn out to
// be a tap or a drag.
bool PlayingScene::TouchBegan(engine::Touch* touch, engine::TouchEvent*) {
    cancelDrag();
    if (playerMayAct_ && gameRunning_ && promotionPicker_ == nullptr && reviewPly_ < 0) {
        ChessMan* piece = chessManChoiced(touch->getLocation());
        pressed_ = engine::Keep<ChessMan>(piece);
        // The offset between the piece and the finger is kept so that the piece does not jump to
        // centre itself under the finger when the drag starts.
        if (piece != nullptr) grip_ = piece->getPosition() - touch->getLocation();
    }
    // The touch is accepted even with no piece under it, because taps on move blocks, on the
    // picker and on a board under review are handled at its end.
    return true;
}

// Waits until the finger has gone far enough, then selects the piece and lets it follow. Until
// then the press still counts as a tap.
void PlayingScene::TouchMoved(engine::Touch* touch, engine::TouchEvent*) {
    ChessMan* piece = pressed_.get();
    if (piece == nullptr) return;
    if (!dragging_) {
        if (kFrameworks::distance(touch->getLocation(), touch->getStartLocation()) < kDragStart)
            return;
        // Checked again because things may have changed since the press, for instance the turn,
        // the end of the game or the piece having moved to a captured row, where its parent is no
        // longer this scene.
        if (!playerMayAct_ || !gameRunning_ || piece->getParent() != this) {
            pressed_ = engine::Keep<ChessMan>();
            return;
        }
        // A piece that a tap had already selected keeps its blocks and highlight, so the drag just
        // continues from there.
        if (selectedPiece_ != piece) {
            // Picked up as a tap on it would.
            clearChoiceBlock();
            clearMoveBlock();
            selectedPiece_ = nullptr;
            Audio::getInstance()->playEffect("touch.wav");
            showMoveBlock(piece);
            // Must be set before showChoiceBlock, which reads the square from it.
            selectedPiece_ = piece;
            showChoiceBlock();
        }
        dragging_ = true;
        piece->setLocalZOrder(kDraggedZ);
    }
    piece->setPosition(touch->getLocation() + grip_);
}

// Ends a press either as a tap or as a drop. A drop on a move block is passed on like the second
// tap of a move, and a drop elsewhere sends the piece back to its square but leaves it selected,
// so the move can still be finished with a tap.
void PlayingScene::touchReleased(engine::Touch* touch, engine::TouchEvent* event) {
    if (!dragging_) {
        pressed_ = engine::Keep<ChessMan>();
        TouchEnded(touch, event);
        return;
    }
    ChessMan* piece = pressed_.get();
    bool move = playerMayAct_ && gameRunning_ && selectedPiece_ == piece &&
                moveBlockChoiced(touch->getLocation()) != nullptr;
    if (!move) {
        cancelDrag();
        return;
    }
    // The drag is closed before the move is made, so that a later cancelDrag finds no piece and
    // cannot pull this one out of its slide.
    dragging_ = false;
    pressed_ = engine::Keep<ChessMan>();
    piece->setLocalZOrder(kPieceZ);
    // The move, as the second tap: the piece slides the rest of the way from where it was let go.
    TouchEnded(touch, event);
    // A promotion waits for its piece to be chosen with the pawn on its own square.
    if (promotionPicker_ != nullptr) piece->setPosition(getPositionByIndex(piece->getIndex()));
}

// May be called at any time: without a drag it just forgets the pressed piece. Dragging leaves the
// piece's index alone, so the index still gives the square to return to.
void PlayingScene::cancelDrag() {
    ChessMan* piece = pressed_.get();
    pressed_ = engine::Keep<ChessMan>();
    if (!dragging_) return;
    dragging_ = false;
    if (piece == nullptr) return;
    piece->setLocalZOrder(kPieceZ);
    piece->setPosition(getPositionByIndex(piece->getIndex()));
}

void PlayingScene::addKeys() {
    engine::KeyListener keys;
    keys.onKey = [this](const engine::KeyPress& press) { return keyPressed(press); };
    setKeyListener(keys);
}

// Maps a key to an on-screen button and returns whether the key was used. The review's keys are
// tried before the general ones, so Escape closes a review first and presses the settings button
// only when there is none.
bool PlayingScene::keyPressed(const engine::KeyPress& press) {
    engine::Button* button = nullptr;
    // Under review Home, Left, Right and End press first, back, forward and last.
    const char* const stepKeys[] = {"Home", "Left", "Right", "End"};
    for (int i = 0; i < 4; ++i)
        if (press.is(stepKeys[i])) button = reviewPly_ >= 0 ? stepButtons_[i] : nullptr;
    // Keys of the engine's review (n, p: the next and the previous marked move).
    if (reviewPly_ >= 0 && engineReviewKey(press)) return true;
    // Escape leaves a review for the live board (a finished game's for its result page).
    if (press.is("Escape") && reviewPly_ >= 0) {
        cancelDrag();
        closeReview();
        return true;
    }
    if (press.is("z", engine::kCtrl))
        button = undoButton_;
    else if (press.is("h"))
        button = hintButton_;
    else if (press.is("Escape"))
        button = settingsButton_;
    // A button that is absent, hidden or disabled leaves the key unused, so a key can do no more
    // than a tap could.
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) return false;
    cancelDrag();
    // Goes through the same handler as a finger lifted from the button, so both ways behave alike.
    touchEventListener(button, engine::WidgetEvent::Ended);
    return true;
}

void PlayingScene::TouchEnded(engine::Touch* touch, engine::TouchEvent*) {
    if (tapTrySquareAt(touch->getLocation())) return;  // a move tried under review
    tapOn(tapTargetAt(touch->getLocation()));
}

// The same as a tap, for a caller that knows the square and not a point on the screen. The index
// must be from 0 to 63.
void PlayingScene::pressSquare(int index) {
    assert(index >= 0 && index < 64);
    if (tapTrySquare(index)) return;  // a move tried under review
    tapOn(tapTargetOn(index));
}

// Collects what lies under the point without deciding which of the three counts; tapOn chooses by
// the state of the game. More than one can be set, as with a picker choice drawn over a piece.
PlayingScene::TapTarget PlayingScene::tapTargetAt(engine::Vec2 location) const {
    return TapTarget{promotionChoiced(location), moveBlockChoiced(location),
                     chessManChoiced(location)};
}

// The counterpart by square index. As with a touch, it finds pieces of the side to move and not
// the opponent's.
PlayingScene::TapTarget PlayingScene::tapTargetOn(int index) const {
    auto on = [index](const ChessManList& list) -> ChessMan* {
        for (ChessMan* man : list)
            if (man->getIndex() == index) return man;
        return nullptr;
    };
    return TapTarget{on(promotionChoices_), on(moveBlocks_),
                     on(gameData_->getTurn() ? team2Pieces_ : team1Pieces_)};
}

// Handles one tap. The states are tested in a fixed order: review, open picker, selected piece,
// nothing selected. Each of the earlier ones uses up the tap or passes on just what is left of it.
void PlayingScene::tapOn(const TapTarget& target) {
    if (!playerMayAct_ || !gameRunning_) return;
    // A tap on the board under review brings back the live position, and does nothing else.
    if (reviewPly_ >= 0) {
        leaveReview();
        return;
    }

    if (promotionPicker_ != nullptr) {
        ChessMan* choice = target.choice;
        // The kind and the two pointers are read before closePromotionPicker, which clears the
        // choices and resets both members.
        int kind = choice != nullptr ? pieceKind(choice->getValue()) : 0;
        ChessMan* piece = promotionPiece_;
        ChessMan* block = promotionBlock_;
        closePromotionPicker();
        clearChoiceBlock();
        if (choice != nullptr) {
            // A queen is passed as 0, the same value a move made without the picker passes.
            makePlayerMove(piece, block, kind == QUEEN ? 0 : kind);
        } else {
            // The move is cancelled: the pawn never left its square.
            clearMoveBlock();
            selectedPiece_ = nullptr;
            playObserver::get().selectionChanged(*this);
        }
        return;
    }
    clearChoiceBlock();

    if (selectedPiece_ != nullptr) {
        ChessMan* block = target.block;
        if (block != nullptr) {
            // The picker appears if the setting asks for it and the pawn would reach its last row.
            // Otherwise the move is played straight away with promotion 0.
            if (gameData_->getChoosePromotion() &&
                isPromotionMove(selectedPiece_->getValue(), block->getIndex() / 8)) {
                // The highlight was cleared above, but the pawn stays selected while the picker is
                // open, so it is drawn again.
                showChoiceBlock();
                showPromotionPicker(selectedPiece_, block);
                return;
            }
            makePlayerMove(selectedPiece_, block, 0);
            return;
        }
        // The tap missed the blocks, so the selection is dropped and the same tap is tried again
        // with its piece alone. That lets a tap on another own piece switch the selection at once.
        // With nothing selected the inner call cannot come back here, so it nests one level deep.
        clearMoveBlock();
        selectedPiece_ = nullptr;
        ChessMan* before = selectedPiece_;
        tapOn(TapTarget{nullptr, nullptr, target.piece});
        // If the inner call selected a piece it has already told the observer, so the change is
        // reported here only when nothing new was picked.
        if (selectedPiece_ == before) playObserver::get().selectionChanged(*this);
        return;
    }

    ChessMan* piece = target.piece;
    if (piece == nullptr) return;
    Audio::getInstance()->playEffect(assets::sounds::kTouch);
    showMoveBlock(piece);
    selectedPiece_ = piece;
    showChoiceBlock();
    playObserver::get().selectionChanged(*this);
}

// Plays the selected piece to a square without opening the picker, with the promotion named by the
// caller. It returns false, changing nothing, when the square has no move block.
bool PlayingScene::moveSelectedTo(int to, int promotion) {
    if (!playerMayAct_ || !gameRunning_ || selectedPiece_ == nullptr) return false;
    ChessMan* block = tapTargetOn(to).block;
    if (block == nullptr) return false;
    makePlayerMove(selectedPiece_, block, promotion == QUEEN ? 0 : promotion);
    return true;
}

// Answers the open picker as a tap on that piece would. With the picker closed the list of choices
// is empty and the result is false.
bool PlayingScene::choosePromotion(int kind) {
    for (ChessMan* choice : promotionChoices_) {
        if (pieceKind(choice->getValue()) != kind) continue;
        tapOn(TapTarget{choice, nullptr, nullptr});
        // The loop must stop here, because tapOn has closed the picker and cleared the list it
        // runs over.
        return true;
    }
    return false;
}

void PlayingScene::cancelSelection() {
    if (selectedPiece_ == nullptr) return;
    // A move waiting for its promotion piece is cancelled with it.
    closePromotionPicker();
    clearMoveBlock();
    clearChoiceBlock();
    selectedPiece_ = nullptr;
    playObserver::get().selectionChanged(*this);
}

// The model plays first, because the pictures, the sound and the history all need its answer, and
// addHistory looks for the new record in the game. newTurn comes last, once the history and the
// selection match the new position.
void PlayingScene::makePlayerMove(ChessMan* piece, ChessMan* block, int promotion) {
    const PlayedMove played = excuteMoveData(piece->getIndex(), block->getIndex(), promotion);
    // A move block is a legal move: the model never refuses one.
    assert(played.played);
    // Where asserts are compiled out, a refused move ends as a cancelled selection and the
    // pictures stay as they were.
    if (!played.played) return cancelSelection();
    excuteMoveImage(piece, played);
    excuteCastlingRookImage(played);
    addHistory(isTeam_2(played.movedPiece), played.movedPiece, takenOnLandingSquare(played),
               played.from, played.to, promotion);
    clearMoveBlock();
    selectedPiece_ = nullptr;
    newTurn();
}

// Lays four choices over the board on the target square and the three squares behind it. The move
// is not played yet; the pawn and its block are remembered until tapOn gets an answer.
void PlayingScene::showPromotionPicker(ChessMan* piece, ChessMan* block) {
    // Closing also resets promotionPiece_ and promotionBlock_, so it has to come before they are
    // set.
    closePromotionPicker();
    promotionPiece_ = piece;
    promotionBlock_ = block;
    bool team2 = isTeam_2(piece->getValue());
    // Upside down for the player across the table, as that side's pieces are.
    float rotation = team2 && team2SitsAcross() ? -180 : 0;

    promotionPicker_ = engine::Node::create();
    promotionPicker_->setName(kPromotionPickerName);
    addChild(promotionPicker_, kPickerZ);

    // The board darkens so that the four pieces stand out.
    const float squareHeight = boardGeometry::squareHeight();
    const engine::Vec2 centre = boardGeometry::boardCentre();
    engine::ColorLayer* shade =
        engine::ColorLayer::create(kPickerShade, 8 * boardGeometry::kSquareWidth, 8 * squareHeight);
    shade->setPosition(centre.x - 4 * boardGeometry::kSquareWidth, centre.y - 4 * squareHeight);
    promotionPicker_->addChild(shade, 0);

    // From the promotion square inwards, along its column.
    int row = block->getIndex() / 8;
    int column = block->getIndex() % 8;
    // The step leads away from the board's edge. For Team 1 and a block on square 60 (row 7,
    // column 4) the choices stand on 60, 52, 44 and 36.
    int step = team2 ? 1 : -1;
    const int8_t kinds[] = {QUEEN, ROOK, BISHOP, KNIGHT};
    for (int i = 0; i < 4; ++i) {
        int square = (row + i * step) * 8 + column;
        engine::Vec2 at = getPositionByIndex(square);
        engine::ColorLayer* frame =
            engine::ColorLayer::create(kPickerFrame, boardGeometry::kSquareWidth, squareHeight);
        frame->setPosition(at.x - boardGeometry::kSquareWidth / 2, at.y - squareHeight / 2);
        promotionPicker_->addChild(frame, 1);
        // The tile is inset by 4 units on each side, so the frame beneath it shows as a border.
        engine::ColorLayer* tile =
            engine::ColorLayer::create(kPickerTile, boardGeometry::kSquareWidth - 2 * kPickerInset,
                                       squareHeight - 2 * kPickerInset);
        tile->setPosition(at.x - boardGeometry::kSquareWidth / 2 + kPickerInset,
                          at.y - squareHeight / 2 + kPickerInset);
        promotionPicker_->addChild(tile, 2);

        ChessMan* choice = createChessManWithValue(pieceCodeOf(team2, kinds[i]));
        choice->setPosition(at);
        // The index is what promotionChoiced and tapTargetOn look for, so a choice is found by its
        // square like a piece.
        choice->setIndex(square);
        choice->setRotation(rotation);
        promotionPicker_->addChild(choice, 3);
        promotionChoices_.pushBack(choice);
    }
    playObserver::get().promotionOffered(*this);
}

// Tests the full square and not the picture's outline, so a tap on the tile beside the piece
// counts too. With no picker open the list is empty and the result is null.
ChessMan* PlayingScene::promotionChoiced(engine::Vec2 position) const {
    const float halfHeight = boardGeometry::squareHeight() / 2;
    for (ChessMan* choice : promotionChoices_) {
        engine::Vec2 at = getPositionByIndex(choice->getIndex());
        if (std::abs(position.x - at.x) <= boardGeometry::kSquareWidth / 2 &&
            std::abs(position.y - at.y) <= halfHeight) {
            return choice;
        }
    }
    return nullptr;
}

// Does nothing when no picker is open. The selection and the move blocks are left for the caller,
// who either plays the move or cancels it.
void PlayingScene::closePromotionPicker() {
    if (promotionPicker_ == nullptr) return;
    promotionPicker_->removeFromParent(true);
    promotionPicker_ = nullptr;
    promotionChoices_.clear();
    promotionPiece_ = nullptr;
    promotionBlock_ = nullptr;
}

// Looks through the pieces of the side to move, so the opponent's cannot be picked up. If two
// pictures overlap at the point, the first in the list wins.
ChessMan* PlayingScene::chessManChoiced(engine::Vec2 position) const {
    const ChessManList& side = gameData_->getTurn() ? team2Pieces_ : team1Pieces_;
    for (ChessMan* man : side) {
        if (man->getBoundingBox().containsPoint(position)) return man;
    }
    return nullptr;
}

ChessMan* PlayingScene::moveBlockChoiced(engine::Vec2 position) const {
    for (ChessMan* block : moveBlocks_) {
        if (block->getBoundingBox().containsPoint(position)) return block;
    }
    return nullptr;
}

void PlayingScene::showMoveBlock(ChessMan* piece) {
    drawMoveBlock(gameData_->legalTargets(piece->getIndex()));
}

void PlayingScene::drawMoveBlock(const std::vector<int>& squares) {
    for (int square : squares) {
        ChessMan* block = drawMoveBlockAt(square);
        moveBlocks_.pushBack(block);
        // With the setting off the blocks are still created, just not drawn. moveBlockChoiced and
        // tapTargetOn do not look at visibility, so moves to them work the same.
        block->setVisible(gameData_->getHighlightLegalMoves());
    }
}

ChessMan* PlayingScene::drawMoveBlockAt(const int& index) {
    // A dot on an empty square, a ring around a piece it would take.
    int8_t value = getPieceAt(gameData_->getChessBroad(), index);
    return drawSquareMark(index, highlightFrames::moveBlock(value));
}

// Marks are ChessMan objects so that they carry a square index. They lie at z 3, below the pieces
// at 4.
ChessMan* PlayingScene::drawSquareMark(const int& index, const char* frame) {
    ChessMan* block = ChessMan::createChessManWithSpriteFrameName(frame);
    block->setPosition(getPositionByIndex(index));
    block->setIndex(index);
    block->setValue(getPieceAt(gameData_->getChessBroad(), index));
    addChild(block, 3);
    return block;
}

ChessMan* PlayingScene::drawMoveBlockAt(const int& row, const int& column) {
    return drawMoveBlockAt(row * 8 + column);
}

void PlayingScene::clearMoveBlock() {
    for (ChessMan* block : moveBlocks_.members()) block->removeFromParent(true);
    moveBlocks_.clear();
}

// Needs selectedPiece_ to be set, since the highlight goes on that piece's square.
void PlayingScene::showChoiceBlock() {
    choiceBlock_ = drawSquareMark(selectedPiece_->getIndex(), assets::frames::kSquareHighlight);
    // A king in check picked up keeps its glow over the selection: added again, it comes last.
    for (engine::Sprite* glow : {team1CheckGlow_, team2CheckGlow_}) {
        if (glow != nullptr && glow->isVisible()) addChild(glow, 3);
    }
}

void PlayingScene::clearChoiceBlock() {
    if (choiceBlock_ == nullptr) return;
    choiceBlock_->removeFromParent(true);
    choiceBlock_ = nullptr;
}

PlayedMove PlayingScene::excuteMoveData(const int& from, const int& to, const int& promotion) {
    return gameData_->playMove(from, to, promotion);
}

// Starts the slide and moves the markers at once, then leaves the removal of the captured piece
// and the promotion to a delayed call. The model has already played the move by now.
void PlayingScene::excuteMoveImage(ChessMan* piece, const PlayedMove& played) {
    const int to = played.to;
    engine::Vec2 destination = getPositionByIndex(to);
    // The square it leaves, wherever a drag let it go.
    engine::Vec2 origin = getPositionByIndex(piece->getIndex());
    // The piece taken stands beside the target after en passant; none taken, none found.
    const int takenSquare = played.captured != 0 ? played.capturedSquare : to;
    const int8_t promotedTo = played.promotedTo;
    playMoveSound(played);
    // Measured from where the picture is now, so a piece dropped close to its target has a short
    // way to go.
    moveDuration_ = slideSeconds(piece->getPosition(), destination);
    piece->runAction(engine::act::moveTo(moveDuration_, destination));
    // The index changes before the slide is over, so lookups by square already find the piece on
    // its new square.
    piece->setIndex(to);

    bool team2Moving = isTeam_2(played.movedPiece);
    ShowCurrentBlock(team2Moving ? team2LastMoveMarker_ : team1LastMoveMarker_, destination);
    ShowCurrentBlock(team2Moving ? team2LastMoveFromMarker_ : team1LastMoveFromMarker_, origin);

    int teamFlag = team2Moving ? 1 : 0;
    // With a slide of 0.5 seconds the call comes after 0.4. The lambda holds copies of the squares
    // and codes, because the PlayedMove reference may no longer be valid by then.
    runAction(
        engine::act::sequence({engine::act::delay(kCaptureShare * moveDuration_),
                               engine::act::call([this, takenSquare, teamFlag, to, promotedTo]() {
                                   afterExecuteMoveImage(takenSquare, teamFlag);
                                   if (promotedTo != 0)
                                       promoteSpriteOn(to, teamFlag == 1, promotedTo);
                               })}));
}

// Check comes before capture, so a capture that gives check plays the check sound.
void PlayingScene::playMoveSound(const PlayedMove& played) {
    Audio::getInstance()->playEffect(played.check           ? assets::sounds::kCheck
                                     : played.captured != 0 ? assets::sounds::kCapture
                                                            : assets::sounds::kMove);
}

// A negative rookFrom means the move was no castling. The rook has its own slide time and leaves
// moveDuration_, which belongs to the king's move, unchanged.
void PlayingScene::excuteCastlingRookImage(const PlayedMove& played) {
    if (played.rookFrom < 0) return;
    const int from = played.rookFrom, to = played.rookTo;
    for (ChessMan* rook : isTeam_2(played.movedPiece) ? team2Pieces_ : team1Pieces_) {
        if (rook->getIndex() != from) continue;
        engine::Vec2 destination = getPositionByIndex(to);
        rook->runAction(
            engine::act::moveTo(slideSeconds(rook->getPosition(), destination), destination));
        rook->setIndex(to);
        return;
    }
}

// Searches the opponents of the side that moved, so on a normal capture the mover, which already
// has the same index, is not taken by mistake. When nothing was captured no piece matches and
// nothing happens.
void PlayingScene::afterExecuteMoveImage(const int& index, const int& teamFlag) {
    ChessManList& opponents = teamFlag == 1 ? team1Pieces_ : team2Pieces_;
    for (ChessMan* man : opponents) {
        if (man->getIndex() != index) continue;
        // Keeps the piece alive between leaving its team's list and joining the captured row. The
        // loop ends right after, because the list has been changed under it.
        engine::Keep<ChessMan> keep(man);
        opponents.erase(man);
        addChessManToDead(man);
        break;
    }
}

void PlayingScene::promoteSpriteOn(int index, bool team2, int8_t code) {
    for (ChessMan* man : team2 ? team2Pieces_ : team1Pieces_) {
        if (man->getIndex() != index) continue;
        pawnUp(man, code);
        return;
    }
}

// Changes the pawn's picture and value in place, so the object keeps its index and its entry in
// the team's list. A code without a kind becomes a queen.
void PlayingScene::pawnUp(ChessMan* piece, int8_t code) {
    int kind = pieceKind(code);
    int8_t value = pieceCodeOf(piece->getTurn(), kind != 0 ? kind : QUEEN);
    piece->initWithFrameName(getNameByValue(value));
    piece->setValue(value);
}

void PlayingScene::drawCurrentBlock() {
    team2LastMoveMarker_ = engine::Sprite::createWithFrameName(assets::frames::kLastMove);
    team1LastMoveMarker_ = engine::Sprite::createWithFrameName(assets::frames::kLastMove);
    team2LastMoveFromMarker_ = engine::Sprite::createWithFrameName(assets::frames::kLastMove);
    team1LastMoveFromMarker_ = engine::Sprite::createWithFrameName(assets::frames::kLastMove);
    for (engine::Sprite* marker : {team2LastMoveMarker_, team1LastMoveMarker_,
                                   team2LastMoveFromMarker_, team1LastMoveFromMarker_}) {
        // Parked on square 0 until a move places them. Opacity says whether there is a move to
        // show and visibility follows the player's setting, so changing one does not lose the
        // other.
        marker->setPosition(getPositionByIndex(0));
        marker->setOpacity(kHidden);
        addChild(marker, 3);
        marker->setVisible(gameData_->getHighlightLastMove());
    }
    // Over the last move's wash, under the king.
    team1CheckGlow_ = engine::Sprite::createWithFrameName(assets::frames::kCheckGlow);
    team2CheckGlow_ = engine::Sprite::createWithFrameName(assets::frames::kCheckGlow);
    for (engine::Sprite* glow : {team1CheckGlow_, team2CheckGlow_}) {
        glow->setVisible(false);
        addChild(glow, 3);
    }
}

// Pairs an arrival marker with the marker of the square left. For any other sprite the result is
// null, and HideCurrentBlock then hides just the sprite it was given.
engine::Sprite* PlayingScene::fromMarkerOf(const engine::Sprite* marker) const {
    if (marker == team1LastMoveMarker_) return team1LastMoveFromMarker_;
    if (marker == team2LastMoveMarker_) return team2LastMoveFromMarker_;
    return nullptr;
}

void PlayingScene::ShowCurrentBlock(engine::Sprite* marker, engine::Vec2 position) {
    marker->setPosition(position);
    marker->setOpacity(kShown);
}

void PlayingScene::HideCurrentBlock(engine::Sprite* marker) {
    marker->setOpacity(kHidden);
    if (engine::Sprite* from = fromMarkerOf(marker)) from->setOpacity(kHidden);
}

// Marks the newest move of a continued game, without a slide, from its last record. With no
// records or a malformed last one the markers stay hidden.
void PlayingScene::showRestoredLastMove() {
    std::vector<MoveUndo*> records = gameData_->getVectorMoveUndo();
    if (records.empty() || !isWellFormedRecord(*records.back())) return;
    // The side that played the newest move is the one not to move now.
    bool team2Moved = !gameData_->getTurn();
    Move move = moveOfRecord(*records.back(), teamSelector(team2Moved));
    castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(move, team2Moved);
    // Both squares must be on the board before they are turned into screen positions.
    if (squares.from < 0 || squares.from > 63 || squares.to < 0 || squares.to > 63) return;
    ShowCurrentBlock(team2Moved ? team2LastMoveMarker_ : team1LastMoveMarker_,
                     getPositionByIndex(squares.to));
    ShowCurrentBlock(team2Moved ? team2LastMoveFromMarker_ : team1LastMoveFromMarker_,
                     getPositionByIndex(squares.from));
}

// Hides the pair of the side now to move, which marks its own previous move. The other side's pair
// is left as it is.
void PlayingScene::HideCurrentBlock() {
    // Once the game has ended too: the result page keeps the move that ended it marked.
    HideCurrentBlock(gameData_->getTurn() ? team2LastMoveMarker_ : team1LastMoveMarker_);
}
