/*
 * Stores one analysis text per game mode beside a key made from the game's records. read compares
 * the stored key with that of the game asked about before it hands out the text; keep replaces
 * both values, and write adds a flush.
 */
#include "state/analysis_cache.h"

#include "engine/persistent_store.h"
#include "state/game_modes.h"

namespace {

const char* const kKeyAnalysis = "SAVE_ANALYSIS";
const char* const kKeyAnalysisMoves = "SAVE_ANALYSIS_MOVES";

// With the suffix of the mode's saved game.
std::string keyOf(const char* key, int gameMode) {
    // Every mode other than the one against the computer shares the plain key.
    return gameMode == gameModes::kAgainstComputer ? std::string(key) + "_AI" : std::string(key);
}

}  // namespace

namespace analysisCache {

std::string recordsKey(const std::vector<MoveUndo*>& records) {
    std::string text;
    text.reserve(records.size() * kRecordTextLength);
    // Each record is dereferenced, so none may be null.
    for (const MoveUndo* record : records) text += textOfRecord(*record);
    return text;
}

std::string read(int gameMode, const std::vector<MoveUndo*>& records) {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    // A missing key reads as "", which equals the key of a game without moves; the second lookup
    // then still gives "" unless a text was kept.
    if (store.getString(keyOf(kKeyAnalysisMoves, gameMode), "") != recordsKey(records)) return "";
    return store.getString(keyOf(kKeyAnalysis, gameMode), "");
}

void keep(int gameMode, const std::vector<MoveUndo*>& records, const std::string& text) {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    // Both values must change together: an old text beside new records would pass the check in
    // read.
    store.setString(keyOf(kKeyAnalysisMoves, gameMode), recordsKey(records));
    store.setString(keyOf(kKeyAnalysis, gameMode), text);
}

void write(int gameMode, const std::vector<MoveUndo*>& records, const std::string& text) {
    keep(gameMode, records, text);
    engine::PersistentStore::shared().flush();
}

}  // namespace analysisCache
