/*
 * Keeps a typed copy of a store's values in memory and reconciles it with what storage holds. The
 * getters go through find, which may refresh the copy and records what the caller saw; set
 * compares a new value with that record to tell a real change from a mere write-back. mergeStored
 * rebuilds the copy from the stored values, then applies changes, write-backs and additions in
 * that order. These stay pending until forgetChanges, and since each merge starts from storage
 * again, repeating one does not count an addition twice.
 */
#include "engine/stored_values.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {

namespace {

// A stored int: the whole text a decimal within int, else the fallback.
int intOfText(const std::string& text, int fallback) {
    if (text.empty()) return fallback;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    // The parse must end at the last character, so "12x" gives the fallback. ERANGE catches
    // overflow where long has 32 bits, the comparisons where it has 64: "3000000000" falls back on
    // both.
    if (end != text.c_str() + text.size() || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return fallback;
    return static_cast<int>(n);
}

// Adds in the wider type and clamps to int, so that intOfText can read the result: 2147483647 plus
// 1 stays 2147483647.
std::string sumText(long long base, long long delta) {
    long long sum = base + delta;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    return std::to_string(sum);
}

}  // namespace

const StoredValues::Value* StoredValues::find(const std::string& key, Value fallback) const {
    if (heldReads_ == 0) refresh();
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The fallback is recorded with its type: after getInt("n", 5) on an absent key,
        // setInt("n", 5) counts as a write-back.
        seen_[key] = Seen{false, std::move(fallback)};
        return nullptr;
    }
    seen_[key] = Seen{true, it->second};
    return &it->second;
}

bool StoredValues::getBool(const std::string& key, bool fallback) const {
    const Value* v = find(key, Value{'b', fallback ? "true" : "false"});
    if (!v) return fallback;
    if (v->text == "true") return true;
    if (v->text == "false") return false;
    return fallback;
}

int StoredValues::getInt(const std::string& key, int fallback) const {
    const Value* v = find(key, Value{'i', std::to_string(fallback)});
    return v ? intOfText(v->text, fallback) : fallback;
}

std::string StoredValues::getString(const std::string& key, const std::string& fallback) const {
    const Value* v = find(key, Value{'s', fallback});
    return v ? v->text : fallback;
}

void StoredValues::set(const std::string& key, Value value) {
    auto seen = seen_.find(key);
    if (!changed_.count(key) && seen != seen_.end() && seen->second.value == value) {
        // What this copy read (or took as the fallback) written back: kept unless another copy
        // changed the key meanwhile.
        values_[key] = std::move(value);
        rewritten_.insert(key);
        return;
    }
    // An absolute value replaces pending additions; left here, they would override it at the next
    // merge.
    added_.erase(key);
    claimGroupOf(key);
    values_[key] = value;
    seen_[key] = Seen{true, std::move(value)};
    changed_.insert(key);
    rewritten_.erase(key);
}

void StoredValues::setBool(const std::string& key, bool value) {
    set(key, Value{'b', value ? "true" : "false"});
}

void StoredValues::setInt(const std::string& key, int value) {
    set(key, Value{'i', std::to_string(value)});
}

void StoredValues::setString(const std::string& key, const std::string& value) {
    set(key, Value{'s', value});
}

void StoredValues::addInt(const std::string& key, int delta) {
    int now = getInt(key, 0);
    values_[key] = Value{'i', sumText(now, delta)};
    // After a set of the key this copy writes an absolute value, and the sum is one too.
    if (changed_.count(key)) return;
    rewritten_.erase(key);
    // Kept apart from the sum, because the stored count may have moved by the time it is merged.
    added_[key] += delta;
}

void StoredValues::flushed(bool wrote) {
    // Set before the listener runs, so isSaved already gives the new result there.
    saved_ = wrote;
    if (flushListener_) flushListener_(wrote);
}

void StoredValues::groupKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    auto known = groupOf_.find(keys.front());
    if (known != groupOf_.end() && known->second == keys) return;
    for (const std::string& key : keys) groupOf_[key] = keys;
}

void StoredValues::holdReads(bool hold) {
    // Only the outermost hold refreshes, and before the count rises; find then skips its refresh
    // until every hold is released. A surplus release leaves the count at 0.
    if (hold && heldReads_ == 0) refresh();
    heldReads_ += hold ? 1 : heldReads_ > 0 ? -1 : 0;
}

void StoredValues::claimGroupOf(const std::string& key) {
    auto group = groupOf_.find(key);
    if (group == groupOf_.end()) return;
    for (const std::string& member : group->second) {
        if (changed_.count(member)) continue;
        auto mine = values_.find(member);
        seen_[member] =
            mine == values_.end() ? Seen{false, Value{'s', ""}} : Seen{true, mine->second};
        changed_.insert(member);
        rewritten_.erase(member);
    }
}

void StoredValues::remove(const std::string& key) {
    added_.erase(key);
    claimGroupOf(key);
    values_.erase(key);
    // Marked changed but missing from values_, the key is erased from the stored values by
    // mergeStored.
    seen_[key] = Seen{false, Value{'s', ""}};
    changed_.insert(key);
    rewritten_.erase(key);
}

void StoredValues::mergeStored(const Values& stored) const {
    Values merged = stored;
    auto keepMine = [&](const std::string& key) {
        auto mine = values_.find(key);
        if (mine == values_.end())
            merged.erase(key);
        else
            merged[key] = mine->second;
    };
    for (const std::string& key : changed_) keepMine(key);
    for (const std::string& key : rewritten_) {
        auto theirs = stored.find(key);
        // The lookup cannot throw: set adds a key to rewritten_ only after finding it in seen_,
        // and seen_ is never erased from.
        const Seen& seen = seen_.at(key);
        bool untouched =
            theirs == stored.end() ? !seen.present : seen.present && theirs->second == seen.value;
        if (untouched) keepMine(key);
    }
    // Applied last, to the stored count: if this copy added 3 to 10 and storage now holds 12, the
    // result is 15.
    for (const auto& addition : added_) {
        auto theirs = stored.find(addition.first);
        int base = theirs == stored.end() ? 0 : intOfText(theirs->second.text, 0);
        merged[addition.first] = Value{'i', sumText(base, addition.second)};
    }
    values_ = std::move(merged);
}

void StoredValues::forgetChanges() {
    changed_.clear();
    rewritten_.clear();
    added_.clear();
}

std::string toHex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, since a negative char would shift to a negative index into digits.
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
            // The first digit is the high half: "7a" gives 7 * 16 + 10 = 122.
            v = v * 16 + d;
        }
        text += static_cast<char>(v);
    }
    return true;
}

}  // namespace engine
