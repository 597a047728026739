#include "engine/Picture.h"

#include <stb_image.h>

#include <cstring>

namespace eng {

bool inspectPicture(const std::vector<uint8_t>& bytes, int& w, int& h, std::string& error) {
    // The game ships PNG only. The decoder would take other kinds too, some without any signature,
    // so a few stray bytes could pass for an enormous picture.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        error = "not a PNG picture";
        return false;
    }
    if (bytes.size() > size_t(INT32_MAX)) {
        error = "the file is too large";
        return false;
    }
    // The decoder reserves memory for a chunk's stated length before it reads the chunk, so a few
    // bytes claiming a huge chunk would cost gigabytes: every chunk must lie within the file.
    for (size_t at = sizeof kSignature;;) {
        if (bytes.size() - at < 12) {
            error = "broken PNG: the file ends inside a chunk";
            return false;
        }
        const uint8_t* c = bytes.data() + at;
        size_t length = (size_t(c[0]) << 24) | (size_t(c[1]) << 16) | (size_t(c[2]) << 8) | size_t(c[3]);
        if (length > bytes.size() - at - 12) {
            error = "broken PNG: a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(c + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    int comp = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp)) {
        const char* r = stbi_failure_reason();
        error = std::string("broken PNG header") + (r && *r ? std::string(" (") + r + ")" : "");
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        error = "too large: " + std::to_string(w) + "x" + std::to_string(h) + " pixels, at most " +
                std::to_string(kMaxPictureSide) + " on a side";
        return false;
    }
    return true;
}

bool decodePicture(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) {
    if (!inspectPicture(bytes, w, h, error)) return false;
    int comp = 0;
    stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp, 4);
    if (!px) {
        const char* r = stbi_failure_reason();
        error = std::string("broken PNG data") + (r && *r ? std::string(" (") + r + ")" : "");
        return false;
    }
    rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return true;
}

std::vector<uint8_t> placeholderPixels(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool on = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = 255; p[1] = on ? 0 : 255; p[2] = 255; p[3] = 255;
        }
    return px;
}

}  // namespace eng
