// The values of a persistent store held in memory, typed and read back with a fallback.
// The desktop store file and the browser's store keep their values here and differ only in
// how they read and write them.
//
// Several copies of the game may share one store. Each copy writes back only the keys it changed
// and takes every other key as the store holds it now, so that no copy undoes another's writes.
// A key counts as changed when a set gives it a value other than the one this copy last read or
// wrote: rewriting a setting read at start (as the game does when it shuts down) changes nothing.
#pragma once

#include <map>
#include <set>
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
    void remove(const std::string& key);

  protected:
    struct Value {
        char type;  // 'b', 'i' or 's'
        std::string text;
        bool operator==(const Value& o) const { return type == o.type && text == o.text; }
    };
    using Values = std::map<std::string, Value>;

    // Called before every read: a store that another copy may have written reads it again
    // (through mergeStored).
    virtual void refresh() const {}
    // What storage holds now replaces every key this copy has not changed since its last write.
    void mergeStored(const Values& stored) const;
    // After a successful write: nothing is changed any more.
    void forgetChanges() { changed_.clear(); }
    bool hasChanges() const { return !changed_.empty(); }

    // Mutable: a read may take in what another copy wrote meanwhile.
    mutable Values values_;

  private:
    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value value);

    std::set<std::string> changed_;
    // What this copy last read or wrote, per key (none for a key it read while absent).
    mutable Values seen_;
};

// Lower-case hex of every byte, for texts a store format cannot keep as they are.
std::string toHex(const std::string& text);
// False when `hex` is not an even run of lower-case hex digits.
bool fromHex(const std::string& hex, std::string& text);

}  // namespace engine
