/*
 * Reads a property-list XML file describing a texture's frames into a FrameList. In such a file a
 * dict is a flat run of siblings, each key element followed by its value, so lookups find the key
 * and then step one element on. Values are handed over as unparsed text, and absent ones become
 * empty strings.
 */
#include <tinyxml2.h>

#include "engine/frame_list.h"

namespace engine {

namespace {

// A null dict gives null, so lookups can be chained unchecked. With duplicate keys the first wins.
const tinyxml2::XMLElement* valueAfterKey(const tinyxml2::XMLElement* dict, const char* key) {
    for (auto* e = dict ? dict->FirstChildElement("key") : nullptr; e;
         e = e->NextSiblingElement("key")) {
        if (e->GetText() && std::string(e->GetText()) == key) return e->NextSiblingElement();
    }
    return nullptr;
}

std::string textAfterKey(const tinyxml2::XMLElement* dict, const char* key) {
    auto* value = valueAfterKey(dict, key);
    return value && value->GetText() ? value->GetText() : "";
}

}  // namespace

bool readFrameList(const std::string& path, FrameList& list, std::string& error) {
    list = FrameList();
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        error = doc.ErrorStr();
        return false;
    }
    auto* plist = doc.FirstChildElement("plist");
    auto* root = plist ? plist->FirstChildElement("dict") : nullptr;
    auto* frames = valueAfterKey(root, "frames");
    auto* meta = valueAfterKey(root, "metadata");
    list.hasFrames = frames && std::string(frames->Name()) == "dict";
    // Still a success: the caller must look at hasFrames, and the texture name and scale stay
    // empty.
    if (!list.hasFrames) return true;
    if (meta) {
        list.textureName = textAfterKey(meta, "textureFileName");
        list.scale = textAfterKey(meta, "scale");
    }
    for (auto* key = frames->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        auto* dict = key->NextSiblingElement();
        if (!key->GetText() || !dict || std::string(dict->Name()) != "dict") continue;
        FrameListEntry entry;
        entry.name = key->GetText();
        entry.frame = textAfterKey(dict, "frame");
        entry.offset = textAfterKey(dict, "offset");
        entry.sourceSize = textAfterKey(dict, "sourceSize");
        auto* rotated = valueAfterKey(dict, "rotated");
        // A boolean is written as an element named true or false, so its name is compared, not its
        // text; a missing key counts as false.
        entry.rotated = rotated && std::string(rotated->Name()) == "true";
        list.frames.push_back(std::move(entry));
    }
    return true;
}

}  // namespace engine
