/*
 * Turns one typed line into a spoken reply or a played move. run trims the line and hands it to
 * answer, which tries help, the promotion choice, the question commands, from-to squares, castling
 * and last standard notation; the first reading that fits wins. Once a reading names a single move
 * it goes to playMove, which checks it against the legal targets and then acts on the running play
 * screen. Game state is read from GameData for each line, so nothing is kept here between lines.
 * An empty reply, as after a played move or a blank line, is dropped by announcements::say.
 */
#include "access/move_box.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "access/announcements.h"
#include "access/board_access.h"
#include "access/narrator.h"
#include "access/spoken.h"
#include "engine/label.h"
#include "play/playing_scene.h"
#include "rules/castling.h"
#include "rules/letters.h"
#include "rules/movegen.h"
#include "rules/san.h"
#include "services/k_frameworks.h"
#include "state/game_data.h"
#include "state/move_undo.h"

namespace moveBox {

namespace {

const char* const kHelp =
    "Type a move such as Nf3, g1f3 or O-O, or a command: l last move, c clocks, p N where the "
    "white "
    "knights stand (p n black), s e what stands on the e file, s 4 on rank 4, m e2 moves from e2";

// Blank input gives an empty text, which answer returns without a reply. Inner spaces stay, since
// "p N" is matched with its space.
std::string trimmed(const std::string& text) {
    std::size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    std::size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// What the player typed, as a reply quotes it into the spoken feed: at most kQuotedLength bytes
// (cut at a character's start, then "..."), control characters as "?". A line of any length
// gives a reply of bounded length.
constexpr std::size_t kQuotedLength = 40;

std::string quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        // A character may finish past the limit: one of four bytes that starts as byte 40 ends at
        // byte 43. The + 3 also stops a run of stray continuation bytes from growing the reply.
        bool continues = (byte & 0xc0) == 0x80 && out.size() < kQuotedLength + 3;
        if (out.size() >= kQuotedLength && !continues) return out + "...";
        out += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return out;
}

// True when the player chose white: Team 1 then has the white pieces, otherwise Team 2 has them.
// The spoken helpers need it to turn a team into a colour.
bool humanColor() { return GameData::getInstance()->getHumanColor(); }

// The squares the side to move's piece on `from` may go to (a castling as the king's step).
std::vector<int> destinationsFrom(int from) { return GameData::getInstance()->legalTargets(from); }

std::string listOf(const std::vector<int>& squares) { return spoken::squareList(squares); }

std::string lastMove() {
    GameData* game = GameData::getInstance();
    std::vector<MoveUndo*> records = game->getVectorMoveUndo();
    if (records.empty()) return "No move yet";
    // Plies count from 0, so with three records the last move is ply 2. teamOfPly then tells who
    // made it, whatever the turn is now.
    int ply = static_cast<int>(records.size()) - 1;
    return "Last move: " + spoken::moveWords(game->getChessBroad(), *records.back(),
                                             teamOfPly(ply) == TEAM_2, humanColor());
}

std::string clocks(const PlayingScene& screen) {
    GameData* game = GameData::getInstance();
    std::string white = "White", black = "Black";
    std::string text;
    // A negative time for Team 1 marks a game without clocks.
    if (game->getTimePlayer1() < 0) {
        text = "No time limit";
    } else {
        int team1 = game->getTimePlayer1(), team2 = game->getTimePlayer2();
        // The clocks are kept by team but the reply names colours: when the player chose black,
        // Team 1's time is Black's. Times below 0 are read out as 0.
        int whiteTime = humanColor() ? team1 : team2, blackTime = humanColor() ? team2 : team1;
        text = "White " + kFrameworks::intToTime(std::max(whiteTime, 0)) + ", Black " +
               kFrameworks::intToTime(std::max(blackTime, 0));
        if (screen.getTimeControlLabel() != nullptr &&
            !screen.getTimeControlLabel()->getText().empty())
            text += ", time control " + screen.getTimeControlLabel()->getText();
    }
    // A finished game still gets its clocks, but no side to move.
    if (!screen.getGameRunning()) return text + ". The game is over";
    const bool team2 = game->getTurn();
    text += ". " + spoken::sideName(team2, humanColor()) + " to move";
    // Against the computer: who that is.
    if (screen.computerPlays(team2)) {
        text += ": the computer, " + screen.sideName(team2);
        if (screen.getThinkingMark() != nullptr && screen.getThinkingMark()->isVisible())
            text += ", thinking";
    } else if (screen.computerPlays(!team2)) {
        // Reached when the computer has only the other side; with two people at the board neither
        // branch adds a word.
        text += ": you";
    }
    return text;
}

// Indexed by the kind constants, so the order here must follow theirs; index 0 stands for no kind.
const char* pluralOf(int kind) {
    static const char* const plurals[] = {"",        "pawns",  "rooks", "knights",
                                          "bishops", "queens", "kings"};
    return plurals[kind];
}

// The letter's case picks the colour and its capital the kind: "N" is found at 2 in letters, and
// kinds[2] is KNIGHT. The two lists must keep the same order.
std::string wherePieces(char letter) {
    static const std::string letters = "PRNBQK";
    static const int kinds[] = {PAWN, ROOK, KNIGHT, BISHOP, QUEEN, KING};
    std::size_t at =
        letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (at == std::string::npos)
        return "No piece letter " + quoted(std::string(1, letter)) +
               ": use K Q R B N P, lower case for black";
    bool white = std::isupper(static_cast<unsigned char>(letter)) != 0;
    // White is Team 1 when the player chose white.
    bool team2 = white != humanColor();
    // When the player chose black, "N" gives white true and humanColor false, so team2 is true and
    // the search is for Team 2's knights.
    int8_t code = pieceCodeOf(team2, kinds[at]);
    const Board* board = GameData::getInstance()->getChessBroad();
    std::vector<int> squares;
    for (int i = 0; i < 64; ++i)
        if (getPieceAt(board, i) == code) squares.push_back(i);
    std::string side = white ? "White " : "Black ";
    if (squares.empty())
        return "No " + std::string(white ? "white " : "black ") + pluralOf(kinds[at]);
    return side + (squares.size() == 1 ? spoken::kindName(code) : pluralOf(kinds[at])) + ": " +
           listOf(squares);
}

// Squares are row * 8 + column with row 0 as rank 1, so "e" gives 4, 12 and on to 60, and "4"
// gives 24 to 31. Capital file letters work too, as the character is lowered first.
std::string lineOfSquares(const std::string& which) {
    const Board* board = GameData::getInstance()->getChessBroad();
    std::vector<int> squares;
    std::string title;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(which[0])));
    if (which.size() == 1 && c >= 'a' && c <= 'h') {
        title = std::string(1, c) + " file";
        for (int row = 0; row < 8; ++row) squares.push_back(row * 8 + (c - 'a'));
    } else if (which.size() == 1 && c >= '1' && c <= '8') {
        title = std::string("Rank ") + c;
        for (int column = 0; column < 8; ++column) squares.push_back((c - '1') * 8 + column);
    } else {
        return "Say s and a file a to h or a rank 1 to 8, for example s e";
    }
    std::string text;
    for (int s : squares) {
        int8_t code = getPieceAt(board, s);
        if (!isPieceCode(code)) continue;
        text += (text.empty() ? "" : ", ") + spoken::squareName(s) + " " +
                spoken::pieceName(code, humanColor());
    }
    return title + ": " + (text.empty() ? "empty" : text);
}

std::string movesFrom(const PlayingScene& screen, const std::string& square) {
    int from = spoken::squareIndex(square);
    if (from < 0) return "Say m and a square, for example m e2";
    GameData* game = GameData::getInstance();
    int8_t code = getPieceAt(game->getChessBroad(), from);
    if (!isPieceCode(code)) return spoken::squareName(from) + " is empty";
    std::string what = spoken::squareLabel(game->getChessBroad(), from, humanColor());
    // The piece is named even when the game is over or the other side is to move. Targets are
    // asked for last, because legalTargets answers for the side to move.
    if (!screen.getGameRunning()) return what + ": the game is over";
    if (isTeam_2(code) != game->getTurn())
        return what + ": " + spoken::sideName(game->getTurn(), humanColor()) + " is to move";
    std::vector<int> to = destinationsFrom(from);
    return what + ": " + (to.empty() ? "no moves" : "moves to " + listOf(to));
}

// Presses from, then to, after ending any selection; a reason when the move cannot be made. A
// promotion piece (a kind, 0 for none) is the picker's choice; without one a promotion is left
// to the picker when it is on, else the press makes a queen.
std::string playMove(PlayingScene& screen, int from, int to, int promotion = 0) {
    // Each refusal below returns before the first press, so a rejected line leaves the selection
    // and the board as they were.
    std::string why = boardAccess::whyNoMoveNow(screen);
    if (!why.empty()) return why;
    GameData* game = GameData::getInstance();
    const Board* board = game->getChessBroad();
    bool team2 = game->getTurn();
    std::string side = spoken::sideName(team2, humanColor());
    int8_t code = getPieceAt(board, from);
    if (!isPieceCode(code)) return "No piece on " + spoken::squareName(from);
    if (isTeam_2(code) != team2)
        return spoken::squareLabel(board, from, humanColor()) + ": " + side + " is to move";
    // A castling is in this list as the king's step, so it passes the same test as other moves.
    std::vector<int> to_ = destinationsFrom(from);
    if (std::find(to_.begin(), to_.end(), to) == to_.end()) {
        std::string words = spoken::pieceName(code, humanColor());
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
        return words + " on " + spoken::squareName(from) + " cannot move to " +
               spoken::squareName(to);
    }
    // Tested after legality: "g1f3q" is refused here even where g1f3 is legal, rather than played
    // with its last letter ignored.
    if (promotion != 0 && !isPromotionMove(code, to / 8))
        return "Only a pawn on the last rank promotes";
    // Keeps "Selection cancelled" and the "selected" sentence out of the feed while the calls
    // below run. The move itself can still be said, because moveMade does not look at the quiet
    // count. The silence ends on either return.
    narrator::QuietSelection quiet;
    screen.cancelSelection();
    screen.pressSquare(from);
    if (promotion == 0) {
        screen.pressSquare(to);
        return "";
    }
    // The chosen piece, as the picker would make it, whether the picker is on or not.
    screen.moveSelectedTo(to, promotion);
    return "";
}

// "g1f3", "g1-f3", "g1 f3", "g1xf3", "e7e8q", "e7e8=N"; from, to and the promotion piece (a
// kind, 0 when none) are set when the text is such a move.
bool readFromTo(const std::string& text, int& from, int& to, int& promotion) {
    std::string t;
    for (char c : text)
        if (c != '-' && c != ' ' && c != 'x' && c != 'X' && c != '=') t += c;
    promotion = 0;
    // A fifth character counts only when it is a promotion letter: "e7e8=N" has become "e7e8N",
    // which sets the knight and leaves "e7e8". "exd5" has shrunk to "ed5", fails on its length and
    // is left to playSan.
    if (t.size() == 5 && (promotion = promotionKindOfLetter(t[4])) != 0) t.pop_back();
    if (t.size() != 4) return false;
    from = spoken::squareIndex(t.substr(0, 2));
    to = spoken::squareIndex(t.substr(2, 2));
    return from >= 0 && to >= 0;
}

// The words of a kind: "knight".
std::string kindWord(int kind) { return spoken::kindName(static_cast<int8_t>(kind)); }

// Standard notation ("Nf3", "exd5", "e8=Q", "Nbd2"), or a reason when it names no single move;
// false when the text is not written so. A piece letter may be typed small, but for b (the b
// file).
bool playSan(PlayingScene& screen, std::string text, std::string& reply) {
    // "nf3" is read as "Nf3", while "bxc3" stays a pawn's capture from the b file.
    if (text.size() >= 3 && isOneOf(text[0], "nrqk"))
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    GameData* game = GameData::getInstance();
    const Board* board = game->getChessBroad();
    int team = teamSelector(game->getTurn());
    SanMatches found = matchSan(board, team, game->getPrevMove(), text, RankNames::Team1OnRank1);
    // Unreadable text is turned away before the board's state is asked, so a stray word gets "Not
    // understood" rather than "Close the popup first".
    if (!found.readable) return false;
    reply = boardAccess::whyNoMoveNow(screen);
    if (!reply.empty()) return true;
    std::string side = spoken::sideName(game->getTurn(), humanColor());
    // The text was readable but no legal move fits it. A kind of 0 stands for castling here, which
    // has no single piece or target square to name.
    if (found.moves.empty()) {
        reply = found.kind == 0 ? side + " cannot castle now"
                                : "No " +
                                      spoken::pieceName(pieceCodeOf(game->getTurn(), found.kind),
                                                        humanColor()) +
                                      " can go to " + spoken::squareName(found.to);
        return true;
    }
    // Several pieces can make the move, so each way is written out for the player to type one
    // back.
    if (found.moves.size() > 1) {
        std::vector<std::string> sans;
        for (Move m : found.moves) {
            // toSan is given 0 for a queen and the kind itself for the other pieces. This applies
            // only when the player named a promotion piece.
            if (found.promotion != 0) m.promotion = found.promotion == QUEEN ? 0 : found.promotion;
            // Check and mate signs are cut off next, as the question needs only what tells the
            // moves apart.
            std::string san = toSan(board, team, game->getPrevMove(), m, RankNames::Team1OnRank1);
            while (!san.empty() && (san.back() == '+' || san.back() == '#')) san.pop_back();
            sans.push_back(san);
        }
        // Sorted, so the wording does not depend on the order in which the moves were found. Three
        // ways read as "Nbd2, Ned2 or Nfd2".
        std::sort(sans.begin(), sans.end());
        std::string ways;
        for (std::size_t i = 0; i < sans.size(); ++i)
            ways += (i == 0 ? "" : i + 1 == sans.size() ? " or " : ", ") + sans[i];
        reply = "Which " + kindWord(found.kind) + "? Say " + ways;
        return true;
    }
    const Move& m = found.moves.front();
    // Turns the move into the two squares a player would press, which is the form playMove
    // compares with the legal targets.
    castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(m, team == TEAM_2);
    reply = playMove(screen, squares.from, squares.to, found.promotion);
    return true;
}

// "O-O", "0-0", "O-O-O": set kingSide and return true.
bool readCastling(const std::string& text, bool& kingSide) {
    std::string t;
    for (char c : text)
        if (c != '-') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Zeros count as the letter O, so "0-0" and "o-o" both end as "OO". On any other text kingSide
    // is left as it was.
    std::replace(t.begin(), t.end(), '0', 'O');
    if (t == "OO")
        kingSide = true;
    else if (t == "OOO")
        kingSide = false;
    else
        return false;
    return true;
}

std::string answer(const std::string& line) {
    if (line.empty()) return "";
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Answered before the play screen is looked up, so help works without a game.
    if (lower == "help" || lower == "h" || lower == "?") return kHelp;

    PlayingScene* screen = boardAccess::runningPlayScreen();
    if (screen == nullptr) return "No game on the screen";
    // While the picker waits, a lone piece letter is the choice. A longer line is looked up as a
    // space, so it goes on to the commands and moves below.
    if (screen->getPromotionPicker() != nullptr) {
        if (int kind = promotionKindOfLetter(lower.size() == 1 ? lower[0] : ' ')) {
            screen->choosePromotion(kind);
            return "";
        }
    }
    if (lower == "l") return lastMove();
    if (lower == "c") return clocks(*screen);
    if (lower.size() == 3 && lower[1] == ' ') {
        // Commands are matched on the lowered copy, but the typed letter is passed on, because its
        // case separates "p N" from "p n".
        if (lower[0] == 'p') return wherePieces(line[2]);
        if (lower[0] == 's') return lineOfSquares(line.substr(2));
    }
    if (lower.size() >= 2 && lower[0] == 'm' && lower[1] == ' ')
        return movesFrom(*screen, trimmed(line.substr(2)));

    int from = -1, to = -1, promotion = 0;
    if (readFromTo(line, from, to, promotion)) return playMove(*screen, from, to, promotion);
    bool kingSide = true;
    if (readCastling(line, kingSide)) {
        bool team2 = GameData::getInstance()->getTurn();
        // Castling goes in as the king's step, and playMove refuses it like another move when it
        // is not legal.
        return playMove(*screen, castlingSquares::kingFrom(team2),
                        castlingSquares::kingTo(team2, kingSide));
    }
    std::string reply;
    // A false return means that the text is not notation at all; a move that is readable but
    // refused comes back as true with the reason in reply.
    if (playSan(*screen, line, reply)) return reply;
    return "Not understood: " + quoted(line) + ". Type help for the commands";
}

}  // namespace

std::string run(const std::string& line) {
    // Trimmed here so that answer can match commands by exact length: 1 for "l", 3 for "p N".
    std::string reply = answer(trimmed(line));
    announcements::say(reply);
    return reply;
}

}  // namespace moveBox
