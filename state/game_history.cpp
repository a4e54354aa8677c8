/*
 * Rebuilds what a game's undo records imply: boards, castling rights, move names in SAN and a
 * checked final position. The list functions share playRecords, which tests the form of a record
 * alone, while replayUndoRecords also tests legality and castlingRightsAfter reads the records
 * without playing them. The RecordPosition functions do the same work one record at a time, with
 * the caller carrying the position forward. Plies count from 0 and decide the side to move, so a
 * record's index must match its place in the game.
 */
#include "state/game_history.h"

#include <cstddef>

#include "rules/castling.h"
#include "rules/execute.h"
#include "rules/fen.h"
#include "rules/movegen.h"
#include "rules/san.h"

namespace {

bool belongsTo(int team, int8_t code) { return team == TEAM_1 ? isTeam_1(code) : isTeam_2(code); }

// The record agrees with the position before its move, and the move is legal there.
bool recordFits(const Position& position, const MoveUndo& record) {
    if (!isWellFormedRecord(record)) return false;
    const Board* board = &position.board;
    // A castling record skips the comparisons with its squares and rests on the legality test
    // alone.
    if (!isCastlingRecord(record)) {
        if (getPieceAt(board, record.fromRow, record.fromCol) != record.movedPiece) return false;
        if (!belongsTo(position.team, record.movedPiece)) return false;
        if (getPieceAt(board, record.toRow, record.toCol) != record.capturedPiece) return false;
    }
    return isLegalMove(position, moveOfRecord(record, position.team));
}

void loseBoth(CastlingRights& rights, int team) {
    if (team == TEAM_1) {
        rights.team1KingSideLost = rights.team1QueenSideLost = true;
    } else {
        rights.team2KingSideLost = rights.team2QueenSideLost = true;
    }
}

// The flags are set here and never cleared, so a later piece crossing the same corner changes
// nothing. Called for both ends of a move, it covers a rook leaving its corner and a rook captured
// there.
void loseCorner(CastlingRights& rights, int row, int column) {
    using namespace castlingSquares;
    // Squares off the board must be dropped before the index is formed: row 1, column -1 would
    // give 7, the same index as row 0, column 7.
    if (!onBoard(row, column)) return;
    int index = row * 8 + column;
    if (index == rookFrom(false, false)) rights.team1QueenSideLost = true;
    if (index == rookFrom(false, true)) rights.team1KingSideLost = true;
    if (index == rookFrom(true, false)) rights.team2QueenSideLost = true;
    if (index == rookFrom(true, true)) rights.team2KingSideLost = true;
}

// Counted for recordsReplayed().
std::size_t replayed = 0;

}  // namespace

bool replayUndoRecords(const std::vector<MoveUndo*>& records, Board* board) {
    Position position = startingPosition();
    bool fits = true;
    for (std::size_t ply = 0; ply < records.size() && fits; ++ply) {
        fits = recordFits(position, *records[ply]);
        if (!fits) break;
        playMove(&position, moveOfRecord(*records[ply], position.team));
        ++replayed;
    }
    *board = position.board;
    return fits;
}

CastlingRights castlingRightsAfter(const std::vector<MoveUndo*>& records) {
    CastlingRights rights{false, false, false, false};
    for (std::size_t ply = 0; ply < records.size(); ++ply) {
        const MoveUndo& record = *records[ply];
        if (isCastlingRecord(record)) {
            // The team comes from the ply here, not from movedPiece: ply 0 is Team 1, ply 1 is
            // Team 2.
            loseBoth(rights, teamOfPly(static_cast<int>(ply)));
            continue;
        }
        if (record.movedPiece == KING) loseBoth(rights, TEAM_1);
        if (record.movedPiece == KING + TEAM_2_OFFSET) loseBoth(rights, TEAM_2);
        loseCorner(rights, record.fromRow, record.fromCol);
        loseCorner(rights, record.toRow, record.toCol);
    }
    return rights;
}

Move lastMoveOf(const std::vector<MoveUndo*>& records) {
    if (records.empty()) return Move{0, -1, -1, -1, -1, 0};
    int newest = static_cast<int>(records.size()) - 1;
    return moveOfRecord(*records[newest], teamOfPly(newest));
}

namespace {

// Plays the first `plies` records (all there are, at most) from the starting position into
// position, handing each move to each(position before it, move) first; stops at a record that
// is not well formed.
template <typename Each>
void playRecords(const std::vector<MoveUndo*>& records, std::size_t plies, Position* position,
                 Each each) {
    *position = startingPosition();
    for (std::size_t ply = 0; ply < plies && ply < records.size(); ++ply) {
        if (!isWellFormedRecord(*records[ply])) return;
        Move move = moveOfRecord(*records[ply], teamOfPly(static_cast<int>(ply)));
        // The callback must run before playMove, because both SAN and the list of boards need the
        // position the move starts from.
        each(*position, move);
        playMove(position, move);
        ++replayed;
    }
}

}  // namespace

// Two playable records give three boards: the callback adds the board before each move and the
// last push adds the final one. If the first record is malformed, the result is the starting board
// alone.
std::vector<Board> boardsOfRecords(const std::vector<MoveUndo*>& records) {
    Position position;
    std::vector<Board> boards;
    playRecords(records, records.size(), &position,
                [&](const Position& before, const Move&) { boards.push_back(before.board); });
    // The board after the last move that could be played.
    boards.push_back(position.board);
    return boards;
}

std::vector<std::string> sansOfRecords(const std::vector<MoveUndo*>& records) {
    Position position;
    std::vector<std::string> sans;
    sans.reserve(records.size());
    playRecords(records, records.size(), &position, [&](const Position& before, const Move& move) {
        sans.push_back(toSan(before, move, RankNames::Team1OnRank1));
    });
    // Pads with empty strings when the replay stopped early, so that index and ply still agree:
    // five records with a malformed one at ply 3 give three names and two empty strings.
    sans.resize(records.size());
    return sans;
}

std::size_t recordsReplayed() { return replayed; }

RecordPosition startingRecordPosition() {
    RecordPosition start;
    Board* board = buildNewBoard();
    cloneBoard(board, &start.board);
    // The contents are already cloned into start.board, so the temporary board is released here.
    destroyBoard(board);
    start.previous = lastMoveOf({});
    start.rights = CastlingRights{false, false, false, false};
    return start;
}

RecordPosition recordPositionAfter(const RecordPosition& before, const MoveUndo& record,
                                   std::size_t ply) {
    RecordPosition after = before;
    // A false playable is copied into each later position, so one malformed record ends the whole
    // chain.
    if (!before.playable || !isWellFormedRecord(record)) {
        after.playable = false;
        return after;
    }
    Move move = moveOfRecord(record, teamOfPly(static_cast<int>(ply)));
    // Changes the copies in after; the preceding move is taken from before, as after.previous is
    // replaced just below.
    executeMove(&after.board, &after.rights, &move, &before.previous);
    ++replayed;
    after.previous = move;
    return after;
}

std::string sanOfRecordFrom(const RecordPosition& before, const MoveUndo& record, std::size_t ply) {
    if (!before.playable || !isWellFormedRecord(record)) return "";
    Position position;
    position.board = before.board;
    position.team = teamOfPly(static_cast<int>(ply));
    position.castling = before.rights;
    position.previousMove = before.previous;
    std::string san = toSan(position, moveOfRecord(record, position.team), RankNames::Team1OnRank1);
    return san;
}

std::string sanOfRecordAt(const std::vector<MoveUndo*>& records, std::size_t ply) {
    if (ply >= records.size()) return "";
    Position position;
    std::string san;
    std::size_t played = 0;
    playRecords(records, ply + 1, &position, [&](const Position& before, const Move& move) {
        // The counter numbers the callbacks, so for ply 2 the third call writes the name. If the
        // replay stops sooner, san stays empty.
        if (played++ == ply) san = toSan(before, move, RankNames::Team1OnRank1);
    });
    return san;
}
