/*
 * Keeps session and JSON pairs in a fixed number of slots of the shared store until they are
 * dropped. A value is split at its first space, so the JSON may contain spaces but a session may
 * not, and keep refuses one that does.
 */
#include "state/pending_records.h"

#include <functional>

#include "engine/persistent_store.h"

namespace pendingRecords {

namespace {

// "<session> <record>"; an empty value is a free slot.
std::string slotKey(int slot) { return "LEADERBOARD_RECORD_" + std::to_string(slot); }

bool parse(const std::string& value, PendingRecord* record) {
    const std::size_t space = value.find(' ');
    if (space == std::string::npos || space == 0 || space + 1 >= value.size()) return false;
    record->session = value.substr(0, space);
    record->json = value.substr(space + 1);
    return true;
}

// A value that does not parse gives an empty session, so keep treats its slot as free and may
// overwrite it.
std::string sessionIn(const std::string& value) {
    PendingRecord record;
    return parse(value, &record) ? record.session : std::string();
}

}  // namespace

std::vector<PendingRecord> all() {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    engine::HeldReads held(store);
    std::vector<PendingRecord> records;
    for (int slot = 0; slot < kSlots; ++slot) {
        PendingRecord record;
        if (parse(store.getString(slotKey(slot), ""), &record)) records.push_back(record);
    }
    return records;
}

bool keep(const PendingRecord& record) {
    if (record.session.empty() || record.session.find(' ') != std::string::npos) return false;
    engine::PersistentStore& store = engine::PersistentStore::shared();
    // Slots are probed from one that the session picks, so that two copies ending two games at
    // the same moment seldom reach for the same free slot.
    const int first = static_cast<int>(std::hash<std::string>()(record.session) % kSlots);
    int free = -1;
    int mine = -1;
    {
        engine::HeldReads held(store);
        // The probe goes on past the first free slot, since the session's own record may sit
        // further along; stopping early would store it twice. The modulo wraps from the last slot
        // to slot 0, so each slot is looked at once at most.
        for (int step = 0; step < kSlots && mine < 0; ++step) {
            const int slot = (first + step) % kSlots;
            const std::string value = store.getString(slotKey(slot), "");
            if (sessionIn(value) == record.session) {
                mine = slot;
            } else if (free < 0 && sessionIn(value).empty()) {
                free = slot;
            }
        }
    }
    const int slot = mine >= 0 ? mine : free;
    // With every slot taken by other sessions the new record is turned down; no older one is
    // evicted.
    if (slot < 0) return false;
    store.setString(slotKey(slot), record.session + " " + record.json);
    store.flush();
    return true;
}

void drop(const std::string& session) {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    bool dropped = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        // No break after a match: should a session occupy several slots, all of them are emptied.
        if (sessionIn(store.getString(slotKey(slot), "")) != session) continue;
        store.setString(slotKey(slot), "");
        dropped = true;
    }
    if (dropped) store.flush();
}

}  // namespace pendingRecords
