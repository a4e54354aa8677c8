/*
 * Replays a game from its from-to names and collects its status along the way: n moves that all
 * play give n + 1 statuses. statusLineOf splits a line at its first semicolon, has options.cpp
 * read both halves and passes them to statusesOf. Names must have the form parseMoveList lets
 * through. When a move fails, the statuses gathered up to it stay.
 */
#include "tools/chess_console/status_lines.h"

#include "rules/execute.h"
#include "rules/movegen.h"
#include "rules/san.h"
#include "tools/chess_console/options.h"

// Plays moves from start: statuses gets the status before every move and after the last. False
// with a message when a move is not legal there or comes after the end of the game.
bool statusesOf(const FenPosition& start, const std::vector<std::string>& moves,
                std::vector<GameStatus>* statuses, std::string* error) {
    Position p = start;
    // The history begins with the start position and its own halfmove clock, and grows by one
    // entry per move, since gameStatus is given it along with the board.
    std::vector<PlayedPosition> positions = {{positionKeyOf(p), start.halfmoveClock}};
    statuses->clear();
    for (size_t i = 0; i < moves.size(); ++i) {
        const std::string& name = moves[i];
        std::string number = "move " + std::to_string(i + 1) + ", " + name;
        GameStatus before = gameStatus(p, positions);
        // Stored before the test, so the status that ended the game is reported too. If the second
        // of three moves ends it, there are three statuses and then the error.
        statuses->push_back(before);
        if (before != GameStatus::PLAYING) {
            *error = std::string("the game ended (") + statusName(before) + ") before " + number;
            return false;
        }
        // For G1F3, from is 0 * 8 + 6 = 6 and to is 2 * 8 + 5 = 21, the numbering parseSquare
        // uses.
        int from = (name[1] - '1') * 8 + (name[0] - 'A');
        int to = (name[3] - '1') * 8 + (name[2] - 'A');
        Move move{};
        if (!legalMoveBetween(p, from, to, &move)) {
            *error = number + ", is not legal";
            return false;
        }
        if (name.size() == 5) {
            if (!isPromotionMove(move.piece, move.toRow)) {
                *error = number + ", is not a promotion";
                return false;
            }
            move.promotion = promotionKindOfLetter(name[4]);
        }
        // playMove changes p in place, and the next history entry needs the board from both sides
        // of the move.
        Position beforeMove = p;
        playMove(&p, move);
        positions.push_back(playedPositionAfter(positions.back(), beforeMove, p, move));
    }
    statuses->push_back(gameStatus(p, positions));
    return true;
}

std::string statusLineOf(const std::string& text, std::string* error) {
    std::string line = text;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t semicolon = line.find(';');
    FenPosition start = startingPosition();
    std::vector<std::string> moves;
    std::vector<GameStatus> statuses;
    error->clear();
    // With the semicolon first, start keeps the starting position. The line ";" alone is a game
    // without moves and gives one status.
    if (semicolon == std::string::npos) {
        *error = "no \";\" between the FEN and the moves";
    } else if (semicolon == 0 || parseFen(line.substr(0, semicolon), &start, error)) {
        if (parseMoveList(line.substr(semicolon + 1), &moves)) {
            // The result is not needed: error tells of a failure, and the statuses are printed
            // either way.
            statusesOf(start, moves, &statuses, error);
        } else {
            *error = "moves must be from-to names like G1F3, separated by commas";
        }
    }
    std::string out;
    for (size_t i = 0; i < statuses.size(); ++i)
        out += (i == 0 ? "" : " ") + std::string(statusName(statuses[i]));
    // The message may quote the line: one line, free of control characters.
    for (char& ch : *error) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    }
    return out;
}
