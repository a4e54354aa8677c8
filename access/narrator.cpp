#include "access/narrator.h"

#include <vector>

#include "access/announcements.h"
#include "access/spoken.h"
#include "play/playing_scene.h"
#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/movegen.h"
#include "state/game_data.h"
#include "state/move_undo.h"

namespace narrator {

namespace {

int quietSelections = 0;

bool hasLegalMove(const GameData& game, bool team2) {
    MoveSet* moves =
        getLegalMoves(game.getChessBroad(), teamSelector(team2), game.getPrevMove(), 1);
    bool any = moves != nullptr && moves->count > 0;
    if (moves != nullptr) destroyMoveSet(moves);
    return any;
}

class Narrator : public PlayObserver {
  public:
    void moveMade(const PlayingScene&) override {
        const GameData& game = *GameData::getInstance();
        std::vector<MoveUndo*> records = game.getVectorMoveUndo();
        if (records.empty()) return;
        bool team2 = game.getTurn();
        announcements::say(
            spoken::moveWords(game.getChessBroad(), *records.back(), team2, game.getHumanColor()));
        // A mate is said with the result.
        if (kingInCheck(game.getChessBroad(), teamSelector(!team2)) && hasLegalMove(game, !team2))
            announcements::say("Check");
    }

    void hintShown(const PlayingScene& screen, int from, int to) override {
        const GameData& game = *GameData::getInstance();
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
        std::vector<int> squares;
        for (ChessMan* block : screen.getMoveBlocks()) squares.push_back(block->getIndex());
        words += squares.empty() ? ", no moves" : ", moves to " + spoken::squareList(squares);
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
        announcements::say(words);
    }

    void promotionOffered(const PlayingScene& screen) override {
        std::string words = "Choose the promotion piece: ";
        const ChessManList& choices = screen.getPromotionChoices();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            words += i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ";
            words += std::string(spoken::kindName(choices.at(i)->getValue())) + " on " +
                     spoken::squareName(choices.at(i)->getIndex());
        }
        announcements::say(words + ". Escape cancels the move");
    }

    void gameEnded(const PlayingScene&, const std::string& message, int,
                   const std::string& reason) override {
        announcements::say(spoken::resultWords(message, reason));
    }
};

}  // namespace

QuietSelection::QuietSelection() { ++quietSelections; }
QuietSelection::~QuietSelection() { --quietSelections; }

void install() {
    static Narrator narrator;
    playObserver::set(&narrator);
}

}  // namespace narrator
