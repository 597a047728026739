/*
 * Maps picture paths to rectangles on shared page textures, scene by scene, from a tab-separated
 * manifest read on first use. beginScene loads a scene's pages within limits on their number and
 * bytes; lookups then go through find, which answers only with a region whose page is loaded, and
 * with null otherwise. pages_ holds one reference to a loaded page, scenePages_ another while its
 * scene is current, and each region one more, so removeUnusedPages can tell by the count which
 * pages are idle. A null in pages_ marks a page that could not be used.
 */
#include "engine/Atlas.h"

#include <algorithm>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Picture.h"

namespace eng {

// The region is autoreleased, so a caller that keeps it must retain it. page must not be null: the
// reference taken here is given back in the destructor, which keeps the page loaded while the
// region lives.
AtlasRegion* AtlasRegion::create(const std::string& path, Texture2D* page, int x, int y, int w, int h) {
    auto* r = new AtlasRegion();
    r->w_ = w;
    r->h_ = h;
    r->path_ = path;
    r->x_ = x;
    r->y_ = y;
    r->page_ = page;
    r->listed_ = true;
    page->retain();
    r->autorelease();
    return r;
}

AtlasRegion::~AtlasRegion() { page_->release(); }

// Turns the region's place on its page into a scale and an offset, from two opposite corners put
// through pageUV. If the corners come out at 0.25 and 0.75 across, bu is 0.25 and au is 0.5.
DrawSource AtlasRegion::drawSource() const {
    DrawSource s;
    s.texture = page_;
    s.mesh = mesh();
    pageUV(s.bu, s.bv);
    float u1 = 1, v1 = 1;
    pageUV(u1, v1);
    s.au = u1 - s.bu;
    s.av = v1 - s.bv;
    return s;
}

namespace {

// Pages are known by their file: "./atlas//p.png" is "atlas/p.png". Empty when nothing is left.
std::string normalPagePath(const std::string& path) {
    std::string out;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        if (!part.empty() && part != ".") out += (out.empty() ? "" : "/") + part;
        at = end + 1;
    }
    return out;
}

// "Cannot be used" lines a scene logs at most, as for broken manifest lines.
constexpr int kPageLogsPerScene = 3;

}  // namespace

void Atlas::readManifest() {
    // Set before anything can fail, so a missing or unreadable manifest is tried once and not
    // again until clear().
    manifestRead_ = true;
    if (!FileUtils::get().assetPathTaken(kManifest)) return;  // no pages: every picture on its own
    auto data = FileUtils::get().readAsset(kManifest);
    if (!data || data->empty()) {
        log("texture: cannot read the atlas manifest '%s'%s; pictures load on their own", kManifest,
            data ? ": it is empty" : "");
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
            // Digits only, so signs, spaces and a carriage return at the line's end are refused.
            // At most five digits keep atoi in range, and x + w stays at 199998 or less.
            ok = !n.empty() && n.size() <= 5 && n.find_first_not_of("0123456789") == std::string::npos;
            if (ok) *nums[i] = std::atoi(n.c_str());
        }
        if (ok) ok = r.w > 0 && r.h > 0 && r.x + r.w <= kMaxPictureSide && r.y + r.h <= kMaxPictureSide;
        if (ok) {
            r.page = normalPagePath(f[2]);
            ok = !r.page.empty();
        }
        if (!ok) {
            if (bad++ < 5) log("texture: atlas manifest '%s' line %zu is broken; skipped", kManifest, lineNo);
            continue;
        }
        // Pages keep the order of their first mention. beginScene takes them from the front, so
        // this order decides which are used when there are too many.
        auto& pages = pagesOf_[f[0]];
        if (std::find(pages.begin(), pages.end(), r.page) == pages.end()) pages.push_back(r.page);
        // The middle pixel of the white area: x 10 and w 4 give 12. It is kept by page, not by
        // scene, so the last such line for a page counts.
        if (f[1] == "<white>") whiteOf_[r.page] = {r.x + r.w / 2, r.y + r.h / 2};
        else regions_[f[0]][f[1]] = r;
    }
}

void Atlas::beginScene(const std::string& name, const PageLoader& load) {
    if (!manifestRead_) readManifest();
    // The previous scene's references are given up only at the end, so a page both scenes use does
    // not fall back to the map's reference in between.
    std::vector<Texture2D*> old = std::move(scenePages_);
    scenePages_.clear();
    scene_ = name;
    auto pages = pagesOf_.find(name);
    if (pages != pagesOf_.end()) {
        if (pages->second.size() > size_t(maxPages_))
            log("texture: scene '%s' asks for %zu atlas pages, at most %d are used; the pictures of the others load "
                "on their own", name.c_str(), pages->second.size(), maxPages_);
        auto pixelBytes = [](const Texture2D* t) { return size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4; };
        size_t bytes = 0;
        int unusable = 0;
        for (size_t k = 0; k < pages->second.size() && k < size_t(maxPages_); ++k) {
            const std::string& path = pages->second[k];
            auto it = pages_.find(path);
            if (it == pages_.end()) {
                // Made like any picture from a file; only its size is needed until it is drawn.
                Texture2D* page = load(path, maxBytes_ - bytes);
                if (page) {
                    page->retain();
                    if (auto w = whiteOf_.find(path); w != whiteOf_.end() && w->second.first < page->getPixelsWide() &&
                                                      w->second.second < page->getPixelsHigh())
                        page->setWhitePatch(w->second.first, w->second.second);
                } else if (unusable++ < kPageLogsPerScene) {
                    log("texture: atlas page '%s' cannot be used; its pictures load on their own", path.c_str());
                }
                // One refused for want of this scene's room alone may serve another scene.
                if (!page && bytes > 0) continue;
                // A null gets here only when no bytes were taken yet, so the load had the whole
                // share to itself. It stops later scenes from trying the file again until
                // pageArrived or clear removes the entry.
                it = pages_.emplace(path, page).first;
            }
            if (!it->second) continue;
            // bytes grows only past this test, so the subtraction cannot wrap. A page too large
            // does not end the loop: with 64 MB allowed and 48 taken, one of 32 is skipped and a
            // later one of 16 still fits.
            if (pixelBytes(it->second) > maxBytes_ - bytes) {
                if (unusable++ < kPageLogsPerScene)
                    log("texture: atlas page '%s' is more than its scene's atlas pages may take; its pictures load "
                        "on their own", path.c_str());
                continue;
            }
            bytes += pixelBytes(it->second);
            it->second->retain();
            scenePages_.push_back(it->second);
        }
    }
    for (Texture2D* t : old) t->release();
}

const Atlas::Region* Atlas::find(const std::string& path, const std::string& first, Texture2D** page) {
    // The given scene's page first; then a page still loaded for another scene (the scene leaving
    // under the fade loads its next frames from its own page).
    auto usable = [&](const std::string& scene) -> const Region* {
        auto s = regions_.find(scene);
        if (s == regions_.end()) return nullptr;
        auto r = s->second.find(path);
        if (r == s->second.end()) return nullptr;
        auto p = pages_.find(r->second.page);
        if (p == pages_.end() || !p->second) return nullptr;
        // A region outside its page would show another picture's pixels: that picture loads alone.
        if (r->second.x + r->second.w > p->second->getPixelsWide() ||
            r->second.y + r->second.h > p->second->getPixelsHigh()) {
            log("texture: '%s' lies outside its atlas page '%s'; it loads on its own", path.c_str(),
                r->second.page.c_str());
            // Removed, so this entry is reported once. Only the scene's inner map changes, which
            // keeps the loop over regions_ below valid.
            s->second.erase(r);
            return nullptr;
        }
        *page = p->second;
        return &r->second;
    };
    const std::string& scene = first.empty() ? scene_ : first;
    if (const Region* r = usable(scene)) return r;
    for (auto& [other, regions] : regions_)
        if (other != scene)
            if (const Region* r = usable(other)) return r;
    return nullptr;
}

Texture2D* Atlas::pageFor(const std::string& path, const std::string& first) {
    Texture2D* page = nullptr;
    return find(path, first, &page) ? page : nullptr;
}

AtlasRegion* Atlas::regionFor(const std::string& path, const std::string& first) {
    Texture2D* page = nullptr;
    const Region* r = find(path, first, &page);
    return r ? AtlasRegion::create(path, page, r->x, r->y, r->w, r->h) : nullptr;
}

const std::vector<std::string>& Atlas::pagesOf(const std::string& scene) {
    if (!manifestRead_) readManifest();
    static const std::vector<std::string> kNone;
    auto it = pagesOf_.find(scene);
    return it == pagesOf_.end() ? kNone : it->second;
}

// Forgets a null entry only, so the next beginScene that lists the page tries it again. The path
// is normalised to match the manifest's keys.
void Atlas::pageArrived(const std::string& path) {
    if (auto it = pages_.find(normalPagePath(path)); it != pages_.end() && !it->second) pages_.erase(it);
}

void Atlas::removeUnusedPages() {
    // A page goes with the last picture on it, unless the current scene holds it.
    for (auto it = pages_.begin(); it != pages_.end();) {
        // A count of one is the map's own reference. Null entries stay, so a failed page is still
        // remembered.
        if (it->second && it->second->getReferenceCount() == 1) {
            it->second->release();
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
}

void Atlas::reloadPages() {
    for (auto& [path, page] : pages_)
        if (page) page->reload();
}

size_t Atlas::cpuBytes() const {
    size_t n = 0;
    for (auto& [path, page] : pages_) n += page ? page->cpuBytes() : 0;
    return n;
}

size_t Atlas::gpuBytes() const {
    size_t n = 0;
    for (auto& [path, page] : pages_) n += page ? page->gpuBytes() : 0;
    return n;
}

// Regions still alive keep their page through their own reference. With manifestRead_ false, the
// next beginScene or pagesOf reads the manifest again.
void Atlas::clear() {
    for (Texture2D* t : scenePages_) t->release();
    scenePages_.clear();
    for (auto& [path, page] : pages_)
        if (page) page->release();
    pages_.clear();
    regions_.clear();
    pagesOf_.clear();
    whiteOf_.clear();
    scene_.clear();
    manifestRead_ = false;
}

}  // namespace eng
