// One undo record: what stood on the two squares of a move before it was played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"

struct MoveUndo {
    int8_t movedPiece;     // code on the from-square; -1 in a castling record
    int8_t fromRow;        // -2 in a castling record
    int8_t fromCol;        // -2 in a castling record
    int8_t capturedPiece;  // code on the to-square, 0 when empty (also for en passant); -1 castling
    int8_t toRow;          // -3 king side, -4 queen side in a castling record
    int8_t toCol;          // equal to toRow in a castling record
    // What a promoted pawn became: ROOK, KNIGHT or BISHOP, or 0 for a queen (and for every move
    // that is no promotion). Its text form folds it into the moved piece's character.
    int8_t promotion = 0;
};

// A castling record: castling markers as coordinates and -1 in both piece fields.
bool isCastlingRecord(const MoveUndo& record);
// Squares on the board and piece codes in the piece fields, or a castling record; a promotion
// piece only on a pawn's move onto its last row.
bool isWellFormedRecord(const MoveUndo& record);
// A record's text in a saved game: six characters, each a value plus 33, in the order from row,
// from column, moved piece, to row, to column, captured piece. A pawn that became a rook, knight
// or bishop stands as a mark in place of its code (one table for writing and reading); a queen
// promotion keeps the pawn's code, as records written before the choice existed do.
constexpr std::size_t kRecordTextLength = 6;
std::string textOfRecord(const MoveUndo& record);
// The fields that the first six characters of text hold, marks read back; not checked.
MoveUndo recordOfText(std::string_view text);
// A record as the writer produces it: six characters that give a well-formed record whose text
// is these very characters. False for anything else, so every record read is written back the
// same.
bool readRecordText(std::string_view text, MoveUndo& record);

// The team that played the record at ply (0 for the first move of a game): Team 1 on even plies.
int teamOfPly(int ply);
// The move that the record describes; a castling record becomes the castling move of team.
Move moveOfRecord(const MoveUndo& record, int team);

// A record names only the two squares of its move; an en-passant capture also took the passed
// pawn beside them, and a castling record carries markers, so its four squares come from the
// castling squares.
struct SquareBefore {
    int index;    // board index
    int8_t code;  // what stood there before the move, 0 for empty
};
// A pawn that moved diagonally onto an empty square: it took the passed pawn beside it.
bool isEnPassantRecord(const MoveUndo& record);
// The piece that the record's move took off the board, 0 when none (also for a castling).
int8_t capturedPieceOf(const MoveUndo& record);
// Every square that the move changed, with its code before the move; team is the side that
// played it (a castling record holds no piece codes). Empty for a record not well formed.
std::vector<SquareBefore> squaresBefore(const MoveUndo& record, int team);

// Puts back what the record's move changed on the board: both squares, the rook of a castling
// and the pawn taken en passant. team is the side that played the move. A record that is not
// well formed changes nothing.
void undoMoveOnBoard(Board* board, const MoveUndo& record, int team);
