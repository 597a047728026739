/*
 * Hands out a shared texture for a picture path, taken from the scene's atlas page when it has a
 * copy there and from the picture's own file otherwise. A file is read and checked at once, while
 * its decoding is left to the queue; drawSource finishes that work if the texture is drawn
 * earlier. The map holds one reference to each texture in it, which is how removeUnused recognises
 * those nobody else uses.
 */
#include "engine/TextureCache.h"

#include <cstdlib>

#include "DecodeQueue.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Picture.h"

namespace eng {

namespace {
Texture2D* makePlaceholder(const std::string& path) {
    constexpr int n = 64;
    return Texture2D::createPlaceholder(n, n, path);
}
}  // namespace

TextureCache::TextureCache() : queue_(std::make_unique<DecodeQueue>(atlas_)) {}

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
        // Only absent files are noted here, not broken ones; fileArrived acts on just these paths.
        missing_.insert(path);
        return nullptr;
    }
    int w = 0, h = 0;
    std::string why;
    if (!inspectPicture(*data, w, h, why)) {
        log("texture: cannot decode picture '%s': %s", path.c_str(), why.c_str());
        return nullptr;
    }
    // The limit is on decoded size, four bytes a pixel: 1024x1024 takes 4194304 however small the
    // file is. Widening before multiplying keeps large pictures from overflowing int.
    if (size_t(w) * size_t(h) * 4 > maxBytes) {
        log("texture: picture '%s' (%dx%d) is more than its scene's atlas pages may take (%zu bytes left)", path.c_str(), w,
            h, maxBytes);
        return nullptr;
    }
    Texture2D* tex = queue_->decodeLater(path, std::move(*data), w, h);
    queue_->add(tex);
    tex->autorelease();
    return tex;
}

void TextureCache::beginScene(const std::string& name) {
    if (name != queue_->aheadScene()) queue_->dropAhead();  // not the scene expected: its pages are not needed
    atlas_.beginScene(name, [this](const std::string& path, size_t maxBytes) -> Texture2D* {
        // A page decoded ahead is used if it fits the limit; otherwise the file is loaded the
        // ordinary way, which applies the limit and logs.
        Texture2D* t = queue_->takeAhead(path);
        if (t && size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4 <= maxBytes) return t;
        return loadFileTexture(path, maxBytes);
    });
    // Whatever is still waiting ahead once the scene has begun is let go.
    queue_->dropAhead();
}

Texture2D* TextureCache::addImage(const std::string& path) { return addImage(path, std::string()); }

Texture2D* TextureCache::pageCopy(const std::string& key) { return atlas_.regionFor(key, std::string()); }

Texture2D* TextureCache::addImage(const std::string& path, const std::string& scene) {
    // The copy on the scene's page if it has one, else the picture's own file.
    Texture2D* page = atlas_.pageFor(path, scene);
    auto it = textures_.find(path);
    // Both pages are null when the picture comes from its own file, so such a copy is reused too;
    // one from another page is not.
    if (it != textures_.end() && it->second->page() == page) return it->second;
    // A copy for a scene other than the atlas's present one is cached only if the path has no
    // texture yet.
    bool keep = scene.empty() || scene == atlas_.scene() || it == textures_.end();
    Texture2D* tex = nullptr;
    if (page) {
        tex = atlas_.regionFor(path, scene);
    } else {
        tex = loadFileTexture(path);
        if (!tex) tex = makePlaceholder(path);
    }
    // A placeholder does not show the picture, so the picture's mesh would not fit it.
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
    // A texture still waiting has its decoding completed here, because upload refuses one without
    // pixels.
    if (tex && !tex->isDecoded()) queue_->finish(tex);
    if (recorder_ && tex && tex->isListed())
        recorder_->pictureDrawn(drawingScene_, tex->getPath(), drawIndex_);
    // Counted on each call, recorded or not, so the index given to the recorder is the place in
    // the drawing order.
    ++drawIndex_;
    DrawSource s;
    if (tex && tex->page()) {
        s = static_cast<AtlasRegion*>(tex)->drawSource();  // only a region has a page
    } else if (tex) {
        s.texture = tex;
        s.mesh = tex->mesh();
        float u = 0, v = 0;
        // Plain white borrows a white texel of the scene's first page, so it can share a draw call
        // with pictures there. With au and av zero, each corner lands on that texel: u becomes 0 *
        // u + bu.
        if (Texture2D* first = scenePage();
            tex == white_ && first && first->isDecoded() && first->whiteUV(u, v)) {
            s.texture = first;
            s.au = s.av = 0;
            s.bu = u;
            s.bv = v;
        }
        s.white = tex == white_;
    }
    // What is drawn from has its pixels: those a lost context took are handed down again.
    if (s.texture && s.texture->needsPixels()) queue_->refill(s.texture);
    return s;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& key, Texture2D* tex) {
    // Retained before the old one is released: adding the same texture again under its key could
    // otherwise destroy it.
    tex->retain();
    if (auto it = textures_.find(key); it != textures_.end()) it->second->release();
    textures_[key] = tex;
}

// For a new OpenGL context: textures forget their names and upload again at the next bind, and
// drawSource has the queue refill those whose bytes were already freed.
void TextureCache::reloadAllTextures() {
    for (auto& [path, tex] : textures_) tex->reload();
    atlas_.reloadPages();
    for (Texture2D* t : queue_->ahead()) t->reload();
    if (white_) white_->reload();
}

void TextureCache::removeUnusedTextures() { removeUnused(false); }
void TextureCache::removeUnusedPictures() { removeUnused(true); }

void TextureCache::removeUnused(bool keepPlaceholders) {
    // A picture about to go is finished first, so one that turns out broken is still reported.
    for (auto& [path, t] : textures_)
        if (t->getReferenceCount() == 1 && !t->page() && !t->isDecoded()) queue_->finish(t);
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture2D* t = it->second;
        // A count of 1 is the cache's own reference, so no sprite or other holder is left.
        if (t->getReferenceCount() == 1 && !(keepPlaceholders && t->isPlaceholder())) {
            t->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Comes after the loop, since a region just released may have been the last user of its page.
    atlas_.removeUnusedPages();
}

size_t TextureCache::cpuBytes() const {
    size_t n = white_ ? white_->cpuBytes() : 0;
    for (auto& [path, tex] : textures_) n += tex->cpuBytes();
    n += atlas_.cpuBytes();
    for (Texture2D* t : queue_->ahead()) n += t->cpuBytes();
    return n;
}

size_t TextureCache::gpuBytes() const {
    size_t n = white_ ? white_->gpuBytes() : 0;
    for (auto& [path, tex] : textures_) n += tex->gpuBytes();
    n += atlas_.gpuBytes();
    for (Texture2D* t : queue_->ahead()) n += t->gpuBytes();
    return n;
}

void TextureCache::fileArrived(const std::string& path) {
    if (!missing_.erase(path)) return;  // never asked for, loaded, or broken: nothing stands in
    // Forgetting the placeholder makes the next addImage look for the picture afresh; sprites
    // already showing it keep it until they are given another texture.
    if (auto it = textures_.find(path); it != textures_.end() && it->second->isPlaceholder()) {
        it->second->release();
        textures_.erase(it);
    }
    atlas_.pageArrived(path);
}

void TextureCache::removeAllTextures() {
    missing_.clear();
    for (auto& [path, tex] : textures_) tex->release();
    textures_.clear();
    atlas_.clear();  // the asset folder may be another next time
    queue_->reset();
}

// Made at first use and held outside the map, so neither removeUnused nor removeAllTextures lets
// it go.
Texture2D* TextureCache::white() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        white_ = Texture2D::createWithPixels(px, 1, 1, "");
        white_->retain();
    }
    return white_;
}

void TextureCache::frameStep(bool behindFade, bool fading, bool drawn) { queue_->frameStep(behindFade, fading, drawn); }
void TextureCache::finishDecoding() { queue_->finishDecoding(); }
void TextureCache::takeDecoded(size_t uploadBytes) { queue_->takeDecoded(uploadBytes); }
size_t TextureCache::decodingCount() const { return queue_->decodingCount(); }
size_t TextureCache::uploadingCount() const { return queue_->uploadingCount(); }
double TextureCache::decodeWaitSeconds() const { return queue_->waitSeconds(); }
void TextureCache::pumpDecoding() { queue_->pump(); }
void TextureCache::setDecoderMaker(DecoderMaker make) { queue_->setDecoderMaker(std::move(make)); }
void TextureCache::setDecodeSecondsPerFrame(double s) { queue_->decodeSeconds = s; }
double TextureCache::decodeSecondsPerFrame() const { return queue_->decodeSeconds; }
void TextureCache::setUploadBytesPerFrame(size_t n) { queue_->uploadBytes = n; }
size_t TextureCache::uploadBytesPerFrame() const { return queue_->uploadBytes; }
void TextureCache::holdDecoding(bool on) { queue_->hold(on); }
void TextureCache::decodeAhead(const std::string& scene) { queue_->decodeAhead(scene); }
void TextureCache::decodeFirstScene(const std::string& scene) { queue_->decodeFirstScene(scene); }
void TextureCache::setDecodeAheadOn(bool on) { queue_->aheadOn = on; }
void TextureCache::advanceAhead(size_t uploadBytes) { queue_->advanceAhead(uploadBytes); }
size_t TextureCache::aheadCount() const { return queue_->ahead().size(); }

}  // namespace eng
