/*
 * Asks the page on every call and keeps no answer here.
 */
#include "engine/preferences.h"
#include "engine/web/page.h"

namespace engine {

bool prefersReducedMotion() { return passant_page_prefers(0) != 0; }
bool prefersHighContrast() { return passant_page_prefers(1) != 0; }

}  // namespace engine
