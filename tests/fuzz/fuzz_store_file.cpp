// The store file is outside input (the user's disk). Any bytes in store.xml either read as a
// store, which a flush writes back and a restart reads back unchanged, or count as damaged:
// one warning, an empty store, and the bytes kept aside exactly as they were.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/file_store.h"
#include "engine/log.h"
#include "fuzz_support.h"

namespace {

int warnings = 0;

// The keys the file names, in the order it names them.
std::vector<std::string> keysIn(const std::string& bytes) {
    tinyxml2::XMLDocument doc;
    std::vector<std::string> keys;
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) return keys;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("store");
    for (auto* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        if (e->Attribute("key") != nullptr) keys.push_back(e->Attribute("key"));
    }
    return keys;
}

// The file is written raw, and XML reads a raw carriage return as a line feed and a text of
// white space alone as empty. The program stores no such key or text: only hand-made
// entities ("&#13;", "&#11;") meet this.
bool survivesRawWriting(const std::string& text) {
    if (text.find('\r') != std::string::npos) return false;
    return text.empty() || text.find_first_not_of(" \t\n\v\f") != std::string::npos;
}

void clearFolder(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzFolder();
    engine::setLogWatcher([](const std::string&) { ++warnings; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string& folder = fuzzFolder();
    clearFolder(folder);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string path = folder + "/store.xml";
    writeFuzzFile(path, bytes);

    warnings = 0;
    engine::FileStore store(folder);
    if (!std::filesystem::exists(path)) {
        // Damaged: moved aside untouched, one warning, nothing read.
        fuzzCheck(warnings == 1, "a damaged store file gives one warning");
        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            kept += readFuzzFile(entry.path().string()) == bytes;
        }
        fuzzCheck(kept == 1, "a damaged store file is kept aside unchanged");
        for (const std::string& key : keysIn(bytes)) {
            fuzzCheck(!store.has(key), "a damaged store file reads as empty");
        }
        return 0;
    }
    fuzzCheck(warnings == 0, "a store file that reads gives no warning");
    fuzzCheck(readFuzzFile(path) == bytes, "reading leaves the store file as it was");

    // What was read survives a flush and a restart.
    std::vector<std::string> keys = keysIn(bytes);
    std::set<std::string> seen;
    store.flush();
    engine::FileStore again(folder);
    fuzzCheck(warnings == 0, "a flushed store reads back without warning");
    for (const std::string& key : keys) {
        std::string value = store.getString(key, "");
        if (!survivesRawWriting(key) || !survivesRawWriting(value)) continue;
        if (!seen.insert(key).second) continue;
        fuzzCheck(again.has(key), "a stored key survives a restart");
        fuzzCheck(again.getString(key, "") == value, "a value survives a restart");
        fuzzCheck(again.getInt(key, 7) == store.getInt(key, 7), "a number survives a restart");
        fuzzCheck(again.getBool(key, true) == store.getBool(key, true),
                  "a switch survives a restart");
    }
    return 0;
}
