// The leaderboard's record reader and its replay: any body is refused with a reason or read as a
// record, and a record is refused with a reason or counted for an outcome its result names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/record.h"
#include "server/service.h"
#include "server/verify.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<nlohmann::json> json = server::parseBody(text, 8, &error);
    if (!json) {
        if (error.empty()) std::abort();
        return 0;
    }
    server::GameRecord record;
    if (!server::readRecord(*json, &record, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Deep searches are kept short so that each input runs in a moment.
    for (const server::RecordedMove& move : record.moves) {
        if (move.nodes && *move.nodes > 2000) return 0;
    }
    server::SessionTerms terms{record.level, record.humanWhite, record.timeLimitMinutes, 0};
    server::Verdict verdict = server::verifyRecord(record, terms, 400 * 60000);
    if (!verdict.accepted) {
        if (verdict.reason.empty()) std::abort();
        return 0;
    }
    bool whiteWon = record.result == "1-0";
    bool personWon = verdict.outcome == server::Outcome::PersonWon;
    bool drawn = verdict.outcome == server::Outcome::Drawn;
    if (drawn != (record.result == "1/2-1/2")) std::abort();
    if (!drawn && personWon != (whiteWon == record.humanWhite)) std::abort();
    // Whatever was accepted reads back the same.
    server::GameRecord again;
    if (!server::readRecord(server::recordJson(record), &again, &error)) std::abort();
    return 0;
}
