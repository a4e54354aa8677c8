// The values of a persistent store held in memory, typed and read back with a fallback.
// The desktop store file and the browser's store keep their values here and differ only in
// how they read and write them.
//
// Several copies of the game may share one store. Each copy writes back only the keys it changed
// and takes every other key as the store holds it now, so that no copy undoes another's writes.
// A set that gives a key the value this copy last read for it (or took as the fallback) changes
// nothing another copy wrote meanwhile: the game rewrites the settings it read at start when it
// shuts down, and that must not undo a theme chosen in another window. The keys of a group are
// one unit in all of this: changing one of them counts as changing every one.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    void addInt(const std::string& key, int delta) override;
    void setFlushListener(std::function<void(bool wrote)> listener) override {
        flushListener_ = std::move(listener);
    }
    bool isSaved() const override { return saved_; }
    void groupKeys(const std::vector<std::string>& keys) override;
    void holdReads(bool hold) override;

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
    void forgetChanges();
    bool hasChanges() const { return !changed_.empty() || !rewritten_.empty() || !added_.empty(); }
    // What a flush that had something to write came to; the listener hears of it.
    void flushed(bool wrote);

    // Mutable: a read may take in what another copy wrote meanwhile.
    mutable Values values_;

  private:
    const Value* find(const std::string& key, Value fallback) const;
    void set(const std::string& key, Value value);
    // Marks every key of key's group changed, as this copy holds it now.
    void claimGroupOf(const std::string& key);

    // What this copy last read or wrote for a key: the value, or the fallback it was given.
    struct Seen {
        bool present;
        Value value;
    };
    mutable std::map<std::string, Seen> seen_;
    std::set<std::string> changed_;
    // Keys set back to what this copy saw: written only while no other copy changed them.
    std::set<std::string> rewritten_;
    // Additions to counts not written yet: applied to the stored value at every merge.
    std::map<std::string, long long> added_;
    std::map<std::string, std::vector<std::string>> groupOf_;
    int heldReads_ = 0;
    std::function<void(bool)> flushListener_;
    bool saved_ = true;
};

// Lower-case hex of every byte, for texts a store format cannot keep as they are.
std::string toHex(const std::string& text);
// False when `hex` is not an even run of lower-case hex digits.
bool fromHex(const std::string& hex, std::string& text);

}  // namespace engine
