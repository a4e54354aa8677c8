/*
 * Puts what happens on the play screen into words for the announcements queue. install registers
 * one Narrator as the play observer; its methods read the game from GameData and the screen they
 * are given, build a sentence with the spoken helpers and pass it to say. The Narrator keeps no
 * state of its own. The one shared value is a count that QuietSelection raises while it lives, and
 * selectionChanged stays silent while that count is above zero.
 */
#include "access/narrator.h"

#include <vector>

#include "access/announcements.h"
#include "access/spoken.h"
#include "play/playing_scene.h"
#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/movegen.h"
#include "state/game_data.h"
#include "state/game_history.h"
#include "state/move_undo.h"

namespace narrator {

namespace {

int quietSelections = 0;

bool hasLegalMove(const Board* board, bool team2, const Move* previous) {
    // The move set must be freed here, after its count has been read. A null result counts as no
    // legal move.
    MoveSet* moves = getLegalMoves(board, teamSelector(team2), previous, 1);
    bool any = moves != nullptr && moves->count > 0;
    if (moves != nullptr) destroyMoveSet(moves);
    return any;
}

bool hasLegalMove(const GameData& game, bool team2) {
    return hasLegalMove(game.getChessBroad(), team2, game.getPrevMove());
}

// The position under review in words: "Start position", or its move with the history's number,
// "Move 2: Black knight from g8 to f6", and a check or mate it gave.
std::string reviewWords(const PlayingScene& screen) {
    int ply = screen.getReviewPly();
    const std::vector<Board>& boards = screen.getReviewBoards();
    const std::vector<MoveUndo*>& records = GameData::getInstance()->getVectorMoveUndo();
    // boards[ply] is the position after ply moves and records[ply - 1] the move that led to it, so
    // ply 0 has no move to name. A ply past the end of either list is also told as the start.
    if (ply <= 0 || ply >= static_cast<int>(boards.size()) ||
        ply > static_cast<int>(records.size()))
        return "Start position";
    const Board* after = &boards[ply];
    bool team2 = teamOfPly(ply - 1) == TEAM_2;
    // Two plies share one number: plies 3 and 4 both give 2.
    std::string words = "Move " + std::to_string((ply + 1) / 2) + ": " +
                        spoken::moveWords(after, *records[ply - 1], team2,
                                          GameData::getInstance()->getHumanColor());
    if (kingInCheck(after, teamSelector(!team2))) {
        // Taken from the first ply records and not from the live game's last move, because the
        // previous move decides whether en passant is possible in the position shown.
        Move previous = lastMoveOf(std::vector<MoveUndo*>(records.begin(), records.begin() + ply));
        words += hasLegalMove(after, !team2, &previous) ? ". Check" : ". Checkmate";
    }
    return words;
}

class Narrator : public PlayObserver {
  public:
    void moveMade(const PlayingScene&) override {
        const GameData& game = *GameData::getInstance();
        std::vector<MoveUndo*> records = game.getVectorMoveUndo();
        if (records.empty()) return;
        // The turn still names the side that has just moved, so !team2 is the side that may now be
        // in check.
        bool team2 = game.getTurn();
        announcements::say(
            spoken::moveWords(game.getChessBroad(), *records.back(), team2, game.getHumanColor()));
        // A mate is said with the result.
        if (kingInCheck(game.getChessBroad(), teamSelector(!team2)) && hasLegalMove(game, !team2))
            announcements::say("Check");
    }

    void hintShown(const PlayingScene& screen, int from, int to) override {
        const GameData& game = *GameData::getInstance();
        // The hint's piece is read as the screen's selected piece, while its squares come from the
        // arguments.
        ChessMan* piece = screen.getSelectedPiece();
        std::string what = piece ? spoken::pieceName(piece->getValue(), game.getHumanColor()) : "";
        announcements::say("Hint: " + what + " from " + spoken::squareName(from) + " to " +
                           spoken::squareName(to) + ". Press Enter on " + spoken::squareName(to) +
                           " to play it");
    }

    void noHint(const PlayingScene&) override { announcements::say("No hint: no move"); }

    void movesTakenBack(const PlayingScene&, int count) override {
        const GameData& game = *GameData::getInstance();
        std::string toMove = spoken::sideName(game.getTurn(), game.getHumanColor()) + " to move";
        if (count == 0)
            announcements::say("Nothing to take back");
        else if (count == 1)
            announcements::say("Move taken back. " + toMove);
        else
            announcements::say(std::to_string(count) + " moves taken back. " + toMove);
    }

    void selectionChanged(const PlayingScene& screen) override {
        if (quietSelections > 0) return;
        const GameData& game = *GameData::getInstance();
        ChessMan* piece = screen.getSelectedPiece();
        if (piece == nullptr) {
            announcements::say("Selection cancelled");
            return;
        }
        std::string words = spoken::pieceName(piece->getValue(), game.getHumanColor()) + " on " +
                            spoken::squareName(piece->getIndex()) + " selected";
        // The targets are read from the move blocks on the screen, so the spoken list follows what
        // is marked there.
        std::vector<int> squares;
        for (ChessMan* block : screen.getMoveBlocks()) squares.push_back(block->getIndex());
        words += squares.empty() ? ", no moves" : ", moves to " + spoken::squareList(squares);
        // Relies on a first letter from a to z: 'w' - 'a' + 'A' is 'W'.
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
        announcements::say(words);
    }

    void promotionOffered(const PlayingScene& screen) override {
        std::string words = "Choose the promotion piece: ";
        const ChessManList& choices = screen.getPromotionChoices();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // Four choices are joined as "a, b, c or d". The first is tested before the last, so a
            // single choice gets no " or ".
            words += i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ";
            words += std::string(spoken::kindName(choices.at(i)->getValue())) + " on " +
                     spoken::squareName(choices.at(i)->getIndex());
        }
        announcements::say(words + ". Escape cancels the move");
    }

    void reviewShown(const PlayingScene& screen) override {
        // The note for this ply is optional; when it is empty, no separator is added after the
        // move's words.
        std::string note = screen.moveReviewWords(screen.getReviewPly());
        announcements::say(reviewWords(screen) + (note.empty() ? "" : ". " + note));
    }

    void reviewNote(const PlayingScene&, const std::string& words) override {
        announcements::say(words);
    }
    void reviewEnded(const PlayingScene&) override { announcements::say("Back to the game"); }

    void gameEnded(const PlayingScene&, const std::string& message, int,
                   const std::string& reason) override {
        announcements::say(spoken::resultWords(message, reason));
    }
};

}  // namespace

// A count and not a flag, so nested guards keep the silence until the last one is gone.
QuietSelection::QuietSelection() { ++quietSelections; }
QuietSelection::~QuietSelection() { --quietSelections; }

void install() {
    // Static, because the observer is handed over by pointer and has to outlive this call. Calling
    // install again sets the same object.
    static Narrator narrator;
    playObserver::set(&narrator);
}

}  // namespace narrator
