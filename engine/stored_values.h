// The values of a persistent store held in memory, typed and read back with a fallback.
// The desktop store file and the browser's store keep their values here and differ only in
// how they read and write them.
#pragma once

#include <map>
#include <string>

#include "engine/persistent_store.h"

namespace engine {

class StoredValues : public PersistentStore {
  public:
    bool getBool(const std::string& key, bool fallback) const override;
    int getInt(const std::string& key, int fallback) const override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;

    bool has(const std::string& key) const { return values_.count(key) > 0; }
    void remove(const std::string& key) { values_.erase(key); }

  protected:
    struct Value {
        char type;  // 'b', 'i' or 's'
        std::string text;
    };
    std::map<std::string, Value> values_;
};

// Lower-case hex of every byte, for texts a store format cannot keep as they are.
std::string toHex(const std::string& text);
// False when `hex` is not an even run of lower-case hex digits.
bool fromHex(const std::string& hex, std::string& text);

}  // namespace engine
