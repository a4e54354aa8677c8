// A finished game as the game reports it: the terms it was played on, each move with its clock
// reading and what makes a computer move reproducible, and the result the game declared.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace server {

constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 5;
// A game longer than this is no game the rules let end; a record is refused before replay.
constexpr std::size_t kMaxRecordedMoves = 1200;
constexpr int kMaxTimeLimitMinutes = 180;

struct RecordedMove {
    std::string move;                // from-to in long algebraic form, a promotion letter after
    std::optional<int64_t> clockMs;  // the mover's time left right after the move
    std::optional<uint64_t> rng;     // generator state before a level 1-3 computer move
    std::optional<uint64_t> nodes;   // nodes of a level 4-5 computer move
};

struct GameRecord {
    int level = 0;
    bool humanWhite = true;
    int timeLimitMinutes = 0;  // 0: untimed
    std::vector<RecordedMove> moves;
    std::string result;  // "1-0", "0-1", "1/2-1/2"
    std::string reason;  // "checkmate", "stalemate", ..., "time"
};

// Reads the record's fields from a JSON object. False with the reason when a field is missing,
// unknown, of the wrong type or out of range.
bool readRecord(const nlohmann::json& json, GameRecord* record, std::string* error);
// The record in the JSON the game sends.
nlohmann::json recordJson(const GameRecord& record);

}  // namespace server
