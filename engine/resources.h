// Where resource files are found: a resource root and search paths under it, tried in order.
// The root is $PASSANT_RESOURCES if set, else <executable folder>/../resources, else the executable
// folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Resources {
  public:
    static Resources& shared();

    void setRoot(const std::string& folder);
    const std::string& getRoot() const { return root_; }
    // Relative search paths are taken under the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // The full path of an existing file: an absolute path as it is, else each search path in
    // order, then the root itself; empty when nothing is found.
    std::string fullPathFor(const std::string& file) const;
    // Reads a whole file found by fullPathFor; false when missing or unreadable.
    bool readFile(const std::string& file, std::string& contents) const;

    // The key for enciphered textures, four 32-bit parts (index 0..3). Our pictures are plain PNG,
    // so the key is only kept.
    void setTextureKeyPart(int index, std::uint32_t value);
    std::uint32_t getTextureKeyPart(int index) const;

    // Back to the root found from the environment, with no search paths.
    void reset();

  private:
    Resources();
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::uint32_t textureKey_[4] = {0, 0, 0, 0};
};

// The folder of the running executable (empty when unknown).
std::string executableFolder();

}  // namespace engine
