// The picture decoding path: any bytes are refused with a reason or give a picture inside the limits.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size), rgba;
    int w = 0, h = 0;
    std::string error;
    if (!eng::decodePicture(bytes, rgba, w, h, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (w < 1 || h < 1 || w > eng::kMaxPictureSide || h > eng::kMaxPictureSide) std::abort();
    if (rgba.size() != size_t(w) * size_t(h) * 4) std::abort();
    return 0;
}
