// Secrets handed to players: random, shown once, stored only as a hash.
#pragma once

#include <cstdint>
#include <string>

namespace server {

// n random bytes from OpenSSL's generator, as lowercase hex.
std::string randomHex(std::size_t bytes);
uint64_t randomNumber();
// SHA-256 of text, as lowercase hex.
std::string sha256Hex(const std::string& text);
// Compares in time that does not depend on where the texts differ.
bool sameSecret(const std::string& a, const std::string& b);

}  // namespace server
