/*
 * Keeps the values in memory and exchanges them with the page's stored item as a whole. The
 * constructor takes what it reads as it is, while refresh and flush merge it into the values held.
 * A flush writes between begin and commit, and only a successful commit forgets the changes, so a
 * refused write is tried again by the next flush.
 */
#include "engine/web/page_store.h"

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

}  // namespace

PersistentStore& PersistentStore::shared() {
    auto& s = sharedStore();
    if (!s) s = std::make_unique<PageStore>();
    return *s;
}

// The next shared() builds a new store, which reads the item afresh. References taken from
// shared() before this call are no longer valid.
void PersistentStore::reopenShared() { sharedStore().reset(); }

namespace {
enum { kDamaged = -1, kUnreadable = -2 };
}  // namespace

int PageStore::readItem(Values& values) {
    int count = passant_store_read();
    for (int i = 0; i < count; ++i) {
        std::string key = page::take(passant_store_text(i, 0));
        std::string type = page::take(passant_store_text(i, 1));
        std::string text = page::take(passant_store_text(i, 2));
        // Type 'x' exists only in the stored item; in memory the value is an ordinary 's'. A hex
        // text that does not decode, or an unknown type, loses that one entry and the rest still
        // load.
        if (type == "x") {
            std::string decoded;
            if (!fromHex(text, decoded)) continue;
            values[key] = Value{'s', decoded};
        } else if (type == "b" || type == "i" || type == "s") {
            values[key] = Value{type[0], text};
        }
    }
    // A negative count skips the loop above and is passed on as the error; an empty item is a
    // success.
    return count < 0 ? count : 0;
}

PageStore::PageStore() {
    Values stored;
    int read = readItem(stored);
    if (read == kDamaged)
        log("engine: warning: the stored settings and games are damaged; starting empty, the old "
            "ones are kept aside");
    else if (read == kUnreadable)
        log("engine: local storage cannot be read; settings last until the page closes");
    values_ = std::move(stored);
}

void PageStore::refresh() const {
    // The item is read again only after the page reports a change, so a refresh costs little
    // otherwise.
    if (!passant_store_changed()) return;
    Values stored;
    if (readItem(stored) == 0) mergeStored(stored);
}

void PageStore::flush() {
    if (!hasChanges()) return;
    Values stored;
    // When the item cannot be read or is damaged, nothing is merged and the values in memory are
    // written alone.
    if (readItem(stored) == 0) mergeStored(stored);
    passant_store_begin();
    for (const auto& kv : values_) {
        bool hex = kv.second.type == 's' && needsHex(kv.second.text);
        std::string key = needsHex(kv.first) ? std::string() : kv.first;
        if (key.empty()) continue;  // keys are the game's own names, always plain text
        // The hex text is a temporary that lives until this call returns.
        passant_store_put(key.c_str(), hex ? 'x' : kv.second.type,
                          hex ? toHex(kv.second.text).c_str() : kv.second.text.c_str());
    }
    if (!passant_store_commit()) {
        log("engine: cannot write the stored settings and games (local storage is full or off); "
            "they are kept until the next save");
        return;
    }
    forgetChanges();
}

}  // namespace engine
