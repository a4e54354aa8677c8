// Frame lists in the browser: the page's XML parser reads the property list.
#include <fstream>
#include <sstream>

#include "engine/frame_list.h"
#include "engine/web/page.h"

namespace engine {

// The page parses the whole text in one call, then hands out the texts one by one. Index -1 asks
// for the error, -2 for the texture name and -3 for the scale; from 0 up it is an entry, with its
// field as second argument.
bool readFrameList(const std::string& path, FrameList& list, std::string& error) {
    list = FrameList();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    int count = passant_frame_list_read(text.str().c_str());
    if (count == -1) {
        error = page::take(passant_frame_list_text(-1, 0));
        return false;
    }
    // A count below -1 is no error: the call succeeds with hasFrames false. A count of 0 is a
    // frame list without entries.
    list.hasFrames = count >= 0;
    if (!list.hasFrames) return true;
    list.textureName = page::take(passant_frame_list_text(-2, 0));
    list.scale = page::take(passant_frame_list_text(-3, 0));
    for (int i = 0; i < count; ++i) {
        FrameListEntry entry;
        entry.name = page::take(passant_frame_list_text(i, 0));
        entry.frame = page::take(passant_frame_list_text(i, 1));
        entry.offset = page::take(passant_frame_list_text(i, 2));
        entry.sourceSize = page::take(passant_frame_list_text(i, 3));
        // The flag travels as text: empty means not rotated.
        entry.rotated = !page::take(passant_frame_list_text(i, 4)).empty();
        list.frames.push_back(std::move(entry));
    }
    return true;
}

}  // namespace engine
