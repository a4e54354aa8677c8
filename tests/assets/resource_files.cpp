/*
 * Loads the generated resources into plain structs for the tests to measure: plist frame lists
 * through tinyxml2, PNG pictures through libpng, and the font description through a small
 * key=value parser. The atlas and font structs carry the file name of their picture, so a caller
 * reads the description first and then passes that name, with its folder, to readPng. An atlas or
 * picture that cannot be read records a test failure and returns false, and the output may then be
 * partly filled.
 */
#include "resource_files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace assets_test {

std::string resourceDir() {
    // A variable that is set but empty counts as unset, so the default compiled into the program
    // applies.
    const char* dir = std::getenv("PASSANT_RESOURCES");
    return dir && *dir ? dir : PASSANT_DEFAULT_RESOURCES;
}

std::string binDir() {
    const char* dir = std::getenv("PASSANT_BIN");
    return dir && *dir ? dir : PASSANT_DEFAULT_BIN;
}

namespace {

bool parseRect(const std::string& text, Rect& r) {
    // "{{2,4},{90,80}}" gives x 2, y 4, w 90, h 80. The result 4 means that all four numbers were
    // found; fewer leave the rest of r untouched.
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

// The value element that follows <key>name</key> in a dict.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* name) {
    // Keys and values alternate as siblings, so the value is the next element, whatever its tag.
    // Keys inside nested dicts are not searched.
    for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key"))
        if (k->GetText() && std::string(k->GetText()) == name) return k->NextSiblingElement();
    return nullptr;
}

// Splits a font line into its fields: page id=0 file="a b.png" gives id → 0 and file → a b.png,
// without the quotes. Quotes let a value hold spaces; a bare value ends at the next space. A
// repeated key keeps its last value.
std::map<std::string, std::string> keyValues(const std::string& line) {
    std::map<std::string, std::string> kv;
    std::istringstream in(line);
    std::string word;
    in >> word;  // the line's tag
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest[i] == ' ') ++i;
        size_t eq = rest.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = rest.substr(i, eq - i);
        size_t end;
        std::string value;
        if (eq + 1 < rest.size() && rest[eq + 1] == '"') {
            end = rest.find('"', eq + 2);
            value = rest.substr(eq + 2, end - eq - 2);
            // Without a closing quote, substr has already taken everything to the end of the line,
            // and this ends the loop.
            end = end == std::string::npos ? rest.size() : end + 1;
        } else {
            end = rest.find(' ', eq + 1);
            if (end == std::string::npos) end = rest.size();
            value = rest.substr(eq + 1, end - eq - 1);
        }
        kv[key] = value;
        i = end;
    }
    return kv;
}

}  // namespace

bool readAtlas(const std::string& path, AtlasList& out) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        ADD_FAILURE() << "cannot parse " << path;
        return false;
    }
    auto* root = doc.FirstChildElement("plist")
                     ? doc.FirstChildElement("plist")->FirstChildElement("dict")
                     : nullptr;
    const tinyxml2::XMLElement* frames = root ? valueOf(root, "frames") : nullptr;
    const tinyxml2::XMLElement* meta = root ? valueOf(root, "metadata") : nullptr;
    if (!frames || !meta) {
        ADD_FAILURE() << path << ": no frames or metadata";
        return false;
    }
    for (auto* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* d = k->NextSiblingElement("dict");
        const tinyxml2::XMLElement* f = d ? valueOf(d, "frame") : nullptr;
        Rect r;
        if (!f || !f->GetText() || !parseRect(f->GetText(), r)) {
            ADD_FAILURE() << path << ": bad frame " << (k->GetText() ? k->GetText() : "");
            return false;
        }
        out.frames[k->GetText()] = r;
    }
    auto* tex = valueOf(meta, "textureFileName");
    auto* size = valueOf(meta, "size");
    auto* scale = valueOf(meta, "scale");
    if (!tex || !size || !scale || !tex->GetText() || !size->GetText() ||
        std::sscanf(size->GetText(), "{%d,%d}", &out.width, &out.height) != 2) {
        ADD_FAILURE() << path << ": bad metadata";
        return false;
    }
    out.texture = tex->GetText();
    out.scale = scale->DoubleText();
    return true;
}

bool readPng(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return false;
    }
    // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    // Whatever the file stores, libpng then delivers four 8-bit channels per pixel.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 packs the rows without padding, as the index arithmetic of Picture::alpha
    // requires.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool readFont(const std::string& path, BitmapFont& out) {
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::string tag = line.substr(0, line.find(' '));
        auto kv = keyValues(line);
        if (tag == "info") out.info = kv;
        if (tag == "common") out.common = kv;
        if (tag == "page") out.pageFile = kv["file"];
        if (tag == "char") {
            // A char line must carry all of these fields: a missing one reads as an empty string,
            // on which stoi throws.
            FontChar c{std::stoi(kv["x"]),       std::stoi(kv["y"]),       std::stoi(kv["width"]),
                       std::stoi(kv["height"]),  std::stoi(kv["xoffset"]), std::stoi(kv["yoffset"]),
                       std::stoi(kv["xadvance"])};
            out.chars[static_cast<uint32_t>(std::stoul(kv["id"]))] = c;
        }
    }
    return true;
}

// Reports no failure itself: a file that cannot be opened gives an empty vector, which the caller
// has to check for.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace assets_test
