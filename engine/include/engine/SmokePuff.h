#pragma once
// The tractor smoke's soft round puff, made in code: white, alpha falling off towards the rim. The
// game draws it as a texture of its own, and the asset build puts the same pixels on atlas pages.
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

constexpr const char* kSmokePuffKey = "<engine smoke puff>";  // a key no asset path can take
constexpr int kSmokePuffSide = 64;

inline std::vector<uint8_t> smokePuffPixels() {
    constexpr int n = kSmokePuffSide;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            float a = d >= 1 ? 0 : std::pow(1 - d, 1.5f);
            uint8_t* p = &px[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255);
        }
    return px;
}

}  // namespace eng
