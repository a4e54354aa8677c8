/*
 * Points the shared store at a fresh temporary folder; the variable must be set before the store
 * is reopened.
 */
#include "store_sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/persistent_store.h"

StoreSandbox::StoreSandbox() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "passant-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a store folder");
    folder_ = pattern;
    setenv("PASSANT_DATA_DIR", folder_.c_str(), 1);
    engine::PersistentStore::reopenShared();
}

StoreSandbox::~StoreSandbox() {
    // Failures go into the error code, so the destructor does not throw on them.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void StoreSandbox::restart() { engine::PersistentStore::reopenShared(); }
