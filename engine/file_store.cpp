#include "engine/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"

namespace engine {

namespace {

std::unique_ptr<FileStore>& sharedStore() {
    static std::unique_ptr<FileStore> store;
    return store;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// XML keeps neither carriage returns nor text that is only white space; such strings are stored in
// hex.
bool needsHex(const std::string& v) {
    if (v.empty()) return false;
    if (v.front() == ' ' || v.back() == ' ') return true;
    for (unsigned char c : v)
        if (c < 0x20) return true;
    return false;
}

// Holds the advisory lock of a folder: copies of the game that share the folder take turns at
// reading and replacing the store file. Where the folder cannot be locked, it goes on without.
// The lock is waited for until a deadline: a copy stopped in the middle of a flush (or any
// process that holds the lock) must not hold up the others' start and saves for good.
class FolderLock {
  public:
    FolderLock(const std::string& folder, std::chrono::milliseconds wait)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) return;  // cannot be locked: go on
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd_);
        fd_ = -1;
        held_ = false;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process held the lock past the deadline.
    bool held() const { return held_; }

  private:
    int fd_;
    bool held_ = true;
};

// How long a start or a flush waits for the folder's lock. Another copy's flush holds it for
// milliseconds; once a wait has run out, the next ones are short until the lock is had again,
// so that the saves of a closing copy end soon after one another.
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kLockWaitAfterMiss{200};

// A write fault that tests set in place of a full disk or a refused write: 0, or the errno that
// every write of a store file then fails with.
int& injectedWriteError() {
    static int error = 0;
    return error;
}

long long nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string randomName() {
    static std::random_device device;
    static std::mt19937_64 random((static_cast<unsigned long long>(device()) << 32) ^ device() ^
                                  static_cast<unsigned long long>(getpid()));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
    return text;
}

}  // namespace

PersistentStore& PersistentStore::shared() {
    auto& s = sharedStore();
    if (!s) s = std::make_unique<FileStore>(writableFolder());
    return *s;
}

void PersistentStore::reopenShared() { sharedStore().reset(); }

void FileStore::failWritesForTests(int error) { injectedWriteError() = error; }

FileStore::FileStore(const std::string& folder) : folder_(folder), path_(folder + "/store.xml") {
    followLink();
    if (!saving_) return;
    FolderLock lock(folder_, kLockWait);
    if (lock.held()) {
        removeLeftovers();
    } else {
        // The file is replaced whole by a rename, so it reads whole without the lock; only the
        // leftovers wait, as they may be another copy's flush in progress.
        lockMissed_ = true;
        log("engine: warning: the data folder %s has been locked by another process for over "
            "%lld s; the store is read without the lock",
            folder_.c_str(), static_cast<long long>(kLockWait.count() / 1000));
    }
    Values stored;
    std::string why;
    switch (readFile(stored, version_, why)) {
        case Reading::Read:
            values_ = std::move(stored);
            break;
        case Reading::Missing:
            break;  // a first run: nothing stored yet
        case Reading::Damaged:
            moveAside();
            break;
        case Reading::Unusable:
            log("engine: warning: the store file %s %s; it is left as it is and the game runs "
                "without saving",
                path_.c_str(), why.c_str());
            saving_ = false;
            break;
    }
}

// A store file that is a symbolic link is read and replaced in its target's folder, so the link
// stays a link.
void FileStore::followLink() {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
    char* target = ::realpath(path_.c_str(), nullptr);
    if (target == nullptr) {
        log("engine: warning: the store file %s is a symbolic link to nothing usable (%s); it is "
            "left as it is and the game runs without saving",
            path_.c_str(), std::strerror(errno));
        saving_ = false;
        return;
    }
    path_ = target;
    std::free(target);
    folder_ = folderOf(path_);
}

FileStore::Reading FileStore::readFile(Values& values, FileVersion& version,
                                       std::string& why) const {
    // Not blocking, so that a pipe in its place cannot hold the start.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Reading::Missing;
        why = errno == ELOOP ? std::string("is a symbolic link")
                             : std::string("cannot be read (") + std::strerror(errno) + ")";
        return Reading::Unusable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a file (a folder, a pipe or a device)";
        ::close(fd);
        return Reading::Unusable;
    }
    version = FileVersion{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim),
                          nanoseconds(st.st_ctim)};
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return Reading::Unusable;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);

    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return Reading::Damaged;
    auto* root = doc.FirstChildElement("store");
    if (!root) return Reading::Damaged;
    for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        std::string name = e->Name();
        char type = name == "bool" ? 'b' : name == "int" ? 'i' : name == "string" ? 's' : 0;
        if (!key || !type) return Reading::Damaged;
        std::string value = e->GetText() ? e->GetText() : "";
        std::string decoded;
        if (e->BoolAttribute("hex", false)) {
            if (!fromHex(value, decoded)) return Reading::Damaged;
            value = decoded;
        }
        values[key] = Value{type, value};
    }
    return Reading::Read;
}

// Every flush tries again (the values wait in memory), but a failure that repeats the one before it
// is not logged again: a folder the game may not write gives one line, not one per flush.
void FileStore::reportFailure(const std::string& line, const std::string& why) {
    if (why == failure_) return;
    failure_ = why;
    log("%s", line.c_str());
}

// Under a name no earlier damaged file has: the rename never replaces one.
bool FileStore::moveAside() {
    std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    int error = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string aside = path_ + ".damaged-" + stamp + (i ? "-" + std::to_string(i) : "");
        int moved = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a new hard link fails as well when the name is
            // taken.
            moved = ::link(path_.c_str(), aside.c_str());
            if (moved == 0) ::unlink(path_.c_str());
        }
        if (moved == 0) {
            log("engine: warning: the store file %s is damaged; starting empty, the file is kept "
                "as %s",
                path_.c_str(), aside.c_str());
            return true;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    log("engine: warning: the store file %s is damaged and cannot be moved aside (%s); it is left "
        "as it is and the game runs without saving",
        path_.c_str(), std::strerror(error));
    saving_ = false;
    return false;
}

// Temporary files of flushes that a kill cut short. Called under the folder's lock, when no other
// copy is in the middle of a flush.
void FileStore::removeLeftovers() const {
    std::string prefix = path_.substr(path_.rfind('/') + 1) + ".tmp-";
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

void FileStore::refresh() const {
    if (!saving_) return;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return;
    FileVersion now{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim),
                    nanoseconds(st.st_ctim)};
    if (now == version_) return;
    // Another copy wrote the file. One that does not read now is left to the next flush.
    Values stored;
    std::string why;
    FileVersion read;
    if (readFile(stored, read, why) == Reading::Read) mergeStored(stored);
    version_ = now;
}

void FileStore::flush() {
    if (!hasChanges()) return;
    if (!saving_) {
        flushed(false);
        return;
    }
    FolderLock lock(folder_, lockMissed_ ? kLockWaitAfterMiss : kLockWait);
    lockMissed_ = !lock.held();
    if (lockMissed_) {
        reportFailure("engine: the data folder " + folder_ +
                          " is locked by another process; the save waits for the next one",
                      "locked");
        flushed(false);
        return;
    }
    Values stored;
    FileVersion read;
    std::string why;
    switch (readFile(stored, read, why)) {
        case Reading::Read:
        case Reading::Missing:
            mergeStored(stored);
            break;
        case Reading::Damaged:
            if (!moveAside()) {
                flushed(false);
                return;
            }
            break;
        case Reading::Unusable:
            reportFailure("engine: cannot write the store file " + path_ + ": it " + why, why);
            flushed(false);
            return;
    }

    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    auto* root = doc.NewElement("store");
    doc.InsertEndChild(root);
    for (const auto& kv : values_) {
        auto* e = doc.NewElement(kv.second.type == 'b'   ? "bool"
                                 : kv.second.type == 'i' ? "int"
                                                         : "string");
        e->SetAttribute("key", kv.first.c_str());
        if (needsHex(kv.second.text)) {
            e->SetAttribute("hex", true);
            e->SetText(toHex(kv.second.text).c_str());
        } else {
            e->SetText(kv.second.text.c_str());
        }
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    std::string text(printer.CStr(),
                     static_cast<std::size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
    FileVersion written;
    if (!writeFile(text, written)) {
        flushed(false);
        return;
    }
    forgetChanges();
    version_ = written;
    flushed(true);
}

bool FileStore::writeFile(const std::string& text, FileVersion& version) {
    // A new file under a name no one could have planted: O_EXCL | O_NOFOLLOW fail on any link.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = path_ + ".tmp-" + std::to_string(static_cast<long>(getpid())) + "-" + randomName();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        std::string why = std::strerror(errno);
        reportFailure("engine: cannot write the store file " + temp + " (" + why + ")", why);
        return false;
    }
    struct stat st {};
    bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    if (injectedWriteError() != 0) {
        ok = false;
        errno = injectedWriteError();
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path_.c_str()) != 0) {
        std::string why = std::strerror(errno);
        reportFailure("engine: cannot write the store file " + path_ + " (" + why + ")", why);
        ::unlink(temp.c_str());
        return false;
    }
    failure_.clear();
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The rename changes the file's change time; the version is taken after it.
    struct stat now {};
    if (::stat(path_.c_str(), &now) == 0 && now.st_ino == st.st_ino) st = now;
    version = FileVersion{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim),
                          nanoseconds(st.st_ctim)};
    return true;
}

}  // namespace engine
