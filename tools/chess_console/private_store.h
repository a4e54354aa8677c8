// The game state writes its settings to the store when it is destroyed. The console has no
// business with the player's store, so the commands that need the game state get a folder of
// their own for the run.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class PrivateStoreFolder {
  public:
    PrivateStoreFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "chess-console-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
            setenv("PASSANT_DATA_DIR", folder_.c_str(), 1);
        }
    }
    ~PrivateStoreFolder() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    PrivateStoreFolder(const PrivateStoreFolder&) = delete;
    PrivateStoreFolder& operator=(const PrivateStoreFolder&) = delete;

    bool ready() const { return !folder_.empty(); }
    const std::string& path() const { return folder_; }

  private:
    std::string folder_;
};
