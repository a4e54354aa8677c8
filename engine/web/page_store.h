// The browser's persistent store: the values live in one item of the page's local storage, under
// the same keys as the desktop store file. Writes stay in memory until flush(), which replaces the
// item whole. A damaged item gives one warning and an empty store; it is kept under another name.
#pragma once

#include <map>
#include <string>

#include "engine/persistent_store.h"

namespace engine {

class PageStore : public PersistentStore {
public:
    PageStore();

    bool getBool(const std::string& key, bool fallback) const override;
    int getInt(const std::string& key, int fallback) const override;
    std::string getString(const std::string& key, const std::string& fallback) const override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    void setString(const std::string& key, const std::string& value) override;
    void flush() override;

private:
    struct Value {
        char type;  // 'b', 'i' or 's'
        std::string text;
    };
    std::map<std::string, Value> values_;
};

}  // namespace engine
