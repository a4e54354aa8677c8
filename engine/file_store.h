// The desktop persistent store: one XML file, store.xml, in the writable folder.
// Flushing replaces the file atomically (temporary file, fsync, rename, fsync of the folder).
// A damaged file gives one warning and an empty store; it is renamed aside, never overwritten.
#pragma once

#include <map>
#include <string>

#include "engine/persistent_store.h"

namespace engine {

class FileStore : public PersistentStore {
public:
    // Reads `folder`/store.xml (a missing file is an empty store).
    explicit FileStore(const std::string& folder);

    bool getBool(const std::string& key, bool fallback) const override;
    int getInt(const std::string& key, int fallback) const override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;
    void flush() override;

    bool has(const std::string& key) const { return values_.count(key) > 0; }
    void remove(const std::string& key) { values_.erase(key); }
    const std::string& getPath() const { return path_; }

private:
    struct Value {
        char type;  // 'b', 'i' or 's'
        std::string text;
    };
    void read();
    std::string folder_;
    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
