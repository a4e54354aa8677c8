#include "engine/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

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

}  // namespace

PersistentStore& PersistentStore::shared() {
    auto& s = sharedStore();
    if (!s) s = std::make_unique<FileStore>(writableFolder());
    return *s;
}

void PersistentStore::reopenShared() { sharedStore().reset(); }

FileStore::FileStore(const std::string& folder) : folder_(folder), path_(folder + "/store.xml") {
    read();
}

void FileStore::read() {
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) return;  // a first run: nothing stored yet
    tinyxml2::XMLDocument doc;
    bool ok = doc.LoadFile(path_.c_str()) == tinyxml2::XML_SUCCESS;
    auto* root = ok ? doc.FirstChildElement("store") : nullptr;
    std::map<std::string, Value> values;
    if (root) {
        for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char* key = e->Attribute("key");
            std::string name = e->Name();
            char type = name == "bool" ? 'b' : name == "int" ? 'i' : name == "string" ? 's' : 0;
            if (!key || !type) {
                ok = false;
                break;
            }
            std::string text = e->GetText() ? e->GetText() : "";
            std::string decoded;
            if (e->BoolAttribute("hex", false)) {
                if (!fromHex(text, decoded)) {
                    ok = false;
                    break;
                }
                text = decoded;
            }
            values[key] = Value{type, text};
        }
    }
    if (!ok || !root) {
        std::string aside =
            path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        for (int i = 1; access(aside.c_str(), F_OK) == 0 && i < 100; ++i)
            aside = path_ + ".damaged-" +
                    std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                    std::to_string(i);
        if (std::rename(path_.c_str(), aside.c_str()) == 0)
            log("engine: warning: the store file %s is damaged; starting empty, the file is kept "
                "as %s",
                path_.c_str(), aside.c_str());
        else
            log("engine: warning: the store file %s is damaged and cannot be moved aside (%s); "
                "starting empty",
                path_.c_str(), std::strerror(errno));
        return;
    }
    values_ = std::move(values);
}

void FileStore::flush() {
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

    std::string temp = path_ + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("engine: cannot write the store file %s (%s)", temp.c_str(), std::strerror(errno));
        return;
    }
    bool ok = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path_.c_str()) != 0) {
        log("engine: cannot write the store file %s (%s)", path_.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return;
    }
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace engine
