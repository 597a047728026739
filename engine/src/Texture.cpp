#include "engine/Texture.h"

#include <GLES2/gl2.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/SmokePuff.h"

namespace eng {

Texture2D* Texture2D::createWithPixels(const uint8_t* rgba, int w, int h, const std::string& path) {
    auto* t = new Texture2D();
    t->w_ = w;
    t->h_ = h;
    t->path_ = path;
    t->pixels_.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    if (name_ && !external_ && !page_) glDeleteTextures(1, &name_);
    if (page_) page_->release();
}

namespace {
// A loud magenta and white checker, so a missing picture is seen at once.
std::vector<uint8_t> checker(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool on = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = 255; p[1] = on ? 0 : 255; p[2] = 255; p[3] = 255;
        }
    return px;
}

// The picture's RGBA pixels, rows top first; false (logged with the path and the reason) if it
// cannot be had.
bool loadPicture(const std::string& path, std::vector<uint8_t>& out, int& w, int& h) {
    auto data = FileUtils::get().readAsset(path);
    if (!data) {
        log("texture: missing picture '%s'", path.c_str());
        return false;
    }
    std::string why;
    if (!decodePicture(*data, out, w, h, why)) {
        log("texture: cannot decode picture '%s': %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

Texture2D* makePlaceholder(const std::string& path) {
    constexpr int n = 64;
    auto px = checker(n, n);
    return Texture2D::createWithPixels(px.data(), n, n, path);
}
}  // namespace

void Texture2D::upload() {
    if (pixels_.empty() && fromFile_) {
        // Dropped after the first upload: the context was lost, so the file is read again.
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (loadPicture(path_, px, w, h) && w == w_ && h == h_) {
            pixels_ = std::move(px);
        } else {
            if (!px.empty()) log("texture: picture '%s' changed size since it was loaded", path_.c_str());
            pixels_ = checker(w_, h_);
        }
    }
    if (pixels_.empty()) return;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    // The GPU holds a picture's copy now; textures made in code keep theirs, having no file.
    if (fromFile_) std::vector<uint8_t>().swap(pixels_);
}

unsigned Texture2D::bind() {
    if (page_) return page_->bind();
    if (!name_ && !external_) upload();
    return name_;
}

void Texture2D::reload() {
    if (!external_) name_ = 0;
}

TextureCache::TextureCache() {
#ifdef __GLIBC__
    // Decoded pictures and pages are megabytes each: mapped on their own, they go back to the system
    // when freed. Left to itself glibc raises this threshold after the first such free and keeps
    // later ones in its heap, where a scene change's pages leave the process 20 MB larger.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

TextureCache& TextureCache::get() {
    static TextureCache c;
    return c;
}

bool decodePicture(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) {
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

Texture2D* TextureCache::loadFileTexture(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!loadPicture(path, px, w, h)) return nullptr;
    auto* tex = new Texture2D();
    tex->w_ = w;
    tex->h_ = h;
    tex->path_ = path;
    tex->pixels_ = std::move(px);
    tex->fromFile_ = true;
    tex->autorelease();
    return tex;
}

void TextureCache::readManifest() {
    manifestRead_ = true;
    if (!FileUtils::get().assetExists(kAtlasManifest)) return;  // no pages: every picture on its own
    auto data = FileUtils::get().readAsset(kAtlasManifest);
    if (!data) {
        log("texture: cannot read the atlas manifest '%s'; pictures load on their own", kAtlasManifest);
        return;
    }
    std::string text(data->begin(), data->end());
    size_t lineNo = 0, bad = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        for (size_t s = 0;;) {
            size_t tab = line.find('\t', s);
            f.push_back(line.substr(s, tab == std::string::npos ? std::string::npos : tab - s));
            if (tab == std::string::npos) break;
            s = tab + 1;
        }
        Region r;
        bool ok = f.size() == 7 && !f[0].empty() && !f[1].empty() && !f[2].empty();
        int* nums[4] = {&r.x, &r.y, &r.w, &r.h};
        for (int i = 0; ok && i < 4; ++i) {
            const std::string& n = f[size_t(i) + 3];
            ok = !n.empty() && n.size() <= 5 && n.find_first_not_of("0123456789") == std::string::npos;
            if (ok) *nums[i] = std::atoi(n.c_str());
        }
        if (ok) ok = r.w > 0 && r.h > 0 && r.x + r.w <= kMaxPictureSide && r.y + r.h <= kMaxPictureSide;
        if (!ok) {
            if (bad++ < 5) log("texture: atlas manifest '%s' line %zu is broken; skipped", kAtlasManifest, lineNo);
            continue;
        }
        r.page = f[2];
        auto& pages = pagesOf_[f[0]];
        if (std::find(pages.begin(), pages.end(), r.page) == pages.end()) pages.push_back(r.page);
        if (f[1] == "<white>") whiteOf_[r.page] = {r.x + r.w / 2, r.y + r.h / 2};
        else regions_[f[0]][f[1]] = r;
    }
}

void TextureCache::beginScene(const std::string& name) {
    if (!manifestRead_) readManifest();
    std::vector<Texture2D*> old = std::move(scenePages_);
    scenePages_.clear();
    scene_ = name;
    auto pages = pagesOf_.find(name);
    if (pages != pagesOf_.end()) {
        for (const std::string& path : pages->second) {
            auto it = pages_.find(path);
            if (it == pages_.end()) {
                // Made like any picture from a file; only its size is needed until it is drawn.
                Texture2D* page = loadFileTexture(path);
                if (page) {
                    page->retain();
                    if (auto w = whiteOf_.find(path); w != whiteOf_.end() && w->second.first < page->w_ &&
                                                      w->second.second < page->h_) {
                        page->whiteX_ = w->second.first;
                        page->whiteY_ = w->second.second;
                    }
                } else {
                    log("texture: atlas page '%s' cannot be used; its pictures load on their own", path.c_str());
                }
                it = pages_.emplace(path, page).first;
            }
            if (it->second) {
                it->second->retain();
                scenePages_.push_back(it->second);
            }
        }
        // A region outside its page would show another picture's pixels: that picture loads alone.
        auto& regions = regions_[name];
        for (auto r = regions.begin(); r != regions.end();) {
            auto p = pages_.find(r->second.page);
            Texture2D* page = p == pages_.end() ? nullptr : p->second;
            if (page && (r->second.x + r->second.w > page->w_ || r->second.y + r->second.h > page->h_)) {
                log("texture: '%s' lies outside its atlas page '%s'; it loads on its own", r->first.c_str(),
                    r->second.page.c_str());
                r = regions.erase(r);
            } else {
                ++r;
            }
        }
    }
    for (Texture2D* t : old) t->release();
}

Texture2D* TextureCache::regionFor(const std::string& path, const std::string& first, const Region** region) {
    // The current scene's page first; then a page still loaded for another scene (the scene
    // leaving under the fade loads its next frames from its own page).
    auto usable = [&](const std::string& scene) -> Texture2D* {
        auto s = regions_.find(scene);
        if (s == regions_.end()) return nullptr;
        auto r = s->second.find(path);
        if (r == s->second.end()) return nullptr;
        auto p = pages_.find(r->second.page);
        if (p == pages_.end() || !p->second) return nullptr;
        *region = &r->second;
        return p->second;
    };
    if (Texture2D* page = usable(first)) return page;
    for (auto& [scene, regions] : regions_)
        if (scene != first)
            if (Texture2D* page = usable(scene)) return page;
    return nullptr;
}

Texture2D* TextureCache::addImage(const std::string& path) { return addImage(path, scene_); }

Texture2D* TextureCache::pageCopy(const std::string& key) {
    const Region* r = nullptr;
    Texture2D* page = regionFor(key, scene_, &r);
    return page ? pageCopy(key, page, *r) : nullptr;
}

Texture2D* TextureCache::pageCopy(const std::string& path, Texture2D* page, const Region& r) {
    auto* tex = new Texture2D();
    tex->w_ = r.w;
    tex->h_ = r.h;
    tex->path_ = path;
    tex->rx_ = r.x;
    tex->ry_ = r.y;
    tex->page_ = page;
    page->retain();
    tex->autorelease();
    return tex;
}

Texture2D* TextureCache::addImage(const std::string& path, const std::string& scene) {
    // The copy on the scene's page if it has one, else the picture's own file.
    const Region* region = nullptr;
    Texture2D* page = regionFor(path, scene.empty() ? scene_ : scene, &region);
    auto it = textures_.find(path);
    if (it != textures_.end() && it->second->page_ == page) return it->second;
    bool keep = scene.empty() || scene == scene_ || it == textures_.end();
    Texture2D* tex = nullptr;
    if (page) {
        tex = pageCopy(path, page, *region);
    } else {
        tex = loadFileTexture(path);
        if (!tex) {
            tex = makePlaceholder(path);
            tex->placeholder_ = true;
        }
    }
    // A copy for the scene leaving under the fade is its sprites' alone: the cache keeps the new one's.
    if (!keep) return tex;
    tex->retain();
    // A sprite still showing the earlier copy keeps it (and its page) until it goes.
    if (it != textures_.end()) {
        it->second->release();
        it->second = tex;
    } else {
        textures_[path] = tex;
    }
    return tex;
}

void TextureCache::recordDrawn(const Texture2D* tex) {
    if (recording_ < 0) {
        const char* f = std::getenv("VELLOMAR_PICTURES_DRAWN");
        recordFile_ = f ? f : "";
        recording_ = recordFile_.empty() ? 0 : 1;
    }
    if (!recording_ || !tex || !(tex->fromFile_ || tex->page_ || tex->placeholder_ || tex->path_ == kSmokePuffKey))
        return;
    std::string key = "draws\t" + drawingScene_ + "\t" + tex->path_;
    auto [at, first] = recorded_.emplace(key, drawIndex_);
    if (!first && at->second <= drawIndex_) return;
    at->second = drawIndex_;
    if (FILE* out = std::fopen(recordFile_.c_str(), "a")) {
        std::fprintf(out, "%s\t%ld\n", key.c_str(), drawIndex_);
        std::fclose(out);
    }
}

void TextureCache::noteFrame(long drawCalls) {
    if (recording_ < 0) recordDrawn(nullptr);
    if (!recording_) return;
    long& most = mostCalls_[drawingScene_];
    if (drawCalls <= most) return;
    most = drawCalls;
    if (FILE* out = std::fopen(recordFile_.c_str(), "a")) {
        std::fprintf(out, "calls\t%s\t%ld\n", drawingScene_.c_str(), drawCalls);
        std::fclose(out);
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& key, Texture2D* tex) {
    tex->retain();
    if (auto it = textures_.find(key); it != textures_.end()) it->second->release();
    textures_[key] = tex;
}

void TextureCache::reloadAllTextures() {
    for (auto& [path, tex] : textures_) tex->reload();
    for (auto& [path, page] : pages_)
        if (page) page->reload();
    if (white_) white_->reload();
    RenderTexture::reloadAll();
}

void TextureCache::removeUnusedTextures() { removeUnused(false); }
void TextureCache::removeUnusedPictures() { removeUnused(true); }

void TextureCache::removeUnused(bool keepPlaceholders) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture2D* t = it->second;
        if (t->getReferenceCount() == 1 && !(keepPlaceholders && t->isPlaceholder())) {
            t->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // A page goes with the last picture on it, unless the current scene holds it.
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (it->second && it->second->getReferenceCount() == 1) {
            it->second->release();
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextureCache::cpuBytes() const {
    size_t n = white_ ? white_->cpuBytes() : 0;
    for (auto& [path, tex] : textures_) n += tex->cpuBytes();
    for (auto& [path, page] : pages_) n += page ? page->cpuBytes() : 0;
    return n;
}

size_t TextureCache::gpuBytes() const {
    size_t n = white_ ? white_->gpuBytes() : 0;
    for (auto& [path, tex] : textures_) n += tex->gpuBytes();
    for (auto& [path, page] : pages_) n += page ? page->gpuBytes() : 0;
    return n;
}

void TextureCache::removeAllTextures() {
    for (auto& [path, tex] : textures_) tex->release();
    textures_.clear();
    for (Texture2D* t : scenePages_) t->release();
    scenePages_.clear();
    for (auto& [path, page] : pages_)
        if (page) page->release();
    pages_.clear();
    regions_.clear();
    pagesOf_.clear();
    whiteOf_.clear();
    scene_.clear();
    manifestRead_ = false;  // the asset folder may be another next time
}

Texture2D* TextureCache::white() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        white_ = Texture2D::createWithPixels(px, 1, 1, "");
        white_->retain();
    }
    return white_;
}

}  // namespace eng
