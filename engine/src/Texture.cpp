#include "engine/Texture.h"

#include <GLES2/gl2.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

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
    if (queued_) TextureCache::get().forget(this);
    if (name_ && !external_ && !page_) glDeleteTextures(1, &name_);
    if (page_) page_->release();
}

// One picture's decoding. `file` is the decoding thread's until `done`; the rest is written by it and
// read by the game thread once `done` is set, both under the decoder's lock.
struct PictureJob {
    std::vector<uint8_t> file;
    std::vector<uint8_t> rgba;
    std::string error;
    bool ok = false;
    bool done = false;
    bool cancelled = false;  // its texture is gone: not worth decoding
};

// The decoding threads: they take jobs in the order given, two at a time, so that a scene's pictures
// are ready within even a short fade. The decoder keeps its failure reason per thread in our build
// (stb_image's thread-local storage), so the game thread's header checks and these threads' decoding
// do not share it. They only decode: they read no file and log nothing.
class PictureDecoder {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser without threads: the job is decoded when it is handed over.
    static constexpr int kThreads = 0;
#else
    static constexpr int kThreads = 2;
#endif
    PictureDecoder() {
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { run(); });
    }
    ~PictureDecoder() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void add(std::shared_ptr<PictureJob> j) {
        if (kThreads == 0) {
            decode(*j);
            return;
        }
        {
            std::lock_guard<std::mutex> l(m_);
            queue_.push_back(std::move(j));
        }
        wake_.notify_all();
    }
    bool isDone(const PictureJob& j) {
        std::lock_guard<std::mutex> l(m_);
        return j.done;
    }
    void wait(const PictureJob& j) {
        std::unique_lock<std::mutex> l(m_);
        finished_.wait(l, [&] { return j.done; });
    }
    void cancel(PictureJob& j) {
        std::lock_guard<std::mutex> l(m_);
        j.cancelled = true;
    }

private:
    void run() {
        for (;;) {
            std::shared_ptr<PictureJob> j;
            {
                std::unique_lock<std::mutex> l(m_);
                wake_.wait(l, [&] { return stop_ || !queue_.empty(); });
                if (stop_) return;
                j = std::move(queue_.front());
                queue_.pop_front();
                if (j->cancelled) continue;
            }
            decode(*j);
        }
    }
    void decode(PictureJob& j) {
        std::vector<uint8_t> rgba;
        std::string error;
        int w = 0, h = 0;
        bool ok = decodePicture(j.file, rgba, w, h, error);
        {
            std::lock_guard<std::mutex> l(m_);
            std::vector<uint8_t>().swap(j.file);
            j.rgba = std::move(rgba);
            j.error = std::move(error);
            j.ok = ok;
            j.done = true;
        }
        finished_.notify_all();
    }
    std::mutex m_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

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
    if (job_) TextureCache::get().finishDecodingUpTo(this);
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

TextureCache::~TextureCache() = default;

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

Texture2D* TextureCache::loadFileTexture(const std::string& path) {
    // Read and checked here, so a missing or unusable file is logged when it is asked for; only the
    // decoding of its data waits for the decoding thread.
    auto data = FileUtils::get().readAsset(path);
    if (!data) {
        log("texture: missing picture '%s'", path.c_str());
        return nullptr;
    }
    int w = 0, h = 0;
    std::string why;
    if (!inspectPicture(*data, w, h, why)) {
        log("texture: cannot decode picture '%s': %s", path.c_str(), why.c_str());
        return nullptr;
    }
    auto* tex = new Texture2D();
    tex->w_ = w;
    tex->h_ = h;
    tex->path_ = path;
    tex->fromFile_ = true;
    tex->job_ = std::make_shared<PictureJob>();
    tex->job_->file = std::move(*data);
    tex->queued_ = true;
    decoding_.push_back(tex);
    if (!decoder_) decoder_ = std::make_unique<PictureDecoder>();
    decoder_->add(tex->job_);
    tex->autorelease();
    return tex;
}

void TextureCache::finishDecoding() {
    finish(nullptr);
    for (Texture2D* t : toUpload_) t->queued_ = false;
    toUpload_.clear();
}

void TextureCache::finish(Texture2D* upTo) {
    if (upTo && upTo->page_) upTo = upTo->page_;  // a region waits for its page
    if (upTo && !upTo->job_) return;
    while (!decoding_.empty()) {
        Texture2D* t = decoding_.front();
        decoding_.pop_front();
        t->queued_ = false;
        decoder_->wait(*t->job_);
        std::shared_ptr<PictureJob> j = std::move(t->job_);
        if (j->ok) {
            t->pixels_ = std::move(j->rgba);
        } else {
            log("texture: cannot decode picture '%s': %s", t->path_.c_str(), j->error.c_str());
            // Of the size its header gave, which the scene has laid out by; drawn from these pixels
            // ever after (the file would fail again).
            t->pixels_ = checker(t->w_, t->h_);
            t->placeholder_ = true;
            t->fromFile_ = false;
            t->mesh_.reset();  // the checker has no margins
        }
        if (t == upTo) break;
    }
}

void TextureCache::takeDecoded(size_t uploadBytes) {
    // A picture that failed stays for finish(), to be logged in its turn; the others log nothing and
    // may go ahead of it.
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        Texture2D* t = *it;
        if (!decoder_->isDone(*t->job_) || !t->job_->ok) {
            ++it;
            continue;
        }
        t->pixels_ = std::move(t->job_->rgba);
        t->job_.reset();
        it = decoding_.erase(it);
        toUpload_.push_back(t);
    }
    if (!uploadBytes) return;
    size_t sent = 0;
    auto it = toUpload_.begin();
    for (; it != toUpload_.end(); ++it) {
        Texture2D* t = *it;
        size_t bytes = size_t(t->w_) * size_t(t->h_) * 4;
        if (!t->name_) {
            if (sent && sent + bytes > uploadBytes) break;
            t->upload();
            sent += bytes;
        }
        t->queued_ = false;
    }
    toUpload_.erase(toUpload_.begin(), it);
}

void TextureCache::forget(Texture2D* tex) {
    if (tex->job_ && decoder_) decoder_->cancel(*tex->job_);
    std::erase(decoding_, tex);
    std::erase(toUpload_, tex);
}

namespace {
constexpr const char* kMeshFile = "meshes.txt";
constexpr size_t kMaxMeshPoints = 64;

// "-" or u v pairs, each within the picture; at least three points.
bool parsePolygon(const std::string& field, std::vector<SpriteMesh::Point>& out, std::string& why) {
    out.clear();
    if (field == "-") return true;
    std::istringstream in(field);
    std::string a, b;
    while (in >> a) {
        if (!(in >> b)) {
            why = "an odd number of coordinates";
            return false;
        }
        char* end = nullptr;
        float u = std::strtof(a.c_str(), &end);
        bool ok = *end == 0;
        float v = std::strtof(b.c_str(), &end);
        ok = ok && *end == 0;
        if (!ok || !std::isfinite(u) || !std::isfinite(v) || u < 0 || u > 1 || v < 0 || v > 1) {
            why = "a coordinate that is not a number from 0 to 1";
            return false;
        }
        out.push_back({u, v});
    }
    if (out.size() < 3 || out.size() > kMaxMeshPoints) {
        why = "a polygon of " + std::to_string(out.size()) + " points (3 to " + std::to_string(kMaxMeshPoints) + ")";
        return false;
    }
    return true;
}
}  // namespace

bool parseMeshes(const std::string& text, std::map<std::string, std::shared_ptr<const SpriteMesh>>& out,
                 std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos || line.find('\t', t2 + 1) != std::string::npos || t1 == 0) {
            error = "line " + std::to_string(number) + ": not three tab-separated fields";
            return false;
        }
        auto mesh = std::make_shared<SpriteMesh>();
        std::string why;
        if (!parsePolygon(line.substr(t1 + 1, t2 - t1 - 1), mesh->outline, why) ||
            !parsePolygon(line.substr(t2 + 1), mesh->interior, why) ||
            (mesh->interior.size() % 4 != 0 && !(why = "an interior that is not made of quadrilaterals").empty())) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        out[line.substr(0, t1)] = std::move(mesh);
    }
    return true;
}

std::shared_ptr<const SpriteMesh> TextureCache::meshFor(const std::string& path) {
    const std::string& root = FileUtils::get().getAssetRoot();
    if (!meshesRead_ || root != meshRoot_) {
        // Once a folder: a missing or broken file is reported once, and its pictures draw as quads.
        meshesRead_ = true;
        meshRoot_ = root;
        meshes_.clear();
        if (!FileUtils::get().assetExists(kMeshFile)) {
            log("texture: no mesh file '%s'; pictures are drawn as whole quads", kMeshFile);
        } else if (auto data = FileUtils::get().readAsset(kMeshFile)) {
            std::string error;
            if (!parseMeshes(std::string(data->begin(), data->end()), meshes_, error)) {
                log("texture: broken mesh file '%s': %s; pictures are drawn as whole quads", kMeshFile, error.c_str());
                meshes_.clear();
            }
        }
    }
    auto it = meshes_.find(path);
    return it == meshes_.end() ? nullptr : it->second;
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
    if (!tex->placeholder_) tex->setMesh(meshFor(path));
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
    // A picture about to go is finished first, so one that turns out broken is still reported.
    for (auto& [path, t] : textures_)
        if (t->getReferenceCount() == 1 && t->job_) finish(t);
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
    // Those still shown somewhere are finished; the rest died and were cancelled.
    finishDecoding();
    decoder_.reset();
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
