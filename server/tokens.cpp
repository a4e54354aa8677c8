/*
 * Makes random tokens and numbers, hashes text and compares secrets through OpenSSL; when the
 * generator fails, the callers get an exception, not a value.
 */
#include "server/tokens.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace server {

namespace {

// Writes two digits per byte, high half first: 0x3f becomes "3f", and 16 bytes give 32 characters.
std::string hexOf(const unsigned char* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes");
    return hexOf(buffer.data(), bytes);
}

uint64_t randomNumber() {
    unsigned char buffer[8];
    if (RAND_bytes(buffer, sizeof buffer) != 1) throw std::runtime_error("no random bytes");
    uint64_t value = 0;
    // The first byte ends up highest: bytes 1 and 2 give 258 after two rounds.
    for (unsigned char b : buffer) value = value << 8 | b;
    return value;
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return hexOf(digest, sizeof digest);
}

bool sameSecret(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp takes one length for both texts, so unequal sizes must end here.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
