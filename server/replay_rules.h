// A game replayed from the start position through the game model (Match) and its computer player,
// on values of its own: replays on several threads never share anything. The record's move texts
// are read and written with rules/; every call into the model and rules/ lives in
// replay_rules.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/draws.h"
#include "state/match.h"

namespace server {

// The person is always Team 1 and moves first; the computer is Team 2.
class ReplayedGame {
  public:
    ReplayedGame();

    int ply() const { return match_.plies(); }
    int teamToMove() const { return match_.position().team; }

    // The legal move of the side to move that from-to text names ("e2e4", "e7e8q", a castling as
    // the king's two-column step). Ranks count from White's side: when the person plays black,
    // Team 1 stands on ranks 7 and 8.
    std::optional<Move> legalMove(const std::string& text, bool humanWhite) const;
    // The piece code on a square (row 0: Team 1's back rank), 0 when empty.
    int8_t pieceAt(int row, int column) const {
        return match_.position().board.squares[row * 8 + column];
    }
    // Every legal move of the side to move, in the rules' fixed order.
    std::vector<Move> legalMoves() const;
    // The same move as text, the way legalMove reads it.
    std::string moveText(const Move& move, bool humanWhite) const;

    // The move the computer plays at level 1-3 with its generator in that 48-bit state.
    std::optional<Move> fixedDepthMove(int level, uint64_t generatorState) const;
    // The move the computer plays at level 4-5 searching that many nodes, and the nodes searched.
    struct DeepMove {
        Move move;
        uint64_t nodes;
    };
    std::optional<DeepMove> deepMove(int level, uint64_t nodes) const;

    // A legal move of the side to move; nothing changes once the game is over.
    void play(const Move& move);
    GameStatus status() const;
    // False when team has too little left to mate (its opponent's flag fall is then a draw).
    bool canMate(int team) const;

  private:
    Match match_;
};

// Same piece, squares and promotion.
bool sameMove(const Move& a, const Move& b);

}  // namespace server
