// The desktop persistent store: one XML file, store.xml, in the writable folder.
// Flushing replaces the file atomically (a new temporary file, fsync, rename, fsync of the folder),
// under an advisory lock of the folder, after reading the file again: what another copy of the
// game wrote meanwhile is kept, only the keys this copy changed are written (see StoredValues).
// The folder's lock is waited for until a deadline; a flush that cannot have it keeps its values
// for the next one. A file that does not parse gives one warning and an empty store; it is moved
// aside, never overwritten. A store that cannot be used as a file (no permission, a folder, a pipe,
// a link to nothing) is left as it is: one log line, and the game runs without saving. A store file
// that is a symbolic link is written through, in its target's folder.
#pragma once

#include <sys/types.h>

#include <string>

#include "engine/stored_values.h"

namespace engine {

class FileStore : public StoredValues {
  public:
    // Reads `folder`/store.xml (a missing file is an empty store) and removes the temporary files
    // that flushes of killed runs left behind.
    explicit FileStore(const std::string& folder);

    void flush() override;

    // The file written: store.xml, or the target of the link store.xml.
    const std::string& getPath() const { return path_; }
    // False when the store cannot be used; flushes then write nothing.
    bool isSaving() const { return saving_; }

    // Tests only: every store file write from now on fails with errno `error` (ENOSPC stands for
    // a full disk), as the system's write would; 0 ends it.
    static void failWritesForTests(int error);

  protected:
    void refresh() const override;

  private:
    // Which version of the file was read or written last.
    struct FileVersion {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long modified = 0, changed = 0;  // nanoseconds
        bool operator==(const FileVersion& o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified == o.modified && changed == o.changed;
        }
    };
    enum class Reading { Read, Missing, Damaged, Unusable };

    void followLink();
    Reading readFile(Values& values, FileVersion& version, std::string& why) const;
    bool moveAside();
    void removeLeftovers() const;
    bool writeFile(const std::string& text, FileVersion& version);
    void reportFailure(const std::string& line, const std::string& why);

    std::string folder_;
    std::string path_;
    bool saving_ = true;
    // Why the last flush failed; empty after one that wrote.
    std::string failure_;
    // The last wait for the folder's lock ran out.
    bool lockMissed_ = false;
    mutable FileVersion version_;
};

}  // namespace engine
