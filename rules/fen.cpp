/*
 * Turns FEN text into a position record and back. Reading splits the text into fields and checks
 * them from left to right, because later checks use the board and the side already read. The first
 * failure writes one reason and ends the read. Writing walks the board from row 7 down to row 0
 * and rebuilds the en-passant field from the previous move. Both directions share one letter
 * table.
 */
#include "rules/fen.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "rules/attacks.h"
#include "rules/letters.h"

namespace {

// A letter's index is its piece kind's distance from PAWN, so the string must keep the numeric
// order of the kinds. Reading searches it and writing indexes it with kind - PAWN.
const char kLetters[] = "PRNBQK";

// Piece code for a FEN letter, or 0 for anything else.
int8_t codeForLetter(char letter) {
    // A char above 127 can be negative, and toupper is undefined for such values, hence the cast.
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (!isOneOf(upper, kLetters)) return 0;
    // For 'n', the upper-case 'N' is at index 2, so the code is PAWN + 2, and TEAM_2_OFFSET is
    // added below because the letter is lower case.
    int8_t code = static_cast<int8_t>(PAWN + std::string_view(kLetters).find(upper));
    return std::islower(static_cast<unsigned char>(letter)) ? code + TEAM_2_OFFSET : code;
}

// A run of blanks, tabs or newlines counts as one separator. Empty text gives no fields, which
// parseFen refuses by its count.
std::vector<std::string> splitFields(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> fields;
    for (std::string field; stream >> field;) fields.push_back(field);
    return fields;
}

// Returns false so that a caller can report and leave in one statement. error must not be null.
bool fail(std::string* error, const std::string& reason) {
    *error = "invalid FEN: " + reason;
    return false;
}

// column is the next square to fill. "4p3" clears columns 0 to 3, puts a pawn on 4 and clears 5 to
// 7, ending at 8. Every rank must end at exactly 8: a slash checks the rank before it, and the
// tests after the loop check the last one.
bool parsePlacement(const std::string& field, Board* board, std::string* error) {
    int row = 7;
    int column = 0;
    for (char ch : field) {
        if (ch == '/') {
            if (column != 8)
                return fail(error, "rank " + std::to_string(row + 1) + " does not have 8 squares");
            if (row == 0) return fail(error, "more than 8 ranks");
            --row;
            column = 0;
        } else if (ch >= '1' && ch <= '8') {
            column += ch - '0';
            // Tested before the loop below writes, so no square past column 7 is touched.
            if (column > 8)
                return fail(error, "rank " + std::to_string(row + 1) + " has more than 8 squares");
            for (int c = column - (ch - '0'); c < column; ++c) setPieceAt(board, row, c, 0);
        } else if (int8_t code = codeForLetter(ch)) {
            if (column >= 8)
                return fail(error, "rank " + std::to_string(row + 1) + " has more than 8 squares");
            setPieceAt(board, row, column++, code);
        } else {
            return fail(error, std::string("unknown piece letter '") + ch + "'");
        }
    }
    if (row != 0) return fail(error, "fewer than 8 ranks");
    if (column != 8) return fail(error, "rank 1 does not have 8 squares");
    return true;
}

// Needs the complete board. parseFen runs it before kingInCheck, so that test gets a board with
// exactly one king a side.
bool checkPieces(const Board* board, std::string* error) {
    int team1Kings = 0;
    int team2Kings = 0;
    for (int index = 0; index < 64; ++index) {
        int8_t code = getPieceAt(board, index);
        if (code == KING) ++team1Kings;
        if (code == KING + TEAM_2_OFFSET) ++team2Kings;
        bool edgeRank = index < 8 || index >= 56;
        if (edgeRank && (code == PAWN || code == PAWN + TEAM_2_OFFSET)) {
            return fail(error, "a pawn stands on the first or last rank");
        }
    }
    if (team1Kings != 1 || team2Kings != 1) return fail(error, "each side needs exactly one king");
    return true;
}

// Starts with all four rights lost, and each letter restores one, in any order: "Kq" leaves
// team1QueenSideLost and team2KingSideLost set. A flag that is already false means its letter came
// before.
bool parseCastling(const std::string& field, CastlingRights* rights, std::string* error) {
    *rights = CastlingRights{true, true, true, true};
    if (field == "-") return true;
    for (char ch : field) {
        bool* lost = nullptr;
        switch (ch) {
            case 'K':
                lost = &rights->team1KingSideLost;
                break;
            case 'Q':
                lost = &rights->team1QueenSideLost;
                break;
            case 'k':
                lost = &rights->team2KingSideLost;
                break;
            case 'q':
                lost = &rights->team2QueenSideLost;
                break;
            default:
                return fail(error,
                            "castling field \"" + field + "\" is not \"-\" or letters of KQkq");
        }
        if (!*lost) return fail(error, "castling field \"" + field + "\" repeats a letter");
        *lost = false;
    }
    return true;
}

// The en-passant square names the square a pawn of the side not to move has just passed.
bool parseEnPassant(const std::string& field, const Board* board, int team, Move* previous,
                    std::string* error) {
    *previous = Move{0, -1, -1, -1, -1, 0};
    // The empty move left in previous has piece 0, so it is never taken for a pawn's double step.
    if (field == "-") return true;
    bool whiteToMove = team == TEAM_1;
    char wantedRank = whiteToMove ? '6' : '3';
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] != wantedRank) {
        return fail(error, "en-passant field \"" + field + "\" is not \"-\" or a square on rank " +
                               wantedRank);
    }
    // With Black to move, "e3" gives column 4, passed row 2, start row 1 and landing row 3: e3 and
    // e2 must be empty and a Team 1 pawn must stand on e4.
    int column = field[0] - 'a';
    int passedRow = whiteToMove ? 5 : 2;
    int fromRow = whiteToMove ? 6 : 1;
    int toRow = whiteToMove ? 4 : 3;
    int8_t pawn = whiteToMove ? PAWN + TEAM_2_OFFSET : PAWN;
    if (getPieceAt(board, passedRow, column) != 0 || getPieceAt(board, fromRow, column) != 0 ||
        getPieceAt(board, toRow, column) != pawn) {
        return fail(error,
                    "en-passant square \"" + field + "\" does not follow a pawn's double step");
    }
    *previous = Move{pawn,
                     static_cast<int8_t>(fromRow),
                     static_cast<int8_t>(column),
                     static_cast<int8_t>(toRow),
                     static_cast<int8_t>(column),
                     0};
    return true;
}

// Nine digits keep the value at or below 999999999, so the later std::stoi cannot overflow a
// 32-bit int. Allowing digits only also rules out a sign.
bool isCounter(const std::string& field) {
    if (field.empty() || field.size() > 9) return false;
    for (char ch : field) {
        if (ch < '0' || ch > '9') return false;
    }
    return true;
}

}  // namespace

FenPosition startingPosition() {
    FenPosition position;
    Board* board = buildNewBoard();
    // The record keeps its own copy, taken before the built board is destroyed, so the caller has
    // nothing to free.
    position.board = *board;
    destroyBoard(board);
    position.team = TEAM_1;
    position.previousMove = Move{0, -1, -1, -1, -1, 0};
    position.castling = CastlingRights{false, false, false, false};
    position.halfmoveClock = 0;
    position.fullmoveNumber = 1;
    return position;
}

bool parseFen(const std::string& text, FenPosition* position, std::string* error) {
    std::vector<std::string> fields = splitFields(text);
    if (fields.size() < 4 || fields.size() > 6) {
        return fail(error, "expected 4 to 6 fields, found " + std::to_string(fields.size()));
    }
    // Everything is built in this local and copied out after the last check, which is how a failed
    // read leaves the caller's position alone.
    FenPosition parsed{};
    if (!parsePlacement(fields[0], &parsed.board, error)) return false;
    if (!checkPieces(&parsed.board, error)) return false;
    if (fields[1] == "w") {
        parsed.team = TEAM_1;
    } else if (fields[1] == "b") {
        parsed.team = TEAM_2;
    } else {
        return fail(error, "side to move \"" + fields[1] + "\" is not \"w\" or \"b\"");
    }
    if (kingInCheck(&parsed.board, opponentOf(parsed.team))) {
        return fail(error, "the side not to move is in check");
    }
    if (!parseCastling(fields[2], &parsed.castling, error)) return false;
    if (!parseEnPassant(fields[3], &parsed.board, parsed.team, &parsed.previousMove, error)) {
        return false;
    }
    for (size_t i = 4; i < fields.size(); ++i) {
        if (!isCounter(fields[i]))
            return fail(error, "move counter \"" + fields[i] + "\" is not a number");
    }
    parsed.halfmoveClock = fields.size() > 4 ? std::stoi(fields[4]) : 0;
    parsed.fullmoveNumber = fields.size() > 5 ? std::stoi(fields[5]) : 1;
    *position = parsed;
    return true;
}

std::string toFen(const FenPosition& position) {
    std::string fen;
    for (int row = 7; row >= 0; --row) {
        // Empty squares since the last piece, written out before the next piece and at the end of
        // the rank. A lone Team 1 pawn on column 4 gives "4P3".
        int empty = 0;
        for (int column = 0; column < 8; ++column) {
            int8_t code = getPieceAt(&position.board, row, column);
            int kind = pieceKind(code);
            if (kind == 0) {
                ++empty;
                continue;
            }
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            char letter = kLetters[kind - PAWN];
            fen += isTeam_2(code) ? static_cast<char>(std::tolower(letter)) : letter;
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (row > 0) fen += '/';
    }
    bool whiteToMove = position.team == TEAM_1;
    fen += whiteToMove ? " w " : " b ";

    std::string castling;
    if (!position.castling.team1KingSideLost) castling += 'K';
    if (!position.castling.team1QueenSideLost) castling += 'Q';
    if (!position.castling.team2KingSideLost) castling += 'k';
    if (!position.castling.team2QueenSideLost) castling += 'q';
    // An empty field would vanish when the text is split and shift the fields after it, so no
    // rights at all needs the "-".
    fen += castling.empty() ? "-" : castling;

    const Move& last = position.previousMove;
    int8_t pawn = whiteToMove ? PAWN + TEAM_2_OFFSET : PAWN;
    // Looks at the previous move alone, not at the board. With White to move it must be a Team 2
    // pawn going from row 6 to row 4 in one column; any other move is written as "-".
    bool doubleStep = last.piece == pawn && last.fromCol == last.toCol &&
                      last.fromRow == (whiteToMove ? 6 : 1) && last.toRow == (whiteToMove ? 4 : 3);
    if (doubleStep && last.toCol >= 0 && last.toCol < 8) {
        fen += ' ';
        fen += static_cast<char>('a' + last.toCol);
        fen += whiteToMove ? '6' : '3';
    } else {
        fen += " -";
    }
    return fen + " " + std::to_string(position.halfmoveClock) + " " +
           std::to_string(position.fullmoveNumber);
}
