// The atlas manifest: whatever its bytes, every picture a scene asks for is a region that lies
// inside its page, or a texture of its own. The asset folder is made once, in a temporary folder:
// two pages and a picture of its own; each input is its manifest, read anew.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace {
std::string root;

void writePng(const std::string& rel, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 200);
    auto path = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(path.parent_path());
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) std::abort();
}

std::vector<std::vector<std::string>> fields(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    size_t at = 0;
    while (at < text.size() && lines.size() < 64) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> f;
        for (size_t s = at;;) {
            size_t tab = text.find('\t', s);
            if (tab == std::string::npos || tab > end) tab = end;
            f.push_back(text.substr(s, tab - s));
            if (tab == end) break;
            s = tab + 1;
        }
        lines.push_back(std::move(f));
        at = end + 1;
    }
    return lines;
}

// A region's corners moved onto its page stay on it.
void onItsPage(eng::Texture2D* tex) {
    if (!tex || !tex->page()) return;
    for (float c : {0.f, 1.f}) {
        float u = c, v = c;
        tex->pageUV(u, v);
        if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz-manifest-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    root = tmpl;
    writePng("atlas/A-1.png", 64, 32);
    writePng("atlas/B-1.png", 32, 64);
    writePng("pics/a.png", 8, 8);
    eng::FileUtils::get().setAssetRoot(root);
    std::atexit([] { std::filesystem::remove_all(root); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(root + "/" + eng::TextureCache::kAtlasManifest, std::ios::binary | std::ios::trunc);
        out << text;
    }
    eng::TextureCache& cache = eng::TextureCache::get();
    cache.removeAllTextures();  // the manifest is read again
    auto lines = fields(text);
    // Only the first line's scene is made: the others' pages stay unloaded unless it shares them.
    cache.beginScene(lines.empty() ? "A" : lines[0][0]);
    for (const auto& f : lines) {
        if (f.size() < 2) continue;
        onItsPage(cache.addImage(f[1]));
        onItsPage(cache.addImage(f[1], f[0]));
    }
    cache.finishDecoding();
    cache.removeAllTextures();
    eng::ReleasePool::get().drain();  // what a frame's end would release
    return 0;
}
