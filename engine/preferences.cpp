/*
 * Answers each question by reading its environment variable afresh, through one shared test.
 */
#include "engine/preferences.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool asked(const char* name) {
    const char* value = std::getenv(name);
    // Only the exact text 0 means no; "false" or "00" count as yes.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

bool prefersReducedMotion() { return asked("PASSANT_REDUCED_MOTION"); }
bool prefersHighContrast() { return asked("PASSANT_HIGH_CONTRAST"); }

}  // namespace engine
