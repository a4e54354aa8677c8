#include "services/leaderboard_address.h"

#include <cstdlib>

namespace leaderboardAddress {

namespace {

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

}  // namespace leaderboardAddress
