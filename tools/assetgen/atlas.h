// A texture atlas: named frames packed into one picture, written as PNG plus a frame list
// (XML property list, pixel density 2).
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

inline constexpr int kPixelsPerUnit = 2;

class Atlas {
  public:
    void add(const std::string& frameName, Image picture);
    // Writes dir/baseName.png and dir/baseName.plist. Throws std::runtime_error on failure.
    void write(const std::string& dir, const std::string& baseName) const;
    const Image* find(const std::string& frameName) const;

  private:
    struct Frame {
        std::string name;
        Image picture;
    };
    std::vector<Frame> frames_;
};

}  // namespace assetgen
