// The play screen of two players on one device; the screen against the computer derives from it.
// Its sources follow the screen's parts: set-up and buttons (playing_scene.cpp), board view,
// move input, turn flow, history and captured pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/recycling_list_view.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "menus/question_popup.h"
#include "play/chess_man.h"
#include "play/history_entry.h"
#include "rules/board.h"
#include "rules/draws.h"
#include "state/game_history.h"
#include "state/match.h"

struct PlayedMove;

class GameData;
struct MoveUndo;
struct EngineReview;

namespace engine {
class Label;
class Sprite;
class Touch;
class TouchEvent;
}  // namespace engine

class PlayingScene : public engine::Layer {
  public:
    // Tags of the screen's buttons (touchEventListener).
    static constexpr int kTagUndo = 0;
    static constexpr int kTagHint = 1;
    static constexpr int kTagMenu = 2;
    static constexpr int kTagSettings = 3;
    static constexpr int kTagPreviousPage = 21;
    static constexpr int kTagNextPage = 22;
    static constexpr int kTagReplay = 28;
    // The result page's review and copy buttons, and the steps through a game under review.
    static constexpr int kTagReview = 29;
    static constexpr int kTagCopyGame = 30;
    static constexpr int kTagFirstMove = 31;
    static constexpr int kTagPreviousMove = 32;
    static constexpr int kTagNextMove = 33;
    static constexpr int kTagLastMove = 34;
    // The board of a position under review, and the mark on its move in the history.
    static constexpr const char* kReviewBoardName = "REVIEW_BOARD";
    static constexpr const char* kReviewMarkName = "REVIEW_MARK";
    // Tag of the check warning's swing.
    static constexpr int kTagCheckWarning = 100;
    // Tags inside a history line.
    static constexpr int kTagTeam1Entry = 0;
    static constexpr int kTagTeam2Entry = 1;
    static constexpr int kTagMovedPicture = 100;
    static constexpr int kTagCapturedPicture = 200;
    // What a promoted pawn became, beside the pawn's picture.
    static constexpr int kTagPromotedPicture = 300;
    // The move's text in an entry ("E2xE4", or "e4" in standard notation).
    static constexpr int kTagMoveText = 400;
    // The promotion picker's node.
    static constexpr const char* kPromotionPickerName = "PROMOTION_PICKER";
    // The flat squares of the high-contrast board.
    static constexpr const char* kHighContrastSquaresName = "HIGH_CONTRAST_SQUARES";
    // The second line of the result page: why nobody won.
    static constexpr const char* kResultReasonName = "RESULT_REASON";
    static constexpr const char* kReasonStalemate = "Stalemate";
    static constexpr const char* kReasonRepetition = "Threefold repetition";
    static constexpr const char* kReasonFiftyMoves = "Fifty-move rule";
    static constexpr const char* kReasonInsufficient = "Insufficient material";
    // Why a game with a winner ended, and against the computer who that was.
    static constexpr const char* kReasonCheckmate = "Checkmate";
    static constexpr const char* kReasonOnTime = "On time";
    static constexpr const char* kReasonResigned = "Resigned";
    static constexpr const char* kReasonDrawAgreed = "Draw agreed";
    static constexpr const char* kPersonWonText = "You won";
    static constexpr const char* kComputerWonText = "The computer won";
    // The clock rows' names and the computer's thinking.
    static constexpr const char* kYouName = "You";
    static constexpr const char* kWhiteName = "White";
    static constexpr const char* kBlackName = "Black";
    static constexpr const char* kThinkingText = "Thinking…";
    // The questions of a game ended by the players' word.
    static constexpr const char* kResignQuestion = "Resign the game?";
    static constexpr const char* kOfferDrawQuestion = "Offer a draw?";
    static constexpr const char* kWhiteOffersDraw = "White offers a draw.";
    static constexpr const char* kBlackOffersDraw = "Black offers a draw.";
    static constexpr const char* kAcceptDrawQuestion = "Do you accept?";
    static constexpr const char* kDrawDeclinedText = "The computer declines the draw.";

    // A new screen holding one PlayingScene layer named "SCENE_PLAY".
    static engine::Scene* createScene();
    static PlayingScene* create();

    PlayingScene();
    ~PlayingScene() override;
    bool init() override;

    // --- virtual operations, in slot order
    virtual void TouchEnded(engine::Touch* touch, engine::TouchEvent* event);
    virtual void configImage();
    virtual void delayTurn();
    virtual void onUndoCallback(int count);
    virtual void onHintCallback();
    // Who plays the game: two people face to face over the device (Team 2's pieces, its
    // promotion picker and its celebration upside down), or a person against the computer,
    // which plays Team 2 and sounds the result and counts it in the statistics its own way.
    virtual bool team2SitsAcross() const { return true; }
    virtual bool computerPlays(bool /*team2*/) const { return false; }
    // The sound of a game that ended, winner kWinnerTeam1, kWinnerTeam2 or kNobody.
    virtual void soundTheResult(int winner);

    // --- set-up (playing_scene.cpp)
    void prepareData();
    bool checkGameSaved();
    void drawAll();
    // The top buttons and the clocks.
    void drawTop();
    // Hint, undo and settings stand back once the game is over.
    void markEndedButtons();
    void settingsUpdate();
    void touchEventListener(engine::Node* sender, engine::WidgetEvent type);

    // --- board view and piece sprites (playing_scene_board_view.cpp)
    void drawBG();
    void drawChessBroad();
    // The squares in the theme pair of the highest contrast, flat over the board picture: for a
    // player who asks for more contrast.
    void drawHighContrastSquares();
    void drawChessCoordinates();
    void drawChessMan();
    ChessMan* createChessManWithValue(const int8_t& code);
    ChessMan* createChessManWithData(const int& index, const int8_t& code);
    std::string getNameByValue(const int& code) const;
    engine::Vec2 getPositionByIndex(const int& index) const;
    engine::Vec2 getPositionByIndex(const int& row, const int& column) const;

    // --- move input and animation (playing_scene_move_input.cpp)
    void addTouch();
    bool TouchBegan(engine::Touch* touch, engine::TouchEvent* event);
    // Drag and drop: a press on a piece of the side to move picks it up once the finger moves;
    // released on a move block it makes the move as a second tap would, anywhere else it goes
    // back to its square and stays selected.
    void TouchMoved(engine::Touch* touch, engine::TouchEvent* event);
    void touchReleased(engine::Touch* touch, engine::TouchEvent* event);
    void cancelDrag();
    bool isDragging() const { return dragging_; }
    // Keys: ctrl+z as the Undo button, h as the Hint button, Escape as the Settings button.
    void addKeys();
    bool keyPressed(const engine::KeyPress& press);
    ChessMan* chessManChoiced(engine::Vec2 position) const;
    ChessMan* moveBlockChoiced(engine::Vec2 position) const;
    // The move blocks of a piece: the squares the game model lets it go to.
    void showMoveBlock(ChessMan* piece);
    void drawMoveBlock(const std::vector<int>& squares);
    ChessMan* drawMoveBlockAt(const int& index);
    ChessMan* drawMoveBlockAt(const int& row, const int& column);
    // A square mark of the given picture on index, at the move blocks' depth.
    ChessMan* drawSquareMark(const int& index, const char* frame);
    void clearMoveBlock();
    void showChoiceBlock();
    void clearChoiceBlock();
    // Ends a selection as a tap beside the board would (keyboard Escape).
    void cancelSelection();
    // Input by square for keyboard and screen-reader play, each as a tap on the square would act:
    // pick up the side to move's piece, make the move to a move block, choose from the picker.
    void pressSquare(int index);
    // The selected piece's move to square `to` with the given promotion kind (0 for a queen),
    // without the picker; false when there is no such move block.
    bool moveSelectedTo(int to, int promotion);
    // The picker's piece of kind, as a tap on it; false when the picker does not show one.
    bool choosePromotion(int kind);
    // Plays a person's move on the game model; promotion: the kind a pawn reaching the last row
    // becomes (0 for a queen). What the move did, for the screen to show.
    PlayedMove excuteMoveData(const int& from, const int& to, const int& promotion = 0);
    // A person's move from the selected piece to the tapped move block.
    void makePlayerMove(ChessMan* piece, ChessMan* block, int promotion);
    // The queen, rook, bishop and knight of the moving side on the promotion column, facing the
    // mover; the move waits for a choice, and any other tap cancels it.
    void showPromotionPicker(ChessMan* piece, ChessMan* block);
    ChessMan* promotionChoiced(engine::Vec2 position) const;
    void closePromotionPicker();
    // What a tap met: the picker's choice, a move block, a piece of the side to move (each null
    // when none), and runs the tap's steps on them.
    struct TapTarget {
        ChessMan* choice;
        ChessMan* block;
        ChessMan* piece;
    };
    TapTarget tapTargetAt(engine::Vec2 location) const;
    TapTarget tapTargetOn(int index) const;
    void tapOn(const TapTarget& target);
    // Shows a move the game model played, anyone's: the piece slides to its square, the last
    // move is marked, and later the piece taken leaves and a promoted pawn changes.
    void excuteMoveImage(ChessMan* piece, const PlayedMove& played);
    // The sound of a move just played, by anyone: check, capture or a plain move.
    void playMoveSound(const PlayedMove& played);
    // The rook's half of a castling: its sprite slides beside the king (nothing for another move).
    void excuteCastlingRookImage(const PlayedMove& played);
    // The delayed capture step: the opponent's sprite on index goes to the captured row.
    void afterExecuteMoveImage(const int& index, const int& teamFlag);
    // A pawn's sprite on index becomes the piece `code` the move made of it.
    void promoteSpriteOn(int index, bool team2, int8_t code);
    // The sprite becomes its team's piece of the kind `code` names (a queen if it names none).
    void pawnUp(ChessMan* piece, int8_t code);
    void drawCurrentBlock();
    void ShowCurrentBlock(engine::Sprite* marker, engine::Vec2 position);
    // Hides a side's last-move marker together with the marker of the square that move left.
    void HideCurrentBlock(engine::Sprite* marker);
    void HideCurrentBlock();
    engine::Sprite* fromMarkerOf(const engine::Sprite* marker) const;
    // A restored game shows the two squares of its newest move as a move just played would.
    void showRestoredLastMove();

    // --- turn flow and game end (playing_scene_turn_flow.cpp)
    void newTurn();
    // Swings a king in check and lays the red glow under it, for as long as the check lasts.
    void kingCheck();
    void waringActions(engine::Node* king);
    void safeActions(engine::Node* king);
    // reason: the result page's second line, one of the kReason texts.
    void noWin(const std::string& reason);
    void GameOver(const std::string& message, const int& winner, const std::string& reason = "");
    void winActions(const int& winner);
    void drawGameOver(const std::string& message, const std::string& reason = "");
    // The result page's second line for a game that a side won: why ("Checkmate"), and against
    // the computer who won ("Checkmate. You won").
    std::string endReasonLine(const char* why, int winner) const;
    // The reason line of a game that ended in status, empty for a mate or a game still going.
    static const char* drawReasonText(GameStatus status);

    // --- a game ended by the players' word (playing_scene_game_end.cpp)
    // The in-game settings' "Resign" and "Offer draw": each asks first. Refused while a move is
    // in progress, under review, during the computer's turn and once the game is over.
    void onResignCallback(engine::Counted* sender = nullptr);
    void onOfferDrawCallback(engine::Counted* sender = nullptr);
    // The side gives the game up; the other side wins.
    void resign(bool team2);
    // team2's offer goes to the other side: the computer answers at once by its evaluation, a
    // person is asked on the device.
    void offerDraw(bool team2);
    void agreeDraw();
    // The side that resigns or offers now: the person against the computer, else the side to
    // move.
    bool playerSideToAct() const;
    // The question over the board, or null.
    QuestionPopup* getQuestion() const { return question_; }

    // --- move history and captured pieces (playing_scene_history.cpp)
    void drawBottom();
    void drawParentListview();
    void drawContronButton();
    void drawDeadChess(engine::ListView* pageList);
    void drawHistory(engine::ListView* pageList);
    // The caption of the page in view and a dot per page, above the panel.
    void drawPageMarks();
    // Marks the page in view (again: even when it has not changed, e.g. for a new theme).
    void markPage(bool again = false);
    // A drag of the panel that ended, moved this far: turns the page it was dragged toward.
    void onPageSwiped(engine::Vec2 moved);
    void addChessManToDead(ChessMan* piece);
    // Lays a captured row out so that every picture fits, overlapping once the row is full.
    void fitCapturedRow(engine::ListView* row);
    // promotion: what a pawn reaching the last row became (0 for a queen).
    void addHistory(const bool& side, const int& movedPiece, const int& capturedPiece,
                    const int& from, const int& to, const int& promotion = 0);
    void createNewLineHistory();
    // The move list follows the newest move: it scrolls to the last line.
    void showNewestMove();
    // The entry of the half-move ply on its line.
    void createInfoHistory(engine::Widget* line, std::size_t ply);
    // A line has a row only while it is near the view (the history list reuses the rows): its
    // number and entries are built from historyMoves_ as it comes, and let go as it leaves.
    void fillHistoryLine(engine::Widget* row, int line);
    void emptyHistoryLine(engine::Widget* row);
    void onLeftCallback();
    void onRightCallback();
    void drawGameContinue();

    // --- player clocks (playing_scene_clocks.cpp)
    // Each row: the side's king, its name and, in a timed game, its time; under the panel the
    // time control ("5 + 2"). While the computer thinks past a moment its row says "Thinking…".
    void drawTime(engine::Sprite* clockBackground);
    // "You" and the computer's level against the computer, else "White" and "Black".
    std::string sideName(bool team2) const;
    // The computer's search has begun or ended (its move is played).
    void showThinking(bool thinking);
    void updateTime(float elapsed);
    void updateTimeLabel(engine::Label* label, const int& seconds);
    // Marks the side to move on the clock panel, timed or not: a glow behind its king, and the
    // other side's king and time dimmed. Nothing is marked once the game has ended.
    void markTurn();

    // --- undo and hint (playing_scene_undo_hint.cpp)
    // The sprites of the squares the taken-back record's move changed, as the board stands again;
    // team2Moved: the side that had played it.
    void doUndo(const MoveUndo* record, bool team2Moved);
    void doUndoDeadChessMan(const MoveUndo* record);
    void doUndoHistory();
    void doHint();
    ChessMan* findInTeam1(const int& index) const;
    ChessMan* findInTeam2(const int& index) const;

    // --- in-game settings and theme change (playing_scene_settings.cpp)
    // Opens the settings popup with the four hooks below; refused during a move, the
    // computer's turn and after the end of the game.
    void showPopupSettings();
    // The popup's hooks; the sender (the hook itself) is ignored.
    void settingsHighlightLegalMoves(engine::Counted* sender);
    void settingsHighlightLastMove(engine::Counted* sender);
    void settingsCoordinates(engine::Counted* sender);
    // Runs once the new theme's atlases are loaded: every node takes the new picture of its name.
    void settingsThemes(engine::Counted* sender);
    void onChangeThemes(ChessMan* piece);
    // The history's texts follow the "Standard notation" setting.
    void settingsNotation(engine::Counted* sender);

    // --- review and export of the game (playing_scene_review.cpp)
    // Shows the position after `ply` half-moves over the live board, its move marked in the
    // history, with steps in place of hint, undo and settings. A game in progress is reviewed
    // only while the person may act, and its live position ends the review: no move is made
    // away from it.
    void reviewPosition(int ply);
    // Back to the live board.
    void leaveReview();
    // The same, and a finished game's result page back in view.
    void closeReview();
    // First, back, forward or last, by the button's tag.
    void onReviewStep(int tag);
    void drawReviewButtons();
    void drawReviewBoard();
    // Marks the history entry of ply (none for -1) and scrolls it into view.
    void markHistoryEntry(int ply);
    // The mark on the entry of ply, on a line that holds its entries.
    void putReviewMark(int ply);
    bool canReview() const;
    // The half-moves played before the position under review, -1 at the live board.
    int getReviewPly() const { return reviewPly_; }
    engine::Node* getReviewBoard() const { return reviewBoard_; }
    // The game's positions while a review is open: the start, then one after each half-move.
    const std::vector<Board>& getReviewBoards() const { return reviewBoards_; }
    // The game so far as PGN, with its result once it has ended.
    std::string gamePgn() const;
    // "Copy game": the PGN to the share sheet or the clipboard.
    void onCopyGameCallback(engine::Counted* sender = nullptr);

    // --- the engine's review on screen (review_scene.cpp): while a game is reviewed, a panel
    // beside the board with the evaluation graph, progress and accuracy; once analysed, each
    // move's class marked in the history, the engine's better move on the board, and "find the
    // better move" from a mistake.
    void showEngineReview();
    void hideEngineReview();
    // Starts (or goes on with) the engine's analysis of the game as it stands.
    void startEngineReview();
    void stepEngineReview(float elapsed);
    void updateReviewPanel();
    // The better move's squares on the board under review.
    void drawBetterMove();
    // The class glyph beside a history entry's text (x: where its half of the line starts).
    void markMoveClass(engine::Node* entry, std::size_t ply, float x);
    // On the review mark of ply's entry: the engine's better move, above the glyph.
    void markBetterMove(engine::Node* mark, int ply, float x);
    // Under review: the position after the nearest marked move of `direction` (+1 later, -1
    // earlier; while trying again, the nearest mistake or blunder); false when there is none.
    bool stepToMistake(int direction);
    // "Find the better move" from the move under review: its position before it is set up for
    // the player's own try; a tap on a piece and one on its square play it there (true: the tap
    // was the try's). Stepping elsewhere ends the try.
    void tryBetterMove();
    bool tapTrySquare(int index);
    bool tapTrySquareAt(engine::Vec2 location);
    void clearTry();
    // Under review n and p: the next and the previous marked move ("No more mistakes" when none).
    bool engineReviewKey(const engine::KeyPress& press);
    // Back from a try to the move it stood in for.
    void endTry();
    // What is said of the move that led to position ply ("Blunder. Better was Qe7"), or "".
    std::string moveReviewWords(int ply) const;
    // The engine's review of the game, when one exists for the moves played so far.
    const EngineReview* getEngineReview() const { return engineReview_.get(); }

    // --- a game interrupted by the system (game_interruption.cpp)
    void saveOnInterruption();
    void withdrawInterruptionSave();

    // --- read by tests and by the screens built on this one
    bool getPlayerMayAct() const { return playerMayAct_; }
    bool getGameRunning() const { return gameRunning_; }
    float getMoveDuration() const { return moveDuration_; }
    int getPageIndex() const { return pageIndex_; }
    int getNextMoveNumber() const { return nextMoveNumber_; }
    const ChessManList& getTeam1Pieces() const { return team1Pieces_; }
    const ChessManList& getTeam2Pieces() const { return team2Pieces_; }
    const ChessManList& getAllPieces() const { return allPieces_; }
    const ChessManList& getMoveBlocks() const { return moveBlocks_; }
    const ChessManList& getHistoryIcons() const { return historyIcons_; }
    ChessMan* getSelectedPiece() const { return selectedPiece_; }
    ChessMan* getChoiceBlock() const { return choiceBlock_; }
    engine::Node* getPromotionPicker() const { return promotionPicker_; }
    const ChessManList& getPromotionChoices() const { return promotionChoices_; }
    ChessMan* getTeam1King() const { return team1King_; }
    ChessMan* getTeam2King() const { return team2King_; }
    engine::Sprite* getTeam1LastMoveMarker() const { return team1LastMoveMarker_; }
    engine::Sprite* getTeam2LastMoveMarker() const { return team2LastMoveMarker_; }
    engine::Sprite* getTeam1LastMoveFromMarker() const { return team1LastMoveFromMarker_; }
    engine::Sprite* getTeam2LastMoveFromMarker() const { return team2LastMoveFromMarker_; }
    engine::Sprite* getTeam1CheckGlow() const { return team1CheckGlow_; }
    engine::Sprite* getTeam2CheckGlow() const { return team2CheckGlow_; }
    engine::Sprite* getTurnMarker() const { return turnMarker_; }
    engine::Sprite* getTeam1ClockIcon() const { return team1ClockIcon_; }
    engine::Sprite* getTeam2ClockIcon() const { return team2ClockIcon_; }
    engine::ListView* getPageList() const { return pageList_; }
    engine::ListView* getCapturedTeam1Row() const { return capturedTeam1Row_; }
    engine::ListView* getCapturedTeam2Row() const { return capturedTeam2Row_; }
    engine::RecyclingListView* getHistoryList() const { return historyList_; }
    engine::Label* getPageCaption() const { return pageCaption_; }
    engine::Node* getPageDots() const { return pageDots_; }
    engine::Label* getCapturedNote() const { return capturedNote_; }
    engine::Label* getTeam1ClockLabel() const { return team1ClockLabel_; }
    engine::Label* getTeam2ClockLabel() const { return team2ClockLabel_; }
    engine::Label* getTeam1NameLabel() const { return team1NameLabel_; }
    engine::Label* getTeam2NameLabel() const { return team2NameLabel_; }
    engine::Label* getTimeControlLabel() const { return timeControlLabel_; }
    // "Thinking…" in the computer's row; shown only while it thinks past a moment.
    engine::Label* getThinkingMark() const { return thinkingMark_; }
    engine::Sprite* getClockBackground() const { return clockBackground_; }
    engine::Button* getMenuButton() const { return menuButton_; }
    engine::Button* getHintButton() const { return hintButton_; }
    engine::Button* getUndoButton() const { return undoButton_; }
    engine::Button* getSettingsButton() const { return settingsButton_; }

  protected:
    GameData* gameData_ = nullptr;
    ChessManList team2Pieces_;
    ChessManList team1Pieces_;
    ChessMan* selectedPiece_ = nullptr;
    engine::Sprite* team2LastMoveMarker_ = nullptr;
    engine::Sprite* team1LastMoveMarker_ = nullptr;
    ChessMan* team1King_ = nullptr;
    ChessMan* team2King_ = nullptr;
    engine::Label* team1ClockLabel_ = nullptr;
    engine::Label* team2ClockLabel_ = nullptr;
    engine::ListView* pageList_ = nullptr;
    engine::ListView* capturedTeam1Row_ = nullptr;
    engine::ListView* capturedTeam2Row_ = nullptr;
    engine::RecyclingListView* historyList_ = nullptr;
    engine::Widget* capturesPage_ = nullptr;
    engine::Widget* historyPage_ = nullptr;
    engine::Label* pageCaption_ = nullptr;
    engine::Node* pageDots_ = nullptr;
    engine::Label* capturedNote_ = nullptr;
    int markedPage_ = -1;
    int markedPages_ = 0;
    // While a restored game's history is written: its records.
    std::vector<MoveUndo*> restoredRecords_;
    std::vector<HistoryMove> historyMoves_;
    // The position before each half-move of the history, and one after the last.
    std::vector<RecordPosition> historyPositions_;
    int32_t nextMoveNumber_ = 1;
    int32_t pageIndex_ = 0;
    bool playerMayAct_ = true;
    bool gameRunning_ = true;
    float moveDuration_ = 0;
    float verticalScale_ = 1;
    ChessManList allPieces_;
    ChessManList moveBlocks_;
    ChessManList historyIcons_;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* coordinates_ = nullptr;
    engine::Sprite* boardPicture_ = nullptr;
    engine::Sprite* team1ClockIcon_ = nullptr;
    engine::Sprite* team2ClockIcon_ = nullptr;
    engine::Sprite* clockBackground_ = nullptr;
    engine::Sprite* capturesPageBackground_ = nullptr;
    engine::Sprite* historyPageBackground_ = nullptr;
    engine::Button* menuButton_ = nullptr;
    engine::Button* hintButton_ = nullptr;
    engine::Button* settingsButton_ = nullptr;
    engine::Button* undoButton_ = nullptr;
    ChessMan* choiceBlock_ = nullptr;
    // The open promotion picker, its four pieces, and the move that waits for a choice.
    engine::Node* promotionPicker_ = nullptr;
    ChessManList promotionChoices_;
    ChessMan* promotionPiece_ = nullptr;
    ChessMan* promotionBlock_ = nullptr;
    // The squares the last moves came from, the red glow under a king in check, and the mark
    // of the side to move on the clock panel.
    engine::Sprite* team2LastMoveFromMarker_ = nullptr;
    engine::Sprite* team1LastMoveFromMarker_ = nullptr;
    engine::Sprite* team1CheckGlow_ = nullptr;
    engine::Sprite* team2CheckGlow_ = nullptr;
    engine::Sprite* turnMarker_ = nullptr;
    engine::Label* team1NameLabel_ = nullptr;
    engine::Label* team2NameLabel_ = nullptr;
    engine::Label* timeControlLabel_ = nullptr;
    engine::Label* thinkingMark_ = nullptr;
    // The position under review (-1 for none), the boards of the game, what shows it.
    int reviewPly_ = -1;
    std::vector<Board> reviewBoards_;
    engine::Node* reviewBoard_ = nullptr;
    engine::Node* reviewMark_ = nullptr;
    engine::Button* stepButtons_[4] = {};
    std::shared_ptr<EngineReview> engineReview_;
    // The result tag of the ended game, "*" while it runs.
    std::string pgnResult_ = "*";
    // The game ended when a clock ran out.
    bool endedOnTime_ = false;
    // Why a game that a side did not win on the board ended (resigned, draw agreed).
    EndReason endReason_ = EndReason::None;
    QuestionPopup* question_ = nullptr;
    bool mayEndByWord() const;
    void ask(const QuestionPopup::Question& question, std::function<void(bool)> answer);
    // The game was saved because the application went to the background.
    bool savedOnInterruption_ = false;
    // The piece under the finger since the touch began, and whether it follows the finger.
    engine::Keep<ChessMan> pressed_;
    bool dragging_ = false;
    engine::Vec2 grip_;
};
