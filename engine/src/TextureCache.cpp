#include "engine/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/SmokePuff.h"

namespace eng {

namespace {
Texture2D* makePlaceholder(const std::string& path) {
    constexpr int n = 64;
    return Texture2D::createPlaceholder(n, n, path);
}
}  // namespace

TextureCache::TextureCache() = default;

TextureCache& TextureCache::get() {
    static TextureCache c;
    return c;
}

TextureCache::~TextureCache() = default;

Texture2D* TextureCache::loadFileTexture(const std::string& path, size_t maxBytes) {
    // Read and checked here, so a missing or unusable file is logged when it is asked for; only the
    // decoding of its data waits for the decoder.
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
    if (size_t(w) * size_t(h) * 4 > maxBytes) {
        log("texture: picture '%s' (%dx%d) is more than its scene's atlas pages may take (%zu bytes left)", path.c_str(), w,
            h, maxBytes);
        return nullptr;
    }
    Texture2D* tex = decodeLater(path, std::move(*data), w, h);
    decoding_.emplace_back(tex);
    tex->autorelease();
    return tex;
}

Texture2D* TextureCache::decodeLater(const std::string& path, std::vector<uint8_t> file, int w, int h) {
    auto job = std::make_shared<PictureJob>();
    job->file = std::move(file);
    decoder().add(job);
    return Texture2D::createDecoding(path, w, h, std::move(job));
}

void TextureCache::decodeAhead(const std::string& scene) {
    if (!aheadOn_ || scene == aheadScene_) return;
    dropAhead();
    aheadScene_ = scene;
    if (scene.empty()) return;
    // No more than the scene will use: its first pages, within its share of bytes (readAhead).
    const std::vector<std::string>& pages = atlas_.pagesOf(scene);
    for (size_t k = 0; k < pages.size() && k < size_t(atlas_.maxScenePages()); ++k)
        if (!atlas_.hasPage(pages[k])) aheadToRead_.push_back(pages[k]);  // else loaded, for a scene still here
    aheadBytes_ = 0;
}

void TextureCache::decodeFirstScene(const std::string& scene) {
    decodeAhead(scene);
    for (const std::string& page : aheadToRead_) readAhead(page);
    aheadToRead_.clear();
}

void TextureCache::readAhead(const std::string& path) {
    // Quietly: a page that cannot be used here is loaded, and reported, with its scene.
    std::error_code ec;
    auto full = FileUtils::get().fullPathForAsset(path);
    if (!full || !std::filesystem::is_regular_file(*full, ec) || std::filesystem::file_size(*full, ec) > kMaxAssetBytes ||
        ec)
        return;
    auto data = FileUtils::get().readAsset(path);
    int w = 0, h = 0;
    std::string why;
    if (!data || !inspectPicture(*data, w, h, why)) return;
    size_t bytes = size_t(w) * size_t(h) * 4;
    if (bytes > atlas_.maxSceneBytes() - aheadBytes_) return;
    aheadBytes_ += bytes;
    ahead_.push_back(decodeLater(path, std::move(*data), w, h));
}

void TextureCache::dropAhead() {
    for (Texture2D* t : ahead_) t->release();
    ahead_.clear();
    aheadToRead_.clear();
    aheadScene_.clear();
}

Texture2D* TextureCache::takeAhead(const std::string& path) {
    auto it = std::find_if(ahead_.begin(), ahead_.end(), [&](Texture2D* t) { return t->getPath() == path; });
    if (it == ahead_.end()) return nullptr;
    Texture2D* t = *it;
    ahead_.erase(it);
    if (const auto& job = t->decodeJob(); job && decoder_->isDone(*job) && !job->ok) {
        // Loaded anew as any picture, so that its failure is reported in its turn.
        t->release();
        return nullptr;
    }
    // From here on it is one of the scene's pictures, as if asked for now.
    if (t->decodeJob()) decoding_.emplace_back(t);
    else if (!t->onGpu()) toUpload_.emplace_back(t);
    t->autorelease();
    return t;
}

void TextureCache::advanceAhead(size_t uploadBytes) {
    // A page's file a frame, so that reading them costs no frame much.
    if (!aheadToRead_.empty()) {
        readAhead(aheadToRead_.front());
        aheadToRead_.erase(aheadToRead_.begin());
    }
    size_t sent = 0;
    for (Texture2D* t : ahead_) {
        if (const auto& job = t->decodeJob()) {
            if (!decoder_->isDone(*job) || !job->ok) continue;
            t->takeDecoded();
        }
        sent += uploadSome(t, uploadBytes - std::min(sent, uploadBytes));
    }
}

size_t TextureCache::uploadSome(Texture2D* t, size_t bytes) {
    size_t sent = 0;
    while (sent < bytes && !t->onGpu()) {
        size_t n = t->uploadSome(bytes - sent);
        if (!n) break;
        sent += n;
    }
    return sent;
}

void TextureCache::finishDecoding() {
    finish(nullptr);
    toUpload_.clear();
}

void TextureCache::finish(Texture2D* upTo) {
    if (upTo && upTo->page()) upTo = upTo->page();  // a region waits for its page
    if (upTo && !upTo->decodeJob()) return;
    sweep();
    while (!decoding_.empty()) {
        Queued q = std::move(decoding_.front());
        decoding_.pop_front();
        if (q.gone()) {
            decoder_->cancel(*q.job);
            continue;
        }
        Texture2D* t = q.tex;
        auto start = std::chrono::steady_clock::now();
        decoder_->wait(*q.job);
        waited_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!q.job->ok) log("texture: cannot decode picture '%s': %s", t->getPath().c_str(), q.job->error.c_str());
        t->takeDecoded();
        if (t == upTo) break;
    }
}

void TextureCache::takeDecoded(size_t uploadBytes) {
    sweep();
    // A picture that failed stays for finish(), to be logged in its turn; the others log nothing and
    // may go ahead of it.
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        Texture2D* t = it->tex;
        if (!decoder_->isDone(*it->job) || !it->job->ok) {
            ++it;
            continue;
        }
        t->takeDecoded();
        it = decoding_.erase(it);
        toUpload_.emplace_back(t);
    }
    if (!uploadBytes) return;
    // In the order decoded, each a slice at a time: a large page goes up over several frames.
    size_t sent = 0;
    auto it = toUpload_.begin();
    for (; it != toUpload_.end(); ++it) {
        Texture2D* t = it->tex;
        sent += uploadSome(t, uploadBytes - std::min(sent, uploadBytes));
        if (t->waitsForUpload()) break;
    }
    toUpload_.erase(toUpload_.begin(), it);
}

void TextureCache::sweep() {
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (!it->gone()) {
            ++it;
            continue;
        }
        if (decoder_) decoder_->cancel(*it->job);
        it = decoding_.erase(it);
    }
    std::erase_if(toUpload_, [](const Queued& q) { return q.gone(); });
}

size_t TextureCache::decodingCount() const {
    return size_t(std::count_if(decoding_.begin(), decoding_.end(), [](const Queued& q) { return !q.gone(); }));
}

size_t TextureCache::uploadingCount() const {
    return size_t(std::count_if(toUpload_.begin(), toUpload_.end(), [](const Queued& q) { return !q.gone(); }));
}

void TextureCache::beginScene(const std::string& name) {
    if (name != aheadScene_) dropAhead();  // not the scene expected: its pages are not needed
    atlas_.beginScene(name, [this](const std::string& path, size_t maxBytes) -> Texture2D* {
        Texture2D* t = takeAhead(path);
        if (t && size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4 <= maxBytes) return t;
        return loadFileTexture(path, maxBytes);
    });
    dropAhead();
}

Texture2D* TextureCache::addImage(const std::string& path) { return addImage(path, std::string()); }

Texture2D* TextureCache::pageCopy(const std::string& key) { return atlas_.regionFor(key, std::string()); }

Texture2D* TextureCache::addImage(const std::string& path, const std::string& scene) {
    // The copy on the scene's page if it has one, else the picture's own file.
    Texture2D* page = atlas_.pageFor(path, scene);
    auto it = textures_.find(path);
    if (it != textures_.end() && it->second->page() == page) return it->second;
    bool keep = scene.empty() || scene == atlas_.scene() || it == textures_.end();
    Texture2D* tex = nullptr;
    if (page) {
        tex = atlas_.regionFor(path, scene);
    } else {
        tex = loadFileTexture(path);
        if (!tex) tex = makePlaceholder(path);
    }
    if (!tex->isPlaceholder()) tex->setMesh(meshes_.meshFor(path));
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

DrawSource TextureCache::drawSource(Texture2D* tex) {
    if (tex && !tex->isDecoded()) finish(tex);
    if (recorder_ && tex &&
        (tex->fromFile() || tex->page() || tex->isPlaceholder() || tex->getPath() == kSmokePuffKey))
        recorder_->pictureDrawn(drawingScene_, tex->getPath(), drawIndex_);
    ++drawIndex_;
    if (tex && tex->page()) return static_cast<AtlasRegion*>(tex)->drawSource();  // only a region has a page
    DrawSource s;
    s.texture = tex;
    if (!tex) return s;
    s.mesh = tex->mesh();
    if (tex == white_) {
        s.white = true;
        Texture2D* first = scenePage();
        float u = 0, v = 0;
        if (first && first->isDecoded() && first->whiteUV(u, v)) {
            s.texture = first;
            s.au = s.av = 0;
            s.bu = u;
            s.bv = v;
        }
    }
    return s;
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
    atlas_.reloadPages();
    for (Texture2D* t : ahead_) t->reload();
    if (white_) white_->reload();
    RenderTexture::reloadAll();
}

void TextureCache::removeUnusedTextures() { removeUnused(false); }
void TextureCache::removeUnusedPictures() { removeUnused(true); }

void TextureCache::removeUnused(bool keepPlaceholders) {
    // A picture about to go is finished first, so one that turns out broken is still reported.
    for (auto& [path, t] : textures_)
        if (t->getReferenceCount() == 1 && t->decodeJob()) finish(t);
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture2D* t = it->second;
        if (t->getReferenceCount() == 1 && !(keepPlaceholders && t->isPlaceholder())) {
            t->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    atlas_.removeUnusedPages();
}

size_t TextureCache::cpuBytes() const {
    size_t n = white_ ? white_->cpuBytes() : 0;
    for (auto& [path, tex] : textures_) n += tex->cpuBytes();
    n += atlas_.cpuBytes();
    for (Texture2D* t : ahead_) n += t->cpuBytes();
    return n;
}

size_t TextureCache::gpuBytes() const {
    size_t n = white_ ? white_->gpuBytes() : 0;
    for (auto& [path, tex] : textures_) n += tex->gpuBytes();
    n += atlas_.gpuBytes();
    for (Texture2D* t : ahead_) n += t->gpuBytes();
    return n;
}

void TextureCache::removeAllTextures() {
    for (auto& [path, tex] : textures_) tex->release();
    textures_.clear();
    dropAhead();
    atlas_.clear();  // the asset folder may be another next time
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

PictureDecoder& TextureCache::decoder() {
    if (!decoder_) {
        decoder_ = makeDecoder_ ? makeDecoder_() : makeThreadedDecoder();
        decoder_->holdBack(held_);
    }
    return *decoder_;
}

void TextureCache::frameStep(bool behindFade, bool fading, bool drawn) {
    pumpDecoding();
    // Only to a frame drawn: the others would upload what may never be shown.
    size_t upload = drawn ? uploadBytes_ : 0;
    if (behindFade) {
        // The new scene's pictures decode behind the fade's darkening half and go to the GPU a
        // share a frame.
        takeDecoded(upload);
        return;
    }
    // A scene shown from this frame on is shown whole: at the fade's turn, or at once.
    finishDecoding();
    // The next scene's pages are decoded ahead once the fade is over: during it the new scene's own
    // pictures have the processors.
    if (!fading) advanceAhead(upload);
}

void TextureCache::pumpDecoding() {
    sweep();  // a picture whose texture is gone is not worth decoding
    if (decoder_ && (!decoding_.empty() || !ahead_.empty())) decoder_->pump(decodeSeconds_);
}

void TextureCache::setDecoderMaker(DecoderMaker make) {
    finishDecoding();
    decoder_.reset();
    makeDecoder_ = std::move(make);
}

void TextureCache::holdDecoding(bool on) {
    held_ = on;
    if (decoder_) decoder_->holdBack(on);
}

}  // namespace eng
