// The desktop persistent store: one XML file, store.xml, in the writable folder.
// Flushing replaces the file atomically (temporary file, fsync, rename, fsync of the folder).
// A damaged file gives one warning and an empty store; it is renamed aside, never overwritten.
#pragma once

#include <string>

#include "engine/stored_values.h"

namespace engine {

class FileStore : public StoredValues {
  public:
    // Reads `folder`/store.xml (a missing file is an empty store).
    explicit FileStore(const std::string& folder);

    void flush() override;

    const std::string& getPath() const { return path_; }

  private:
    void read();
    std::string folder_;
    std::string path_;
};

}  // namespace engine
