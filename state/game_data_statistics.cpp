#include <cstdio>

#include "engine/persistent_store.h"
#include "state/game_data.h"

namespace {

std::string levelKey(const char* format, int level) {
    // Room for the longer prefix of 20 characters, an int of up to 11 and the terminator.
    char key[48];
    std::snprintf(key, sizeof key, format, level);
    return key;
}

std::string playedKey(int level) { return levelKey("TOTAL_MATCHS_PLAYED_%d", level); }

std::string wonKey(int level) { return levelKey("TOTAL_MATCHS_WINS_%d", level); }

// An addition, not the count read and written back: copies of the game that count at the same
// time each add theirs to what the store holds then.
void countOneMore(const std::string& key) {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.addInt(key, 1);
    store.flush();
}

}  // namespace

void GameData::updateTotalMatchsPlayed_AIMode() { countOneMore(playedKey(level_)); }

void GameData::updateTotalMatchsWon_AIMode() { countOneMore(wonKey(level_)); }

int GameData::getTotalMatchsPlayed_AIMode(const int& level) const {
    return engine::PersistentStore::shared().getInt(playedKey(level), 0);
}

int GameData::getTotalMatchsWon_AIMode(const int& level) const {
    return engine::PersistentStore::shared().getInt(wonKey(level), 0);
}
