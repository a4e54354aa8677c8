/*
 * Encodes an 8-bit RGBA picture as lossless WebP in memory and only then opens the output file, so
 * a failed encode leaves an existing file as it was. Two small guards own the libwebp buffers and
 * release them when a later step throws.
 */
#include "webp_writer.h"

#include <webp/encode.h>

#include <cstdio>
#include <stdexcept>

namespace assetgen {

namespace {

struct Writer {
    WebPMemoryWriter memory;
    Writer() { WebPMemoryWriterInit(&memory); }
    ~Writer() { WebPMemoryWriterClear(&memory); }
};

struct Picture {
    WebPPicture picture;
    Picture() { WebPPictureInit(&picture); }
    ~Picture() { WebPPictureFree(&picture); }
};

}  // namespace

void writeWebp(const std::string& path, const Rgba8& pic) {
    WebPConfig config;
    // Effort 5 of 9: within a few per cent of the smallest file at a third of the time.
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 5))
        throw std::runtime_error("libwebp could not start for " + path);
    // Otherwise the encoder may change the colour of fully transparent pixels to save space.
    config.exact = 1;
    config.thread_level = 0;
    Picture p;
    // Must be set before the import, which fills the ARGB buffer that lossless encoding reads.
    p.picture.use_argb = 1;
    p.picture.width = pic.width;
    p.picture.height = pic.height;
    // The stride is in bytes: four per pixel, with no padding between rows.
    if (!WebPPictureImportRGBA(&p.picture, pic.data.data(), pic.width * 4))
        throw std::runtime_error("libwebp could not take the picture for " + path);
    Writer w;
    p.picture.writer = WebPMemoryWrite;
    p.picture.custom_ptr = &w.memory;
    if (!WebPEncode(&config, &p.picture))
        throw std::runtime_error("libwebp failed to encode " + path + " (error " +
                                 std::to_string(p.picture.error_code) + ")");
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(w.memory.mem, 1, w.memory.size, file) == w.memory.size;
    // Closing flushes buffered data, so a full disk may show up only here.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

void writePngAndWebp(const std::string& pathWithoutExtension, const Rgba8& picture) {
    writePng(pathWithoutExtension + ".png", picture);
    writeWebp(pathWithoutExtension + ".webp", picture);
}

}  // namespace assetgen
