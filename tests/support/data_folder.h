// A store of the test's own: a fresh folder that $PASSANT_DATA_DIR names, read by the
// process-wide store from the start, and a way to simulate a restart.
#pragma once

#include <stdlib.h>

#include <string>

#include "engine/persistent_store.h"
#include "tests/support/temp_folder.h"

namespace testsupport {

class DataFolder : public TempFolder {
  public:
    explicit DataFolder(const std::string& prefix = "passant-test") : TempFolder(prefix) {
        setenv("PASSANT_DATA_DIR", path().c_str(), 1);
        engine::PersistentStore::reopenShared();
    }
    // What the test left unflushed goes with the folder; the next one starts from its own file.
    ~DataFolder() { engine::PersistentStore::reopenShared(); }

    // Drops what the process holds in memory and reads the store file again.
    void restart() { engine::PersistentStore::reopenShared(); }
};

}  // namespace testsupport
