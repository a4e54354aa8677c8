#include "access/announcements.h"

namespace announcements {

namespace {

// Nobody reading them (a window without a screen reader): the oldest go.
constexpr std::size_t kMostKept = 500;

std::vector<std::string>& queue() {
    static std::vector<std::string> texts;
    return texts;
}

}  // namespace

void say(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::string>& q = queue();
    if (q.size() >= kMostKept) q.erase(q.begin());
    q.push_back(text);
}

std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(queue());
    return out;
}

void clear() { queue().clear(); }

}  // namespace announcements
