/*
 * Reads a finished game from JSON into a GameRecord and writes one back. readRecord refuses
 * unknown fields first, then takes the fields in a fixed order and hands each move to readMove;
 * the first problem found goes into *error and ends the reading with false. The output is filled
 * while the checks run, so after a failure it may hold part of the input and should be thrown
 * away. recordJson uses the same field names, so a record that was read can be written and read
 * again.
 */
#include "server/record.h"

#include <set>

namespace server {

namespace {

// Matched exactly, including case and spaces: "Checkmate" or "1 - 0" is refused.
const std::set<std::string> kResults = {"1-0", "0-1", "1/2-1/2"};
const std::set<std::string> kReasons = {
    "checkmate", "stalemate", "threefold repetition", "fifty-move rule", "insufficient material",
    "time"};
// 2^48 - 1 = 281474976710655, which fits in int64_t, so it can serve as an upper bound for
// readInteger.
constexpr uint64_t kMaxGeneratorState = (uint64_t{1} << 48) - 1;

// The object must really be a JSON object, since it.key() throws on an array; both callers test
// is_object first. The text in where is appended to the message, and is empty for fields of the
// record itself.
bool onlyKnownFields(const nlohmann::json& object, const std::set<std::string>& known,
                     const std::string& where, std::string* error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (known.count(it.key()) == 0) {
            *error = "unknown field \"" + it.key() + "\"" + where;
            return false;
        }
    }
    return true;
}

// Reads a required integer within low..high, both included, and leaves *value alone on failure.
// high must not be negative, because it is cast to uint64_t for the unsigned comparison.
bool readInteger(const nlohmann::json& object, const char* name, int64_t low, int64_t high,
                 int64_t* value, std::string* error) {
    auto it = object.find(name);
    if (it == object.end()) {
        *error = std::string("missing field \"") + name + "\"";
        return false;
    }
    // True for signed and unsigned integers but not for floats, so 3.0 is refused although it is a
    // whole number.
    if (!it->is_number_integer()) {
        *error = std::string("\"") + name + "\" must be an integer";
        return false;
    }
    // Unsigned values above int64's range are out of range too.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high)) {
        *error = std::string("\"") + name + "\" is out of range";
        return false;
    }
    // Cannot wrap: an unsigned value above high has already been turned away.
    int64_t v = it->get<int64_t>();
    if (v < low || v > high) {
        *error = std::string("\"") + name + "\" is out of range";
        return false;
    }
    *value = v;
    return true;
}

bool readText(const nlohmann::json& object, const char* name, std::string* value,
              std::string* error) {
    auto it = object.find(name);
    if (it == object.end()) {
        *error = std::string("missing field \"") + name + "\"";
        return false;
    }
    if (!it->is_string()) {
        *error = std::string("\"") + name + "\" must be a string";
        return false;
    }
    *value = it->get<std::string>();
    return true;
}

// ply counts from 0 while messages count from 1, so ply 0 is reported as "move 1". The read
// helpers know nothing of moves, hence where is added to their messages here.
bool readMove(const nlohmann::json& json, std::size_t ply, RecordedMove* move, std::string* error) {
    std::string where = " in move " + std::to_string(ply + 1);
    if (!json.is_object()) {
        *error = "move " + std::to_string(ply + 1) + " must be an object";
        return false;
    }
    if (!onlyKnownFields(json, {"move", "clockMs", "rng", "nodes"}, where, error)) return false;
    if (!readText(json, "move", &move->move, error)) {
        *error += where;
        return false;
    }
    // Only the length is tested, four characters or five with a promotion letter. Matching the
    // text to a legal move needs a position, as in ReplayedGame::legalMove.
    if (move->move.size() < 4 || move->move.size() > 5) {
        *error = "\"move\" must be from-to, like e2e4 or e7e8q" + where;
        return false;
    }
    int64_t value = 0;
    if (json.contains("clockMs")) {
        // The bound is the longest limit allowed, 180 * 60000 = 10800000 ms, not the limit of this
        // particular game.
        if (!readInteger(json, "clockMs", 0, int64_t{kMaxTimeLimitMinutes} * 60000, &value,
                         error)) {
            *error += where;
            return false;
        }
        move->clockMs = value;
    }
    if (json.contains("rng")) {
        if (!readInteger(json, "rng", 0, static_cast<int64_t>(kMaxGeneratorState), &value, error)) {
            *error += where;
            return false;
        }
        move->rng = static_cast<uint64_t>(value);
    }
    if (json.contains("nodes")) {
        // readInteger hands values over as int64_t, so node counts stop at INT64_MAX although the
        // field is unsigned.
        if (!readInteger(json, "nodes", 0, INT64_MAX, &value, error)) {
            *error += where;
            return false;
        }
        move->nodes = static_cast<uint64_t>(value);
    }
    return true;
}

}  // namespace

bool readRecord(const nlohmann::json& json, GameRecord* record, std::string* error) {
    if (!json.is_object()) {
        *error = "the record must be a JSON object";
        return false;
    }
    if (!onlyKnownFields(json,
                         {"level", "humanColor", "timeLimitMinutes", "moves", "result", "reason"},
                         "", error))
        return false;
    int64_t value = 0;
    if (!readInteger(json, "level", kLowestLevel, kHighestLevel, &value, error)) return false;
    record->level = static_cast<int>(value);
    std::string color;
    if (!readText(json, "humanColor", &color, error)) return false;
    if (color != "white" && color != "black") {
        *error = "\"humanColor\" must be \"white\" or \"black\"";
        return false;
    }
    record->humanWhite = color == "white";
    if (!readInteger(json, "timeLimitMinutes", 0, kMaxTimeLimitMinutes, &value, error))
        return false;
    record->timeLimitMinutes = static_cast<int>(value);
    auto moves = json.find("moves");
    if (moves == json.end() || !moves->is_array()) {
        *error = "\"moves\" must be an array";
        return false;
    }
    // Tested before the loop, so an oversized array is refused without reading a single move.
    if (moves->size() > kMaxRecordedMoves) {
        *error = "too many moves";
        return false;
    }
    // The caller may pass a record used before; without this its old moves would stay in front.
    record->moves.clear();
    for (std::size_t i = 0; i < moves->size(); ++i) {
        // A fresh object each time, so a clock, generator state or node count cannot carry over
        // from the previous move.
        RecordedMove move;
        if (!readMove((*moves)[i], i, &move, error)) return false;
        record->moves.push_back(move);
    }
    if (!readText(json, "result", &record->result, error)) return false;
    if (kResults.count(record->result) == 0) {
        *error = "\"result\" must be \"1-0\", \"0-1\" or \"1/2-1/2\"";
        return false;
    }
    if (!readText(json, "reason", &record->reason, error)) return false;
    if (kReasons.count(record->reason) == 0) {
        *error = "unknown \"reason\"";
        return false;
    }
    return true;
}

// Optional values that are not set are left out instead of written as null, because readMove would
// refuse a null as not an integer.
nlohmann::json recordJson(const GameRecord& record) {
    nlohmann::json moves = nlohmann::json::array();
    for (const RecordedMove& m : record.moves) {
        nlohmann::json move = {{"move", m.move}};
        if (m.clockMs) move["clockMs"] = *m.clockMs;
        if (m.rng) move["rng"] = *m.rng;
        if (m.nodes) move["nodes"] = *m.nodes;
        moves.push_back(move);
    }
    return {{"level", record.level},
            {"humanColor", record.humanWhite ? "white" : "black"},
            {"timeLimitMinutes", record.timeLimitMinutes},
            {"moves", moves},
            {"result", record.result},
            {"reason", record.reason}};
}

}  // namespace server
