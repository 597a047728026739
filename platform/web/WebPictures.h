#pragma once
// Pictures decoded by the browser, off the page's thread (web.js, Module.vellomarPictures).
#include <memory>

#include "engine/PictureDecoder.h"

namespace platform {

// The browser's own decoder, its pixels as they are in the file (no premultiplying, no colour
// conversion); what it cannot take, and a picture waited for before it is back, is decoded on the
// game thread as without it.
std::unique_ptr<eng::PictureDecoder> makeWebDecoder();

}  // namespace platform
