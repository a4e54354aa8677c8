// An onlooker of the play screens besides the player's eyes (the spoken feed of the accessible
// layer): told of every move of either side, the hint, an undo, a change of selection, a step of
// a review and the end of the game, in the order they happen. At most one is set; none by default.
#pragma once

#include <string>

class PlayingScene;

class PlayObserver {
  public:
    virtual ~PlayObserver() = default;
    // A move was played: the board holds it, the side that moved still has the turn.
    virtual void moveMade(const PlayingScene& /*screen*/) {}
    // The hint shows the move from `from` to `to` (board indices; the king's step for a castling).
    virtual void hintShown(const PlayingScene& /*screen*/, int /*from*/, int /*to*/) {}
    // The hint found no move.
    virtual void noHint(const PlayingScene& /*screen*/) {}
    // An undo took back `count` moves (0 when there was nothing to take back).
    virtual void movesTakenBack(const PlayingScene& /*screen*/, int /*count*/) {}
    // A piece was picked up or the selection ended.
    virtual void selectionChanged(const PlayingScene& /*screen*/) {}
    // The promotion picker opened: the move waits for its piece (getPromotionChoices).
    virtual void promotionOffered(const PlayingScene& /*screen*/) {}
    // The board under review shows the position after getReviewPly() half-moves.
    virtual void reviewShown(const PlayingScene& /*screen*/) {}
    // The engine's review has something to say: it finished, or judged a move the player tried.
    virtual void reviewNote(const PlayingScene& /*screen*/, const std::string& /*words*/) {}
    // The review ended: the live board shows again.
    virtual void reviewEnded(const PlayingScene& /*screen*/) {}
    // The game ended with the result page's message and reason (empty but for draws); winner 0
    // Team 1, 20 Team 2, -1 nobody.
    virtual void gameEnded(const PlayingScene& /*screen*/, const std::string& /*message*/,
                           int /*winner*/, const std::string& /*reason*/) {}
};

namespace playObserver {

void set(PlayObserver* observer);
// The observer, or one that does nothing.
PlayObserver& get();

}  // namespace playObserver
