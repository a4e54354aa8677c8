// The shared Menu atlas: menus, setup screen, popups, page buttons and theme selectors.
#pragma once

#include "atlas.h"

namespace assetgen {

void addMenuFrames(Atlas& atlas);

}  // namespace assetgen
