// Temporary folders for one test: a plain one (pictures, scripts, a store file), and one that the
// game's data folder variable names while it lives.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

// A fresh folder, removed with everything in it when the test is done.
class TempFolder {
  public:
    // The folder is "<temporary directory>/<prefix>-XXXXXX" with the X's made unique.
    explicit TempFolder(const std::string& prefix = "passant-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace testsupport
