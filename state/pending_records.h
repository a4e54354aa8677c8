// Finished ranked games that the leaderboard service has not taken yet, kept in the store from
// the moment the game ends until the service counts the record or refuses it as invalid. Each
// record has a key of its own (a slot), so that copies of the game sharing the store add and
// remove records without writing over each other's.
#pragma once

#include <string>
#include <vector>

struct PendingRecord {
    std::string session;  // the ranked session the service opened for the game
    std::string json;     // the record as the service takes it (recordJson)
};

namespace pendingRecords {

inline constexpr int kSlots = 64;

// Every record waiting, oldest slot first, read afresh from the store.
std::vector<PendingRecord> all();
// Writes the record and flushes the store; a record of the same session is replaced. False when
// every slot is taken (the record then waits only in memory).
bool keep(const PendingRecord& record);
// Takes the session's record out of the store and flushes it.
void drop(const std::string& session);

}  // namespace pendingRecords
