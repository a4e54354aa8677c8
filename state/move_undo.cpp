/*
 * Converts undo records to six-character text and back, and works out from a record what its move
 * changed on the board. Castling, en passant and promotion each need their own reading of the same
 * fields, and isWellFormedRecord is the gate in front of that: the functions that look for
 * captures or changed squares give an empty answer for a record that fails it. Undoing a move is
 * then just writing back the list that squaresBefore builds.
 */
#include "state/move_undo.h"

#include "rules/castling.h"

namespace {

int8_t teamCode(int team, int8_t code) {
    return static_cast<int8_t>(team == TEAM_1 ? code : code + TEAM_2_OFFSET);
}

// Any code but Team 1's pawn yields Team 1's pawn, so callers must know beforehand that the piece
// is a pawn.
int8_t passedPawnOf(int8_t capturingPawn) {
    return capturingPawn == PAWN ? static_cast<int8_t>(PAWN + TEAM_2_OFFSET)
                                 : static_cast<int8_t>(PAWN);
}

// Coordinates 0 to 7 become '!' to '(', but the castling fields are negative: -1 becomes a space
// and -2 to -4 become control characters 31 to 29. The text therefore has to be kept byte for
// byte, never trimmed.
const int kTextOffset = 33;

// The moved-piece value of a pawn that became a rook, knight or bishop: no piece code takes
// these values. A queen promotion has no mark.
struct PromotionMark {
    int8_t pawn;
    int8_t kind;
    int8_t mark;
};
constexpr PromotionMark kPromotionMarks[] = {
    {PAWN, ROOK, 42},
    {PAWN, KNIGHT, 43},
    {PAWN, BISHOP, 44},
    {PAWN + TEAM_2_OFFSET, ROOK, 62},
    {PAWN + TEAM_2_OFFSET, KNIGHT, 63},
    {PAWN + TEAM_2_OFFSET, BISHOP, 64},
};

char toText(int8_t value) { return static_cast<char>(value + kTextOffset); }

// Where char is signed, a byte above 127 would be negative; the unsigned step gives the same
// arithmetic on every platform.
int8_t fromText(char c) { return static_cast<int8_t>(static_cast<unsigned char>(c) - kTextOffset); }

}  // namespace

std::string textOfRecord(const MoveUndo& record) {
    int8_t moved = record.movedPiece;
    // A Team 1 pawn that became a knight matches mark 43 and is written as 43 + 33 = 76, 'L'.
    for (const PromotionMark& m : kPromotionMarks)
        if (m.pawn == record.movedPiece && m.kind == record.promotion) moved = m.mark;
    const char text[kRecordTextLength] = {toText(record.fromRow), toText(record.fromCol),
                                          toText(moved),          toText(record.toRow),
                                          toText(record.toCol),   toText(record.capturedPiece)};
    return std::string(text, kRecordTextLength);
}

MoveUndo recordOfText(std::string_view text) {
    // The initializer follows the field order of MoveUndo, which puts the moved piece first, while
    // the text starts with the from-square; hence the shuffled indices. Text shorter than six
    // characters must not get here.
    MoveUndo record{fromText(text[2]), fromText(text[0]), fromText(text[1]),
                    fromText(text[5]), fromText(text[3]), fromText(text[4])};
    for (const PromotionMark& m : kPromotionMarks) {
        if (m.mark != record.movedPiece) continue;
        record.movedPiece = m.pawn;
        record.promotion = m.kind;
        break;
    }
    return record;
}

bool readRecordText(std::string_view text, MoveUndo& record) {
    if (text.size() != kRecordTextLength) return false;
    MoveUndo read = recordOfText(text);
    if (!isWellFormedRecord(read) || textOfRecord(read) != text) return false;
    // Assigned only after the checks, so a rejected text leaves the caller's record as it was.
    record = read;
    return true;
}

bool isCastlingRecord(const MoveUndo& record) {
    return record.fromRow == CASTLING_FROM_MARK && record.fromCol == CASTLING_FROM_MARK &&
           (record.toRow == KING_SIDE_MARK || record.toRow == QUEEN_SIDE_MARK) &&
           record.toCol == record.toRow && record.movedPiece == -1 && record.capturedPiece == -1;
}

bool isWellFormedRecord(const MoveUndo& record) {
    // Castling is settled first because its negative markers would fail the board and piece checks
    // below.
    if (isCastlingRecord(record)) return record.promotion == 0;
    bool promotionFits =
        record.promotion == 0 || ((record.promotion >= ROOK && record.promotion <= QUEEN) &&
                                  isPromotionMove(record.movedPiece, record.toRow));
    return onBoard(record.fromRow, record.fromCol) && onBoard(record.toRow, record.toCol) &&
           isPieceCode(record.movedPiece) &&
           (record.capturedPiece == 0 || isPieceCode(record.capturedPiece)) && promotionFits;
}

int teamOfPly(int ply) { return teamSelector(ply % 2 != 0); }

Move moveOfRecord(const MoveUndo& record, int team) {
    int8_t piece = isCastlingRecord(record) ? teamCode(team, KING) : record.movedPiece;
    return Move{piece, record.fromRow,  record.fromCol, record.toRow, record.toCol,
                0,     record.promotion};
}

bool isEnPassantRecord(const MoveUndo& record) {
    // A pawn changes column only when it captures, so an empty landing square means the pawn taken
    // stood elsewhere.
    return isWellFormedRecord(record) && !isCastlingRecord(record) &&
           pieceKind(record.movedPiece) == PAWN && record.fromCol != record.toCol &&
           record.capturedPiece == 0;
}

int8_t capturedPieceOf(const MoveUndo& record) {
    if (!isWellFormedRecord(record) || isCastlingRecord(record)) return 0;
    if (isEnPassantRecord(record)) return passedPawnOf(record.movedPiece);
    return record.capturedPiece;
}

std::vector<SquareBefore> squaresBefore(const MoveUndo& record, int team) {
    if (!isWellFormedRecord(record)) return {};
    if (isCastlingRecord(record)) {
        using namespace castlingSquares;
        bool team2 = team != TEAM_1;
        bool kingSide = record.toRow == KING_SIDE_MARK;
        // King and rook land on squares that had to be empty, hence the two zeros; the piece codes
        // come from team, as the record holds none.
        return {{kingTo(team2, kingSide), 0},
                {rookTo(team2, kingSide), 0},
                {kingFrom(team2), teamCode(team, KING)},
                {rookFrom(team2, kingSide), teamCode(team, ROOK)}};
    }
    std::vector<SquareBefore> squares = {{record.fromRow * 8 + record.fromCol, record.movedPiece},
                                         {record.toRow * 8 + record.toCol, record.capturedPiece}};
    if (isEnPassantRecord(record)) {
        // The passed pawn shares the capturer's row and the landing column: a capture from row 3,
        // column 4 to row 2, column 5 restores index 3 * 8 + 5 = 29.
        squares.push_back({record.fromRow * 8 + record.toCol, passedPawnOf(record.movedPiece)});
    }
    return squares;
}

void undoMoveOnBoard(Board* board, const MoveUndo& record, int team) {
    for (const SquareBefore& square : squaresBefore(record, team)) {
        board->squares[square.index] = square.code;
    }
}
