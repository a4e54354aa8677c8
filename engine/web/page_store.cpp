#include "engine/web/page_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "engine/log.h"
#include "engine/web/page.h"

namespace engine {

namespace {

std::unique_ptr<PageStore>& sharedStore() {
    static std::unique_ptr<PageStore> store;
    return store;
}

// Texts that are not plain printable ASCII are kept in hex (type 'x'), so every byte survives
// the page's UTF-16 strings.
bool needsHex(const std::string& v) {
    for (unsigned char c : v)
        if (c < 0x20 || c >= 0x7f) return true;
    return false;
}

std::string toHex(const std::string& v) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : v) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool fromHex(const std::string& h, std::string& out) {
    if (h.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < h.size(); i += 2) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char c = h[k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out += static_cast<char>(v);
    }
    return true;
}

}  // namespace

PersistentStore& PersistentStore::shared() {
    auto& s = sharedStore();
    if (!s) s = std::make_unique<PageStore>();
    return *s;
}

void PersistentStore::reopenShared() { sharedStore().reset(); }

PageStore::PageStore() {
    int count = passant_store_read();
    if (count < 0) {
        log("engine: warning: the stored settings and games are damaged; starting empty, the old ones are kept aside");
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::string key = page::take(passant_store_text(i, 0));
        std::string type = page::take(passant_store_text(i, 1));
        std::string text = page::take(passant_store_text(i, 2));
        if (type == "x") {
            std::string decoded;
            if (!fromHex(text, decoded)) continue;
            values_[key] = Value{'s', decoded};
        } else if (type == "b" || type == "i" || type == "s") {
            values_[key] = Value{type[0], text};
        }
    }
}

bool PageStore::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second.text == "true") return true;
    if (it->second.text == "false") return false;
    return fallback;
}

int PageStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.text.empty()) return fallback;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(it->second.text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return fallback;
    return static_cast<int>(v);
}

std::string PageStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.text;
}

void PageStore::setBool(const std::string& key, bool value) { values_[key] = Value{'b', value ? "true" : "false"}; }

void PageStore::setInt(const std::string& key, int value) { values_[key] = Value{'i', std::to_string(value)}; }

void PageStore::setString(const std::string& key, const std::string& value) { values_[key] = Value{'s', value}; }

void PageStore::flush() {
    passant_store_begin();
    for (const auto& kv : values_) {
        bool hex = kv.second.type == 's' && needsHex(kv.second.text);
        std::string key = needsHex(kv.first) ? std::string() : kv.first;
        if (key.empty()) continue;  // keys are the game's own names, always plain text
        passant_store_put(key.c_str(), hex ? 'x' : kv.second.type, hex ? toHex(kv.second.text).c_str() : kv.second.text.c_str());
    }
    if (!passant_store_commit()) log("engine: cannot write the stored settings and games (local storage is full or off)");
}

}  // namespace engine
