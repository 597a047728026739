// Lays pictures onto one atlas page for the asset build.
//
//     atlas_page <plan>
//
// The plan's first line is "<page.png>\t<width>\t<height>", every further line
// "<x>\t<y>\t<picture.png>": the picture's top-left corner on the page; "<x>\t<y>\t<white>" puts a
// 2x2 white patch there, "<x>\t<y>\t<engine smoke puff>" the smoke's puff. Each picture's edge pixels are repeated one pixel out around it, so
// filtering at a region's edge samples what it would on a texture of its own. Exits 1 with the reason on stderr for an unreadable picture or a bad plan.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/SmokePuff.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: atlas_page <plan>\n");
        return 2;
    }
    std::ifstream plan(argv[1]);
    std::string line, out;
    int pw = 0, ph = 0;
    if (!std::getline(plan, line)) {
        std::fprintf(stderr, "atlas_page: empty plan %s\n", argv[1]);
        return 1;
    }
    {
        std::istringstream f(line);
        std::getline(f, out, '\t');
        f >> pw >> ph;
        if (out.empty() || pw <= 0 || ph <= 0 || pw > 4096 || ph > 4096) {
            std::fprintf(stderr, "atlas_page: bad page line in %s\n", argv[1]);
            return 1;
        }
    }
    std::vector<unsigned char> page(size_t(pw) * size_t(ph) * 4, 0);
    while (std::getline(plan, line)) {
        if (line.empty()) continue;
        std::istringstream f(line);
        int x0 = 0, y0 = 0;
        std::string path;
        f >> x0 >> y0;
        f.get();
        std::getline(f, path);
        int w = 0, h = 0, comp = 0;
        static unsigned char white[2 * 2 * 4];
        std::fill(std::begin(white), std::end(white), 255);
        static std::vector<uint8_t> puff = eng::smokePuffPixels();
        unsigned char* px = path == "<white>"              ? (w = h = 2, white)
                            : path == eng::kSmokePuffKey ? (w = h = eng::kSmokePuffSide, puff.data())
                                                         : stbi_load(path.c_str(), &w, &h, &comp, 4);
        if (!px) {
            std::fprintf(stderr, "atlas_page: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
            return 1;
        }
        if (x0 < 1 || y0 < 1 || x0 + w + 1 > pw || y0 + h + 1 > ph) {
            std::fprintf(stderr, "atlas_page: %s does not fit at %d,%d\n", path.c_str(), x0, y0);
            if (px != white && px != puff.data()) stbi_image_free(px);
            return 1;
        }
        for (int y = -1; y <= h; ++y)
            for (int x = -1; x <= w; ++x) {
                int sx = std::clamp(x, 0, w - 1), sy = std::clamp(y, 0, h - 1);
                const unsigned char* s = px + (size_t(sy) * size_t(w) + size_t(sx)) * 4;
                std::copy(s, s + 4, &page[(size_t(y0 + y) * size_t(pw) + size_t(x0 + x)) * 4]);
            }
        if (px != white && px != puff.data()) stbi_image_free(px);
    }
    std::string tmp = out + ".tmp";
    if (!stbi_write_png(tmp.c_str(), pw, ph, 4, page.data(), pw * 4) || std::rename(tmp.c_str(), out.c_str())) {
        std::fprintf(stderr, "atlas_page: cannot write %s\n", out.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
