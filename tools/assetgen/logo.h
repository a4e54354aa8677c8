// The loading screen's logo "images/logo_app.png": a knight emblem over the name; the page's
// icons: the same emblem, square.
#pragma once

#include "image.h"

namespace assetgen {

Image drawLogo();
// A square icon of `size` pixels. Full bleed (maskable, apple-touch): no transparent pixel, the
// emblem inside the central 80 %; else the emblem fills the square.
Image drawIcon(int size, bool fullBleed);

}  // namespace assetgen
