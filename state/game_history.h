// What the undo records of a game say about it: its position, castling rights and last move.
// Every game starts from the starting position, one record per half-move, Team 1 first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/execute.h"
#include "state/move_undo.h"

// Plays the records from the starting position into board, each checked first: well formed,
// the recorded pieces are what stands on its squares, and the move is legal for the side to
// move. Returns false at the first record that fails (board then holds the position before it).
// The castling-rights flags are the same after the call as before.
bool replayUndoRecords(const std::vector<MoveUndo*>& records, Board* board);

// The castling rights after the recorded moves: a king move or a castling record loses both
// castlings of its team, a move from or onto a corner loses that corner's castling.
CastlingRights castlingRightsAfter(const std::vector<MoveUndo*>& records);

// The move of the newest record, or the empty move when there is none.
Move lastMoveOf(const std::vector<MoveUndo*>& records);

// The boards of the game: the starting position, then the position after each record, as far as
// the records are well formed. The castling-rights flags are the same after the call as before.
std::vector<Board> boardsOfRecords(const std::vector<MoveUndo*>& records);

// The record at ply in standard algebraic notation ("Nxf7+"), squares named as the screens name
// them (Team 1's back rank is 1); empty when it, or a record before it, is not well formed. The
// castling-rights flags are the same after the call as before.
std::string sanOfRecordAt(const std::vector<MoveUndo*>& records, std::size_t ply);

// Every record in standard algebraic notation, from one replay of the game (sanOfRecordAt replays
// the game up to its record); empty from the first record that is not well formed.
std::vector<std::string> sansOfRecords(const std::vector<MoveUndo*>& records);

// The position before a record, for a game followed one record at a time: the board, the move
// before it and the castling-rights flags. Not `playable` after a record that is not well formed.
struct RecordPosition {
    Board board;
    Move previous;
    CastlingRights rights;
    bool playable = true;
};

// The starting position, before the first record.
RecordPosition startingRecordPosition();
// The position after the record at ply, played from the position before it.
RecordPosition recordPositionAfter(const RecordPosition& before, const MoveUndo& record,
                                   std::size_t ply);
// The record at ply in standard algebraic notation from the position before it, as sanOfRecordAt
// writes it; empty when the position is not playable or the record not well formed.
std::string sanOfRecordFrom(const RecordPosition& before, const MoveUndo& record, std::size_t ply);

// How many records the replays above (all but castlingRightsAfter and lastMoveOf) have played
// since the program started: the measure of what restoring a long game costs.
std::size_t recordsReplayed();
