// The persistent key-value store: settings, saved games and statistics live here.
// Values are read with an explicit fallback; writes stay in memory until flush().
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class PersistentStore {
  public:
    // The process-wide store. On first use it is read from the store file
    // (the folder in $PASSANT_DATA_DIR, else $XDG_DATA_HOME/passant, else ~/.local/share/passant).
    static PersistentStore& shared();
    // Drops the process-wide store, unflushed writes included, and reads it again from its file
    // (as a restart would); the folder is looked up again from the environment.
    static void reopenShared();

    virtual ~PersistentStore() = default;

    virtual bool getBool(const std::string& key, bool fallback) const = 0;
    virtual int getInt(const std::string& key, int fallback) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback) const = 0;

    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    // A count that several copies of the game may raise at once: the store adds delta to the
    // value it holds when the write is made (read again under the lock), so no copy's count is
    // lost. Reads see this copy's additions at once. A set of the key replaces them.
    virtual void addInt(const std::string& key, int delta) = 0;

    // Writes every value to the store file, atomically (old or new contents survive a crash).
    virtual void flush() = 0;
    // Told after every flush that had something to write: true when it wrote, false when the
    // values could not be written (a full disk, a folder that cannot be written, the folder
    // held by another copy too long) and wait in memory for the next flush.
    virtual void setFlushListener(std::function<void(bool wrote)> listener) = 0;
    // False from a flush that could not write until one that wrote.
    virtual bool isSaved() const = 0;

    // Keys that only mean something together (the parts of one saved game). Where several copies
    // of the game share the store they move as one: a copy that changes any of them writes all
    // of them as it holds them, so the store has the whole group of the copy that wrote last,
    // never a mix of two.
    virtual void groupKeys(const std::vector<std::string>& keys) = 0;
    // While reads are held (the calls nest), they are not refreshed with what other copies write
    // meanwhile: values read together come from one version of the store. HeldReads holds them.
    virtual void holdReads(bool hold) = 0;
};

class HeldReads {
  public:
    explicit HeldReads(PersistentStore& store) : store_(store) { store_.holdReads(true); }
    ~HeldReads() { store_.holdReads(false); }
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

  private:
    PersistentStore& store_;
};

}  // namespace engine
