// The contents of an atlas frame list (an XML property list) as texts, before they are checked.
// The native hosts read the XML with tinyxml2, the browser page with its own XML parser.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct FrameListEntry {
    std::string name;
    std::string frame;       // "{{x,y},{w,h}}"
    std::string offset;      // "{x,y}"
    std::string sourceSize;  // "{w,h}"
    bool rotated = false;
};

struct FrameList {
    bool hasFrames = false;   // a "frames" dictionary was found
    std::string textureName;  // metadata textureFileName, empty when absent
    std::string scale;        // metadata scale, empty when absent
    std::vector<FrameListEntry> frames;
};

// Reads the file at `path`; false with a reason when it is missing or not well-formed XML.
bool readFrameList(const std::string& path, FrameList& list, std::string& error);

}  // namespace engine
