/*
 * Turns squares, piece codes, undo records and result messages into spoken English. Colour and
 * kind make a piece name, and piece and square names make labels and whole moves. Nothing is kept
 * between calls, so callers pass the board and the colour choice each time. A square is one index,
 * row times 8 plus column: 28 is row 3, column 4, "e4".
 */
#include "access/spoken.h"

#include <algorithm>
#include <cctype>

#include "rules/castling.h"
#include "state/move_undo.h"

namespace spoken {

namespace {

// Indexed by pieceKind, so the order must match the kind numbers; the empty entry serves kind 0.
const char* const kKinds[] = {"", "pawn", "rook", "knight", "bishop", "queen", "king"};

std::string capitalised(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

std::string squareName(int index) {
    if (index < 0 || index >= 64) return "";
    return std::string(1, static_cast<char>('a' + index % 8)) + static_cast<char>('1' + index / 8);
}

int squareIndex(const std::string& text) {
    if (text.size() != 2) return -1;
    int column = std::tolower(static_cast<unsigned char>(text[0])) - 'a';
    int row = text[1] - '1';
    if (column < 0 || column > 7 || row < 0 || row > 7) return -1;
    return row * 8 + column;
}

// With humanColor false the colours swap: team 2 is white and team 1 black.
const char* colourOf(bool team2, bool humanColor) {
    return team2 != humanColor ? "white" : "black";
}

std::string sideName(bool team2, bool humanColor) {
    return capitalised(colourOf(team2, humanColor));
}

const char* kindName(int8_t code) { return kKinds[pieceKind(code)]; }

std::string pieceName(int8_t code, bool humanColor) {
    if (pieceKind(code) == 0) return "";
    return std::string(colourOf(isTeam_2(code), humanColor)) + " " + kindName(code);
}

std::string squareList(std::vector<int> squares) {
    // Plain index order would read 21, 23, 45 as f3, h3, f6; this gives f3, f6, h3.
    std::sort(squares.begin(), squares.end(),
              [](int a, int b) { return a % 8 != b % 8 ? a % 8 < b % 8 : a < b; });
    std::string out;
    for (int s : squares) out += (out.empty() ? "" : ", ") + squareName(s);
    return out;
}

std::string squareLabel(const Board* board, int index, bool humanColor) {
    int8_t code = getPieceAt(board, index);
    std::string what = isPieceCode(code) ? pieceName(code, humanColor) : "empty";
    return squareName(index) + ", " + what;
}

std::string moveWords(const Board* after, const MoveUndo& record, bool team2Moved,
                      bool humanColor) {
    std::string side = sideName(team2Moved, humanColor);
    int from = record.fromRow * 8 + record.fromCol;
    int to = record.toRow * 8 + record.toCol;
    // A castling record holds the wing mark in toRow, not a row, so castling is settled before any
    // square is named. Other records may still be a king's castling step, told by its two squares.
    int8_t wing = isCastlingRecord(record)
                      ? record.toRow
                      : castlingSquares::wingOfKingStep(record.movedPiece, from, to);
    if (wing == KING_SIDE_MARK) return side + " castles king side";
    if (wing == QUEEN_SIDE_MARK) return side + " castles queen side";
    if (!isWellFormedRecord(record)) return side + " moved";

    std::string words = side + " " + kindName(record.movedPiece) + " from " + squareName(from) +
                        " to " + squareName(to);
    int8_t taken = capturedPieceOf(record);
    if (taken > 0) {
        words += ", takes " + pieceName(taken, humanColor);
        if (isEnPassantRecord(record)) words += " en passant";
    }
    // Needs the board right after this move: on a later one, a different piece on the target
    // square would be spoken as a promotion.
    int8_t now = getPieceAt(after, to);
    if (now > 0 && now != record.movedPiece && pieceKind(record.movedPiece) == PAWN)
        words += std::string(", promoted to ") + kindName(now);
    return words;
}

std::string resultWords(const std::string& message, const std::string& reason) {
    // A reason line reads "Why" or "Why. Who won" (against the computer).
    const std::size_t cut = reason.find(". ");
    // Without ". " the cut is npos and the whole reason becomes why. "Time over. You win" with
    // "White wins" gives "Time over. White wins. You win".
    const std::string why = reason.substr(0, cut);
    const std::string who = cut == std::string::npos ? "" : ". " + reason.substr(cut + 2);
    const bool white = message == "White wins" || message == "White win.";
    if (white || message == "Black wins" || message == "Black win.")
        return (why.empty() ? "Checkmate" : why) + (white ? ". White wins" : ". Black wins") + who;
    if (message == "No Win.") return reason.empty() ? "Draw" : reason + ". Draw";
    return reason.empty() ? message : message + ". " + reason;
}

}  // namespace spoken
