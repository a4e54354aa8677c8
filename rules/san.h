// Moves as chess players write them: standard algebraic notation ("Nxf7+", "O-O", "e8=N"),
// and the records' from-to form ("G1F3", "E1G1" for a castling, "E7E8N" for a promotion).
#pragma once

#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/execute.h"
#include "rules/fen.h"
#include "rules/position.h"

// What a row is called. The screens label Team 1's back rank 1. A chess record of a game whose
// Team 1 was shown in black calls that rank 8, so that White stands on ranks 1 and 2 as usual.
enum class RankNames { Team1OnRank1, Team1OnRank8 };

// The kind a promoted pawn becomes, for a letter "Q", "R", "B", "N" (either case); 0 otherwise.
int8_t promotionKindOfLetter(char letter);

// Each function on a position value has a form on a board, with team to move and the
// process-wide castling-rights flags (execute.h), which it leaves as they were.

// Every legal move of the side to move, unscored, castlings included.
std::vector<Move> legalMovesOf(const Position& position);
std::vector<Move> legalMovesOf(const Board* board, int team, const Move* previousMove);

// The SAN of a legal move of the side to move, with "+" for check and "#" for mate.
std::string toSan(const Position& position, const Move& move, RankNames ranks);
std::string toSan(const Board* board, int team, const Move* previousMove, const Move& move,
                  RankNames ranks);

// The legal move that text names in SAN. Accepts the check signs and annotations ("+", "#",
// "!", "?") or none, "0-0" for "O-O", and a promotion with or without "=". False when the text
// names no legal move of the team, or more than one.
bool fromSan(const Position& position, const std::string& text, RankNames ranks, Move* move);
bool fromSan(const Board* board, int team, const Move* previousMove, const std::string& text,
             RankNames ranks, Move* move);

// What a SAN text fits, to say why it names no single move: whether it reads as SAN at all, the
// kind of piece and the square it names (0 and -1 for a castling), the promotion piece after the
// square (a kind, 0 when none) and the legal moves of the team it fits, the promotion aside (none:
// no such move; two or more: ambiguous).
struct SanMatches {
    bool readable = false;
    int kind = 0;
    int to = -1;
    int8_t promotion = 0;
    std::vector<Move> moves;
};
SanMatches matchSan(const Position& position, const std::string& text, RankNames ranks);
SanMatches matchSan(const Board* board, int team, const Move* previousMove, const std::string& text,
                    RankNames ranks);

// The legal move of the team that the from-to form names; a king's two-column step from its
// square is the castling. Letters may be of either case. False for anything else.
bool fromCoordinates(const Position& position, const std::string& text, Move* move);
bool fromCoordinates(const Board* board, int team, const Move* previousMove,
                     const std::string& text, Move* move);

// SAN of each move, replayed from start. False when a move is not legal where it stands; the
// moves before it are in `san`.
bool sanOfMoves(const FenPosition& start, const std::vector<Move>& moves, RankNames ranks,
                std::vector<std::string>* san);

// Replays SAN moves from start into `played`, and the position after them into `end` (may be
// null). False with a reason naming the move when one is not legal; the moves before it are in
// `played`.
bool movesOfSan(const FenPosition& start, const std::vector<std::string>& san, RankNames ranks,
                std::vector<Move>* played, Board* end, std::string* error);
