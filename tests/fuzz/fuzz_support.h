// What the fuzz targets share: a folder of their own for the files they write.
#pragma once

#include <string>

// A fresh folder (in memory where /dev/shm exists, so that fsync costs little), made on first
// use and removed at exit. PASSANT_DATA_DIR points at it, so no store touches the user's file.
const std::string& fuzzFolder();

// Writes bytes to a file; aborts when it cannot, since the target would test nothing.
void writeFuzzFile(const std::string& path, const std::string& bytes);

// The whole file, or empty when it is missing.
std::string readFuzzFile(const std::string& path);

// Aborts, so the fuzzer reports the input, when an expectation fails.
void fuzzCheck(bool condition, const char* what);
