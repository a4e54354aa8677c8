/*
 * Finds the leaderboard service's address and checks its form. An address given to set() wins over
 * the environment variable, which is read again at each call while none is given.
 */
#include "services/leaderboard_address.h"

#include <cctype>
#include <cstdlib>

namespace leaderboardAddress {

namespace {

// A local static is built on first use, so set() works however early it is called.
std::string& given() {
    static std::string address;
    return address;
}

std::string trimmed(std::string address) {
    while (!address.empty() && (address.back() == '/' || address.back() == ' ')) address.pop_back();
    while (!address.empty() && address.front() == ' ') address.erase(0, 1);
    return address;
}

}  // namespace

std::string configured() {
    if (!given().empty()) return given();
    const char* variable = std::getenv(kVariable);
    return trimmed(variable ? variable : "");
}

void set(const std::string& address) { given() = trimmed(address); }

bool usable(const std::string& address) {
    std::string rest;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (address.compare(0, prefix.size(), prefix) == 0) rest = address.substr(prefix.size());
    }
    if (rest.empty() || rest.front() == ':') return false;
    for (char c : rest) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
                             c == ':' || c == '[' || c == ']';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace leaderboardAddress
