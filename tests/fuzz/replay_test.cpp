// Runs every committed seed of one fuzz target through it, so each CTest run replays them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

// The suite is named after the target, so each replay has its own test name.
TEST(PASSANT_FUZZ_SUITE, EverySeedRunsClean) {
    if (LLVMFuzzerInitialize != nullptr) {
        int argc = 0;
        char** argv = nullptr;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(PASSANT_FUZZ_CORPUS)) {
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    }
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << PASSANT_FUZZ_CORPUS;
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        std::ifstream in(seed, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        // An empty vector still needs a valid pointer.
        uint8_t none = 0;
        EXPECT_EQ(0, LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size()));
    }
}
