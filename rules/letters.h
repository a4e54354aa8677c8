// Letters looked up in outside text. The search is counted: a NUL byte read from outside is a
// character like any other and never matches the end of the list, as a C-string search would.
#pragma once

#include <string_view>

constexpr bool isOneOf(char c, std::string_view letters) {
    return letters.find(c) != std::string_view::npos;
}
