// The settings popup opened from the play screen, and the four hooks through which the board
// follows each change at once: legal-move highlight, last-move markers, coordinates and theme.
#include <string>

#include "assets/resources.h"
#include "engine/sprite.h"
#include "menus/selector.h"
#include "menus/settings_popup.h"
#include "play/highlight_frames.h"
#include "play/playing_scene.h"
#include "play/top_button_pictures.h"
#include "state/game_data.h"

namespace {

// One above the 5 that playing_scene_review.cpp gives its board and step buttons, so the popup
// covers both.
constexpr int kPopupZ = 6;
// These hold frame names, not pictures, so the same two constants serve after a theme change:
// loading a name again is what fetches the new picture.
const char* const kWhiteKing = assets::pieceFrame(KING, true);
const char* const kBlackKing = assets::pieceFrame(KING, false);

// Both faces change together; otherwise a button would fall back to the old theme's picture while
// held down.
void repicture(engine::Button* button, const topButtons::Pictures& pictures) {
    button->loadPictures(pictures.normal, pictures.pressed);
}

}  // namespace

// Unlike canReview(), which also lets a finished game through, this needs a running game and the
// person's turn to act. An open promotion picker does not block it but is closed first.
void PlayingScene::showPopupSettings() {
    if (!gameRunning_ || !playerMayAct_) return;
    // A move waiting for its promotion piece is cancelled, as by a tap beside the picker.
    if (promotionPicker_ != nullptr) {
        closePromotionPicker();
        clearChoiceBlock();
        clearMoveBlock();
        selectedPiece_ = nullptr;
    }
    Selector* legalMoves =
        Selector::createSelector(this, &PlayingScene::settingsHighlightLegalMoves);
    Selector* lastMove = Selector::createSelector(this, &PlayingScene::settingsHighlightLastMove);
    Selector* coordinates = Selector::createSelector(this, &PlayingScene::settingsCoordinates);
    Selector* themes = Selector::createSelector(this, &PlayingScene::settingsThemes);
    SettingsPopup* popup = SettingsPopup::createPopup();
    // Each selector ties one setting to a method of this scene, so the board can follow a change
    // while the popup is still open.
    popup->setCallback(legalMoves, lastMove, coordinates, themes);
    popup->setGameCallback(Selector::createSelector(this, &PlayingScene::settingsNotation),
                           Selector::createSelector(this, &PlayingScene::onCopyGameCallback));
    addChild(popup, kPopupZ);
}

// The new value is read from gameData_ and not from the sender, so the setting has to be stored
// before this hook runs. The same holds for the last-move and coordinates hooks.
void PlayingScene::settingsHighlightLegalMoves(engine::Counted* /*sender*/) {
    bool visible = gameData_->getHighlightLegalMoves();
    for (ChessMan* block : moveBlocks_) block->setVisible(visible);
}

void PlayingScene::settingsHighlightLastMove(engine::Counted* /*sender*/) {
    bool visible = gameData_->getHighlightLastMove();
    for (engine::Sprite* marker : {team1LastMoveMarker_, team2LastMoveMarker_,
                                   team1LastMoveFromMarker_, team2LastMoveFromMarker_}) {
        marker->setVisible(visible);
    }
}

void PlayingScene::settingsCoordinates(engine::Counted* /*sender*/) {
    if (coordinates_ != nullptr) coordinates_->setVisible(gameData_->getCoordinates());
}

void PlayingScene::settingsThemes(engine::Counted* /*sender*/) {
    repicture(menuButton_, topButtons::kMenu);
    repicture(hintButton_, topButtons::kHint);
    repicture(undoButton_, topButtons::kUndo);
    repicture(settingsButton_, topButtons::kSettings);
    // The pager's arrows are the theme's too.
    if (auto* previous = dynamic_cast<engine::Button*>(getChildByTag(kTagPreviousPage)))
        repicture(previous, assets::frames::kPagePreviousButton);
    // The cast gives null when no child has the tag or the child is no button, and the arrow is
    // then skipped.
    if (auto* next = dynamic_cast<engine::Button*>(getChildByTag(kTagNextPage)))
        repicture(next, assets::frames::kPageNextButton);

    clockBackground_->initWithFrameName(assets::frames::kClockBackground);
    // Team 1 wears the person's colour: with getHumanColor() true its clock shows the white king
    // and Team 2's the black one, otherwise the reverse.
    bool team1White = gameData_->getHumanColor();
    team1ClockIcon_->initWithFrameName(team1White ? kWhiteKing : kBlackKing);
    team2ClockIcon_->initWithFrameName(team1White ? kBlackKing : kWhiteKing);

    background_->initWithFrameName(assets::frames::kPlayBackground);
    boardPicture_->initWithFrameName(assets::frames::kBoard);
    if (coordinates_ != nullptr) coordinates_->initWithFrameName(assets::frames::kCoordinates);

    // On the board, in the captured rows and out of play alike.
    for (ChessMan* piece : allPieces_) onChangeThemes(piece);

    // The frame of a move block depends on its value, so each is looked up again instead of
    // sharing one name.
    for (ChessMan* block : moveBlocks_)
        block->initWithFrameName(highlightFrames::moveBlock(block->getValue()));
    if (choiceBlock_ != nullptr) choiceBlock_->initWithFrameName(assets::frames::kSquareHighlight);

    capturesPageBackground_->initWithFrameName(assets::frames::kCapturesPage);
    // With or without its line stripes, as the pager's height chose it.
    const std::string historyPage = historyPageBackground_->getFrameName();
    // The sprite is loaded again under its own current name, held in a local copy while the sprite
    // is set up anew. Naming a fixed frame here could swap the striped page for the plain one.
    historyPageBackground_->initWithFrameName(historyPage);

    for (ChessMan* icon : historyIcons_) onChangeThemes(icon);

    for (engine::Sprite* marker : {team1LastMoveMarker_, team2LastMoveMarker_,
                                   team1LastMoveFromMarker_, team2LastMoveFromMarker_}) {
        marker->initWithFrameName(assets::frames::kLastMove);
    }
    team1CheckGlow_->initWithFrameName(assets::frames::kCheckGlow);
    team2CheckGlow_->initWithFrameName(assets::frames::kCheckGlow);
    turnMarker_->initWithFrameName(assets::frames::kTurnMarker);
}

// The picture follows from the piece's value alone, so board pieces and history icons can share
// this method.
void PlayingScene::onChangeThemes(ChessMan* piece) {
    piece->initWithFrameName(getNameByValue(piece->getValue()));
}
