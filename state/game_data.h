// The state of the game in play and the player's settings, one instance for the whole program.
#pragma once

#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/deep/search.h"
#include "rules/draws.h"
#include "state/computer_player.h"
#include "state/game_modes.h"
#include "state/match.h"
#include "state/match_clock.h"
#include "state/move_undo.h"
#include "state/settings_toggles.h"
#include "state/singleton_with_reference_counting.h"

namespace engine {
class Node;
}

class GameData : public SingletonWithReferenceCounting<GameData> {
  public:
    static constexpr int kMoveQueueSize = 20;

    GameData();
    ~GameData() override;

    virtual Board* getChessBroad() const;
    virtual void setChessBroad(Board* board);
    virtual Move** getMoveQueue() const;
    virtual void setMoveQueue(Move** queue);
    virtual Move* getPrevMove() const;
    virtual void setPrevMove(Move* move);
    virtual std::vector<MoveUndo*> getVectorMoveUndo() const;
    virtual void setVectorMoveUndo(const std::vector<MoveUndo*>& records);
    virtual int getQueueIndex() const;
    virtual void setQueueIndex(int index);
    virtual int getQueueFull() const;
    virtual void setQueueFull(int full);
    virtual int getLevel() const;
    virtual void setLevel(int level);
    virtual int getThemeIndex() const;
    virtual void setThemeIndex(int themeIndex);
    virtual int getTimePlayer1() const;
    virtual void setTimePlayer1(int seconds);
    virtual int getTimePlayer2() const;
    virtual void setTimePlayer2(int seconds);
    // The game's time limit in minutes as chosen at its start, -1 for none.
    int getTimeLimit() const { return timeLimit_; }
    // The seconds added to the mover's clock after each move (0 for none, and for an untimed game).
    int getIncrementSeconds() const { return static_cast<int>(clock().incrementMs() / 1000); }
    // The two clocks, the game model's; the time getters and setters above read and set them in
    // whole seconds, negative for a game without a limit.
    MatchClock& clock() { return match_.clock(); }
    const MatchClock& clock() const { return match_.clock(); }
    // The game in play as the model holds it: its position, played positions and moves.
    const Match& match() const { return match_; }
    // The model holds the game the screens show: as many half-moves as undo records, and the
    // side the screens show to move. True as well for a board set by hand (the model was left
    // behind, and the game is read from the board).
    bool modelInStep() const;
    virtual bool getTurn() const;
    virtual void setTurn(bool turn);
    virtual bool getHumanColor() const;
    virtual void setHumanColor(bool humanColor);
    virtual bool getHighlightLegalMoves() const;
    virtual void setHighlightLegalMoves(bool on);
    virtual bool getHighlightLastMove() const;
    virtual void setHighlightLastMove(bool on);
    virtual bool getCoordinates() const;
    virtual void setCoordinates(bool on);
    // Any toggle GameData keeps (settingsToggles::Keeper::GameData), by its row.
    bool getToggle(settingsToggles::Toggle toggle) const { return toggles_[toggle]; }
    void setToggle(settingsToggles::Toggle toggle, bool on) { toggles_[toggle] = on; }
    virtual engine::Node* getmpPlayingScene() const;
    virtual void setmpPlayingScene(engine::Node* scene);
    virtual int getGameMode() const;
    virtual void setGameMode(int mode);
    virtual bool getChoosePromotion() const;
    virtual void setChoosePromotion(bool on);
    virtual bool getStandardNotation() const;
    virtual void setStandardNotation(bool on);

    // Game and settings.
    void init();
    void deleteData();
    void saveSettings();

    // The moves of the game in play, on the model. Each makes the undo point, plays the move and
    // writes the board, previous move and castling rights from the model; the screens show what
    // it did. The side whose turn the screens show (getTurn) passes with setTurn once the move
    // is shown.
    // A person's move between two squares (a castling is the king's step); promotion is the kind
    // a pawn becomes, 0 for a queen. Nothing is played (played false) for an illegal move.
    PlayedMove playMove(int from, int to, int promotion = 0);
    // The computer's choice at the game's level for the side to move: levels 1-3 search at once
    // (drawing on the srand48 generator); levels 4-5 are searched beside the frame loop instead
    // (deepRootFor) and their choice handed in with its node count.
    ComputerChoice chooseComputerMove() const;
    PlayedMove playComputerMove(const ComputerChoice& choice);
    // Takes the newest half-move back: the model, the undo record, the board and the turn. False
    // at the start. The taken record is copied to taken.
    bool takeBackMove(MoveUndo* taken);

    // Turn bookkeeping.
    // Plays move (the game keeps it as the previous move) for the side to move, on the model:
    // the board, previous move and castling rights follow it. The undo point is made before.
    void excuteHumanMove(Move* move);
    void setNewPreMove(const Move* move);
    void enqueueMove();
    // Repeated moves in the queue; the game ends on repeated positions instead (gameStatus).
    bool moveLoopDetected() const;
    bool matchDone() const;
    // Records the position that the half-move just played left, once the turn has passed.
    void notePosition();
    // The positions of the game, oldest first: the start, then one per half-move played.
    const std::vector<PlayedPosition>& getPlayedPositions() const;
    // The squares the side to move's piece on square can go to (none for another square).
    std::vector<int> legalTargets(int square) const;
    // How the game stands for the side to move: mated, stalemated, drawn or playing.
    GameStatus gameStatus() const;
    Move* getHint(const int& team, const int& depth, const int& level) const;
    Move* getComputeMove(const int& team);
    // Levels 4 and 5: the position the deep search starts from, with the game before it.
    DeepRoot deepRootFor(int team) const;
    // Records the undo point of a move the deep search chose (getComputeMove does it itself),
    // with the nodes the search counted, which replay it (-1 when unknown).
    void recordComputerMove(const Move* move, int64_t nodes = -1);
    // The game so far as the record that replays it exactly (state/match.h): every move, the
    // clock readings, and for the computer's moves of this session what makes them repeatable
    // (the saved game does not keep those). The result is left open: replaying gives it.
    MatchRecord matchRecord() const;

    // Undo records.
    // promotion: the kind a pawn reaching the last row becomes (0 for a queen).
    void makeUndoPoint(const int& fromRow, const int& fromCol, const int& toRow, const int& toCol,
                       const int& promotion = 0);
    void pushBackUndo(MoveUndo* record);
    // Also takes the newest half-move back out of the model (the clocks run on as they stand).
    void popBackUndo();
    static std::string convertMoveUndoToString(const MoveUndo* record);
    // Null when text holds fewer than six characters.
    static MoveUndo* convertStringToMoveUndo(std::string text);
    // Castling rights and previous move as the remaining undo records imply; the screens call
    // it after every undo, loadGame after restoring a game.
    void rebuildGameHistoryState();

    // Saved game, under the keys of the current game mode.
    void saveGame();
    void saveChessBroad();
    void saveMoveUndo();
    void saveTurn();
    void saveTime();
    bool checkGameSaved() const;
    // A saved game of the current mode waits and can be resumed. One that cannot (damaged, or
    // mixed from two games) is dropped with the warning loadGame gives, so it is never offered.
    bool checkGameResumable();
    // Why the saved game of the current mode cannot be resumed, or empty when it can.
    std::string savedGameFault() const;
    void unsaveGame();
    // Resumes the saved game of the current mode, checked first; false (and nothing loaded) when
    // there is none or it cannot be resumed.
    bool loadGame();
    void loadChessBroad();
    void loadMoveUndo();
    void loadTime();
    void loadTurn();

    // Statistics of games against the computer, per level.
    void updateTotalMatchsPlayed_AIMode();
    void updateTotalMatchsWon_AIMode();
    int getTotalMatchsPlayed_AIMode(const int& level) const;
    int getTotalMatchsWon_AIMode(const int& level) const;

  private:
    std::string savedGameKey(const char* key) const;
    // Why the saved records and board are not a running game, or empty.
    std::string replayedGameFault(const std::vector<MoveUndo*>& records, const Board& saved) const;
    // The model replayed from the undo records, for a resumed game.
    void rebuildMatch();
    MatchSetup matchSetup() const;
    // The board, previous move and castling rights as the model stands.
    void showMatchPosition();
    // Plays a legal move of the side to move on the model (on the board alone once the model was
    // left behind) and shows the position after it.
    PlayedMove playOnModel(const Move& move);
    ComputerChoice chooseFor(int team) const;
    // The board, side and rights shown are the model's position (nothing was set by hand).
    bool showsModel() const;

    Board* chessBroad_ = nullptr;
    Move** moveQueue_ = nullptr;
    Move* prevMove_ = nullptr;
    std::vector<MoveUndo*> vectorMoveUndo_;
    int queueIndex_ = 0;
    int queueFull_ = 0;
    int level_ = 1;
    int themeIndex_ = 7;
    Match match_;
    // False once the board was set by other means than the model's moves (the console's hint,
    // tests): the position is then read from the board alone.
    bool matchFollows_ = true;
    int timeLimit_ = -1;
    int incrementSeconds_ = 0;
    bool turn_ = false;
    bool humanColor_ = true;
    engine::Node* mpPlayingScene_ = nullptr;
    int gameMode_ = gameModes::kTwoPlayers;
    bool toggles_[settingsToggles::kCount] = {};
    // Per half-move, what the record needs beyond the undo records; a new move at ply n drops
    // what was kept from n on (moves taken back).
    std::vector<RecordedMove> replayNotes_;
    RecordedMove& replayNoteOf(int ply, bool fresh);
    // The undo point of a computer move and what repeats its search (-1: none).
    void noteComputerMove(const Move* move, int64_t rng, int64_t nodes);
    // The position value of the game with team to move.
    MatchPosition positionOf(int team) const;
};
