// passant-assetgen OUTPUT_DIR [--preview DIR]
// Writes every picture, the bitmap font and the sounds under OUTPUT_DIR/{images,fonts,audios};
// each picture as PNG for the game and as WebP for the page, and the page's icons.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assets/resources.h"
#include "atlas.h"
#include "bitmap_font.h"
#include "board_art.h"
#include "logo.h"
#include "menu_art.h"
#include "pieces.h"
#include "png_writer.h"
#include "preview.h"
#include "sounds.h"
#include "webp_writer.h"

namespace {

using Job = std::function<void()>;

// The slowest jobs come first so that the threads finish together.
std::vector<Job> generationJobs(const std::string& out) {
    const std::string images = out + "/images";
    std::vector<Job> jobs;
    jobs.push_back([=] {
        assetgen::Atlas atlas;
        assetgen::addMenuFrames(atlas);
        atlas.write(images, "Menu");
    });
    for (int n = 1; n <= assets::kBoardAtlasCount; ++n)
        jobs.push_back([=] {
            assetgen::Atlas atlas;
            assetgen::addBoardFrames(atlas, n);
            atlas.write(images, "Table_Theme_" + std::to_string(n));
        });
    for (int n = 1; n <= assets::kPieceAtlasCount; ++n)
        jobs.push_back([=] {
            assetgen::Atlas atlas;
            assetgen::addPieceFrames(atlas, n);
            atlas.write(images, "Chess_Theme_" + std::to_string(n));
        });
    jobs.push_back([=] {
        assetgen::writePngAndWebp(images + "/logo_app", assetgen::toRgba8(assetgen::drawLogo()));
    });
    // The page's icons: home screens, tabs and the apple-touch icon.
    jobs.push_back([=] {
        assetgen::writePng(images + "/icon_192.png", assetgen::drawIcon(192, false));
        assetgen::writePng(images + "/icon_512.png", assetgen::drawIcon(512, false));
        assetgen::writePng(images + "/icon_maskable_512.png", assetgen::drawIcon(512, true));
        assetgen::writePng(images + "/apple_touch_icon.png", assetgen::drawIcon(180, true));
    });
    jobs.push_back([=] { assetgen::writeBitmapFont(out + "/fonts"); });
    jobs.push_back([=] { assetgen::writeSounds(out + "/audios"); });
    return jobs;
}

// Runs the jobs on a few threads; each job writes its own files, so the output does not depend
// on the order. Returns the first error, or an empty text.
std::string runAll(const std::vector<Job>& jobs) {
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::string error;
    auto worker = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i]();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> g(lock);
                if (error.empty()) error = e.what();
            }
        }
    };
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
        std::fprintf(stderr, "usage: passant-assetgen OUTPUT_DIR [--preview DIR]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Everything is drawn into a staging folder first, so that an interrupted or failed run
    // never leaves a half-written file that looks up to date.
    const std::filesystem::path staging = out.string() + ".staging";
    try {
        std::filesystem::remove_all(staging);
        for (const char* sub : {"images", "fonts", "audios"}) {
            std::filesystem::create_directories(staging / sub);
            std::filesystem::create_directories(out / sub);
        }
        std::string error = runAll(generationJobs(staging.string()));
        if (!error.empty()) {
            std::filesystem::remove_all(staging);
            std::fprintf(stderr, "passant-assetgen: %s\n", error.c_str());
            return 1;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(staging))
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), staging));
        for (const auto& f : files) std::filesystem::rename(staging / f, out / f);
        std::filesystem::remove_all(staging);
        if (argc == 4) assetgen::writePreviews(argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "passant-assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
