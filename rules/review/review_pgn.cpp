/*
 * Replays a PGN game's SAN from its start position into an analysis plan, and turns a review into
 * the notes that go back beside the moves.
 */
#include "rules/review/review_pgn.h"

#include <cstdlib>

#include "rules/san.h"

// A failure leaves in game what the earlier steps had filled in, such as tags and SAN without a
// plan.
bool readPgnGame(const std::string& text, PgnGame* game, std::string* error) {
    *game = PgnGame{};
    if (!readPgn(text, &game->tags, &game->san, &game->result, error)) return false;
    if (game->san.size() > kMaxPgnGamePlies) {
        *error = "the game has more than " + std::to_string(kMaxPgnGamePlies) + " half-moves";
        return false;
    }
    FenPosition start = startingPosition();
    // If FEN tags repeat, the last one sets the start, and an invalid one fails the read.
    for (const PgnTag& tag : game->tags) {
        if (tag.name != "FEN") continue;
        std::string reason;
        if (!parseFen(tag.value, &start, &reason)) {
            *error = "the FEN tag is not valid: " + reason;
            return false;
        }
    }
    std::vector<Move> moves;
    if (!movesOfSan(start, game->san, RankNames::Team1OnRank1, &moves, nullptr, error)) {
        return false;
    }
    return planAnalysis(start, moves, &game->plan, error);
}

std::vector<PgnMoveNote> pgnNotesOfReview(const GameReview& review, bool team1White) {
    std::vector<PgnMoveNote> notes;
    for (const MoveReview& move : review.moves) {
        // A note is added even when it stays empty, so note i belongs to move i.
        PgnMoveNote note;
        note.glyph = moveClassGlyph(move.moveClass);
        bool mates = std::abs(move.scoreAfter) == DEEP_MATE_SCORE;
        if (move.evaluated && !mates) {
            note.comment =
                "[%eval " + scoreText(team1White ? move.scoreAfter : -move.scoreAfter) + "]";
            if (move.moveClass != MoveClass::None && move.hasBetterMove) {
                note.comment += " better " + move.betterSan;
            }
        }
        notes.push_back(note);
    }
    return notes;
}
