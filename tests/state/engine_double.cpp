// Stand-in for the engine's store and player until the engine library lands.
#include <map>
#include <string>

#include "engine/persistent_store.h"
#include "engine/sound_player.h"

namespace {

// Holds every value as text in one map, with booleans as "1" or "0". Nothing lies outside memory,
// so flush has no work to do.
class MemoryStore : public engine::PersistentStore {
public:
    bool getBool(const std::string& key, bool fallback) const override {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second == "1";
    }
    int getInt(const std::string& key, int fallback) const override {
        auto it = values.find(key);
        // std::stoi throws on text that does not start with a number, so a key set through
        // setString must hold one before it is read here.
        return it == values.end() ? fallback : std::stoi(it->second);
    }
    std::string getString(const std::string& key, const std::string& fallback) const override {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    void setBool(const std::string& key, bool value) override { values[key] = value ? "1" : "0"; }
    void setInt(const std::string& key, int value) override { values[key] = std::to_string(value); }
    void setString(const std::string& key, const std::string& value) override { values[key] = value; }
    void flush() override {}
    std::map<std::string, std::string> values;
};

}  // namespace

engine::PersistentStore& engine::PersistentStore::shared() {
    // Lives until the process ends, so values carry over from test to test until clearStoreDouble
    // empties the map.
    static MemoryStore store;
    return store;
}

void clearStoreDouble() {
    static_cast<MemoryStore&>(engine::PersistentStore::shared()).values.clear();
}
