#pragma once
// The smoke's puff, made in code: a soft white ball, half see-through at its middle and fading to
// nothing at the rim with no outline, so that overlapping puffs build up a light, steam-like plume
// (a dark start colour stays a thin grey wisp, not a solid blot). The game draws it as a texture of
// its own, and the asset build puts the same pixels on atlas pages.
#include <algorithm>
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
            // A short flat middle, then a smoothstep fall-off over most of the radius.
            float t = std::clamp((d - 0.2f) / 0.8f, 0.0f, 1.0f);
            float a = 0.35f * (1 - t * t * (3 - 2 * t));
            uint8_t* p = &px[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255);
        }
    return px;
}

}  // namespace eng
