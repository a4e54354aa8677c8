// Pictures, atlases and a bitmap font that the engine tests make for themselves.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace enginetest {

// A filled rectangle in pixels; argb is 0xAARRGGBB, so 0xFFFFFFFF is opaque white.
struct Block {
    int x, y, w, h;
    std::uint32_t argb;
};

// A PNG of w x h, transparent, with coloured blocks (origin top left).
inline bool writePicture(const std::string& path, int w, int h, const std::vector<Block>& blocks) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // Zero is alpha 0 in ARGB8888. SDL_FillRect stores the raw value without blending, so where
    // blocks overlap the later one wins.
    SDL_FillRect(s, nullptr, 0);
    for (const auto& b : blocks) {
        SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_FillRect(s, &r, b.argb);
    }
    // The result is held so that the surface is freed whether or not saving worked.
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

struct AtlasFrame {
    std::string name;
    int x, y, w, h;
};

// Writes only the plist; the texture needs its own writePicture call. A frame at 2,3 of 10 x 20
// becomes {{2,3},{10,20}} with sourceSize {10,20}, so no frame is trimmed, offset or rotated.
// Names go into the XML unescaped and must not contain & or <.
inline void writeFrameList(const std::string& path, const std::string& texture, int tw, int th,
                           const std::vector<AtlasFrame>& frames, float scale) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (const auto& f : frames) {
        out << "<key>" << f.name << "</key><dict><key>frame</key><string>{{" << f.x << "," << f.y
            << "},{" << f.w << "," << f.h
            << "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/"
               "><key>sourceSize</key><string>{"
            << f.w << "," << f.h << "}</string></dict>\n";
    }
    out << "</dict><key>metadata</key><dict><key>format</key><integer>2</"
           "integer><key>textureFileName</key><string>"
        << texture << "</string><key>size</key><string>{" << tw << "," << th
        << "}</string><key>scale</key><real>" << scale << "</real></dict></dict></plist>\n";
}

// A font whose glyphs are solid blocks: 'A' 8 px wide, 'B' 6 px, '?' 4 px, line height 12, scale 2.
inline void writeBlockFont(const std::string& folder) {
    // The glyphs stand side by side at x 0, 8 and 14. The char lines below repeat these
    // rectangles, so change both together.
    writePicture(
        folder + "/blocks.png", 32, 16,
        {{0, 0, 8, 10, 0xFFFFFFFF}, {8, 0, 6, 10, 0xFFFFFFFF}, {14, 0, 4, 10, 0xFFFFFFFF}});
    std::ofstream out(folder + "/blocks.fnt");
    // Each xadvance is the glyph's width plus 2. The kerning pair pulls B back by 2, so "AB"
    // advances 10 - 2 + 8 = 16 px.
    out << "info face=\"Blocks\" size=12 bold=1 unknown=thing\n"
           "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1 packed=0 scale=2\n"
           "page id=0 file=\"blocks.png\"\n"
           "chars count=3\n"
           "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=10 page=0 chnl=15\n"
           "char id=66 x=8 y=0 width=6 height=10 xoffset=0 yoffset=1 xadvance=8 page=0 chnl=15\n"
           "char id=63 x=14 y=0 width=4 height=10 xoffset=0 yoffset=1 xadvance=6 page=0 chnl=15\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
}

}  // namespace enginetest
