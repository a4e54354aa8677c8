/*
 * Builds the deep search's root by replaying the records on a scratch board, taking the key of
 * each position before its move and counting quiet half-moves. The history is handed over only if
 * the replay ends with the same pieces on the same squares as the given board; the other fields
 * come from the arguments either way.
 */
#include "state/game_line.h"

#include <cstring>

#include "rules/execute.h"
#include "state/game_history.h"

DeepRoot deepRootOfGame(const std::vector<MoveUndo*>& records, const Board& board, int team,
                        const CastlingRights& castling, const Move& previousMove) {
    DeepRoot root;
    root.board = board;
    root.team = team;
    root.castling = castling;
    root.previousMove = previousMove;

    CastlingRights saved = saveCastlingRights();
    resetCastlingRights();
    Board* replay = buildNewBoard();
    Move previous = lastMoveOf({});
    std::vector<uint64_t> keys;
    int quiet = 0;
    bool fits = true;
    for (std::size_t ply = 0; ply < records.size() && fits; ++ply) {
        const MoveUndo& record = *records[ply];
        if (!isWellFormedRecord(record)) {
            fits = false;
            break;
        }
        int mover = teamOfPly(static_cast<int>(ply));
        keys.push_back(deepPositionKey(*replay, mover, saveCastlingRights(), previous));
        bool pawnMove = !isCastlingRecord(record) &&
                        (record.movedPiece == PAWN || record.movedPiece == PAWN + TEAM_2_OFFSET);
        // A castling record has -1 here, which would otherwise count as a capture. An en passant
        // record has 0, but resets the count as a pawn move.
        bool capture = !isCastlingRecord(record) && record.capturedPiece != 0;
        quiet = pawnMove || capture ? 0 : quiet + 1;
        Move move = moveOfRecord(record, mover);
        executeMove(replay, &move, &previous);
        previous = move;
    }
    fits = fits && std::memcmp(replay->squares, board.squares, sizeof board.squares) == 0;
    destroyBoard(replay);
    restoreCastlingRights(saved);
    if (fits) {
        // Positions before the last capture or pawn move can never come back.
        std::size_t first = keys.size() - static_cast<std::size_t>(quiet);
        // With 10 keys and a quiet count of 3, the keys from index 7 on are kept. Each record adds
        // one key and at most 1 to quiet, so first cannot drop below 0.
        root.earlierKeys.assign(keys.begin() + static_cast<long>(first), keys.end());
        root.quietHalfMoves = quiet;
    }
    return root;
}
