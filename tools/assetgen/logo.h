// The loading screen's logo "images/logo_app.png": a knight emblem over the name.
#pragma once

#include "image.h"

namespace assetgen {

Image drawLogo();

}  // namespace assetgen
