#include "engine/stored_values.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {

bool StoredValues::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second.text == "true") return true;
    if (it->second.text == "false") return false;
    return fallback;
}

int StoredValues::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.text.empty()) return fallback;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(it->second.text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return fallback;
    return static_cast<int>(v);
}

std::string StoredValues::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.text;
}

void StoredValues::setBool(const std::string& key, bool value) {
    values_[key] = Value{'b', value ? "true" : "false"};
}

void StoredValues::setInt(const std::string& key, int value) {
    values_[key] = Value{'i', std::to_string(value)};
}

void StoredValues::setString(const std::string& key, const std::string& value) {
    values_[key] = Value{'s', value};
}

std::string toHex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool fromHex(const std::string& hex, std::string& text) {
    if (hex.size() % 2) return false;
    text.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char c = hex[k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        text += static_cast<char>(v);
    }
    return true;
}

}  // namespace engine
