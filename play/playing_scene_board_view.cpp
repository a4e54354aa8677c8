// The board, its coordinates and the piece sprites.
#include "assets/resources.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "play/board_geometry.h"
#include "play/playing_scene.h"
#include "shell/theme_table.h"
#include "state/game_data.h"

// Builds the layers of the board and turns stored piece codes into sprites. The background is
// added at depth 0, the board picture at 1, the coordinates at 2 and the pieces at 4, and these
// numbers keep them stacked. drawChessMan walks the 64 codes in the game data, and each nonzero
// one becomes a ChessMan that enters the scene's piece lists before it is shown.
void PlayingScene::drawBG() {
    background_ = engine::Sprite::createWithFrameName(assets::frames::kPlayBackground);
    background_->setAnchorPoint(engine::Vec2(0, 0));
    background_->setPosition(0, 0);
    background_->setScaleY(verticalScale_);
    addChild(background_, 0);
}

void PlayingScene::drawChessBroad() {
    boardPicture_ = engine::Sprite::createWithFrameName(assets::frames::kBoard);
    boardPicture_->setPosition(boardGeometry::boardCentre());
    addChild(boardPicture_, 1);
    if (engine::prefersHighContrast()) drawHighContrastSquares();
}

// Must run after the board picture is added: both use depth 1, so only the order of adding puts
// the squares on top.
void PlayingScene::drawHighContrastSquares() {
    themes::SquareColours colours = themes::highestContrastSquares();
    engine::Node* squares = engine::Node::create();
    squares->setName(kHighContrastSquaresName);
    const float width = boardGeometry::kSquareWidth, height = boardGeometry::squareHeight();
    for (int index = 0; index < 64; ++index) {
        // Light when row plus column is odd: index 8 is row 1, column 0, sum 1, so light; index 9
        // sums to 2, so dark.
        bool light = (index / 8 + index % 8) % 2 == 1;
        engine::ColorLayer* square =
            engine::ColorLayer::create(light ? colours.light : colours.dark, width, height);
        engine::Vec2 centre = boardGeometry::squareCentre(index / 8, index % 8);
        square->setPosition(centre.x - width / 2, centre.y - height / 2);
        squares->addChild(square);
    }
    // Over the board picture, under its coordinates.
    addChild(squares, 1);
}

void PlayingScene::drawChessCoordinates() {
    coordinates_ = engine::Sprite::createWithFrameName(assets::frames::kCoordinates);
    coordinates_->setPosition(boardGeometry::boardCentre());
    addChild(coordinates_, 2);
    settingsCoordinates(nullptr);
}

void PlayingScene::drawChessMan() {
    const Board* board = gameData_->getChessBroad();
    for (int index = 0; index < 64; ++index) {
        int8_t code = getPieceAt(board, index);
        if (code == 0) continue;
        addChild(createChessManWithData(index, code), 4);
    }
}

// Enters the piece in no list, so history pictures made here do not count among the teams' pieces.
ChessMan* PlayingScene::createChessManWithValue(const int8_t& code) {
    ChessMan* man = ChessMan::createChessManWithSpriteFrameName(getNameByValue(code));
    man->setValue(code);
    return man;
}

// Registers the piece in its team's list and in allPieces_, and remembers the kings; adding it to
// the scene is left to the caller.
ChessMan* PlayingScene::createChessManWithData(const int& index, const int8_t& code) {
    ChessMan* man = createChessManWithValue(code);
    man->setPosition(getPositionByIndex(index));
    man->setIndex(index);
    if (!isTeam_2(code)) {
        man->setTurn(false);
        team1Pieces_.pushBack(man);
        if (code == KING) team1King_ = man;
    } else {
        man->setTurn(true);
        // Team 2 faces the other way on the board; addChessManToDead turns the piece upright
        // again.
        man->setRotation(-180);
        team2Pieces_.pushBack(man);
        if (code == KING + TEAM_2_OFFSET) team2King_ = man;
    }
    allPieces_.pushBack(man);
    return man;
}

std::string PlayingScene::getNameByValue(const int& code) const {
    int8_t value = static_cast<int8_t>(code);
    bool team2 = isTeam_2(value);
    // True when Team 1 plays white and the piece is Team 1's, or when neither holds: with
    // getHumanColor() true, a Team 2 piece gives true != true, so black.
    bool white = gameData_->getHumanColor() != team2;
    int kind = pieceKind(value);
    if (kind == 0) return white ? "_white.png" : "_black.png";
    return assets::pieceFrame(kind, white);
}

engine::Vec2 PlayingScene::getPositionByIndex(const int& index) const {
    return getPositionByIndex(index / 8, index % 8);
}

engine::Vec2 PlayingScene::getPositionByIndex(const int& row, const int& column) const {
    return boardGeometry::squareCentre(row, column);
}

void PlayingScene::configImage() {}
