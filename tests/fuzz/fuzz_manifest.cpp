// The atlas manifest: whatever its bytes, every region a scene is served lies inside its page.
// Each input is the manifest of an asset folder made once in a temporary folder; its two pages are
// made in code (a 64x32 and a 32x64), every other page cannot be used.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"

namespace {
std::string root;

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

// Loads a page of at most `maxBytes` of pixels, as the cache does for a scene's share.
eng::Texture2D* page(const std::string& path, size_t maxBytes) {
    static const std::vector<uint8_t> pixels(64 * 64 * 4, 200);
    if (64 * 32 * 4 > maxBytes) return nullptr;
    if (path == "atlas/A-1.png") return eng::Texture2D::createWithPixels(pixels.data(), 64, 32, path);
    if (path == "atlas/B-1.png") return eng::Texture2D::createWithPixels(pixels.data(), 32, 64, path);
    return nullptr;
}

// A region's corners moved onto its page stay on it.
void onItsPage(eng::AtlasRegion* region) {
    if (!region) return;
    for (float c : {0.f, 1.f}) {
        float u = c, v = c;
        region->pageUV(u, v);
        if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/fuzz-manifest-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    root = tmpl;
    std::filesystem::create_directories(root + "/atlas");
    eng::FileUtils::get().setAssetRoot(root);
    std::atexit([] { std::filesystem::remove_all(root); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(root + "/" + eng::Atlas::kManifest, std::ios::binary | std::ios::trunc);
        out << text;
    }
    auto lines = fields(text);
    {
        eng::Atlas atlas;
        // Only the first line's scene is made: the others' pages stay unloaded unless it shares them.
        atlas.beginScene(lines.empty() ? "A" : lines[0][0], page);
        for (const auto& f : lines) {
            if (f.size() < 2) continue;
            onItsPage(atlas.regionFor(f[1], ""));
            onItsPage(atlas.regionFor(f[1], f[0]));
        }
        atlas.clear();
    }
    eng::ReleasePool::get().drain();  // what a frame's end would release
    return 0;
}
