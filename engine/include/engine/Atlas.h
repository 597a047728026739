#pragma once
// Atlas pages: "atlas/manifest.tsv" in the asset folder lists, for each scene, the pictures it draws
// and where they lie on its pages (scene, picture, page, x, y, width, height; page pixels, y down;
// the picture "<white>" is the page's white patch). A scene's pages are loaded when the scene is
// made, and its pictures are served as regions of them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/DrawSource.h"
#include "engine/Texture.h"

namespace eng {

// A picture served from an atlas page: a rectangle of the page, with the picture's own path, size
// and mesh. It holds no pixels and no graphics name of its own.
class AtlasRegion : public Texture2D {
public:
    // Autoreleased; retains the page.
    static AtlasRegion* create(const std::string& path, Texture2D* page, int x, int y, int w, int h);
    ~AtlasRegion() override;
    Texture2D* page() const override { return page_; }
    bool isDecoded() const override { return page_->isDecoded(); }
    unsigned bind() override { return page_->bind(); }
    size_t gpuBytes() const override { return 0; }
    // Moves texture coordinates over the picture (0..1, v down) onto its page.
    void pageUV(float& u, float& v) const {
        u = (float(x_) + u * float(w_)) / float(page_->getPixelsWide());
        v = (float(y_) + v * float(h_)) / float(page_->getPixelsHigh());
    }
    // Drawn from its page, so that it batches with the page's other pictures; with its own mesh.
    DrawSource drawSource() const;

private:
    AtlasRegion() = default;
    Texture2D* page_ = nullptr;  // retained
    int x_ = 0, y_ = 0;          // the region's top-left corner on its page
};

class Atlas {
public:
    static constexpr const char* kManifest = "atlas/manifest.tsv";
    // What one scene's pages may be: the asset build makes one to a few pages of at most 8 MB each.
    // Pages beyond them are not loaded, and their pictures load on their own.
    static constexpr int kMaxScenePages = 8;
    static constexpr size_t kMaxSceneBytes = size_t(64) << 20;  // decoded pixels
    // Makes a page texture from its file (autoreleased), or null when it cannot be used or its
    // pixels would take more than `maxBytes` (logged with the reason).
    using PageLoader = std::function<Texture2D*(const std::string& path, size_t maxBytes)>;
    void setSceneLimits(int pages, size_t bytes) {
        maxPages_ = pages;
        maxBytes_ = bytes;
    }
    int maxScenePages() const { return maxPages_; }
    size_t maxSceneBytes() const { return maxBytes_; }

    // The scene `name` is being made: its pages are loaded (those already loaded are shared) and
    // held while it is the current scene.
    void beginScene(const std::string& name, const PageLoader& load);
    // The current scene's copy of `path` on a page, else a copy on a page still loaded for another
    // scene (a scene leaving under the fade keeps to its own), else null. `first`: the scene whose
    // page is tried first ("" for the current one). A new region each call, autoreleased.
    AtlasRegion* regionFor(const std::string& path, const std::string& first);
    // The page `region` of `path` would lie on, without making one (null: none).
    Texture2D* pageFor(const std::string& path, const std::string& first);
    // The first page of the scene being made or running (null without pages): pictureless
    // drawing uses its white patch.
    Texture2D* scenePage() const { return scenePages_.empty() ? nullptr : scenePages_.front(); }
    const std::string& scene() const { return scene_; }
    size_t pageCount() const { return pages_.size(); }
    // The pages of `scene`, in the manifest's order.
    const std::vector<std::string>& pagesOf(const std::string& scene);
    // True when the page at `path` is loaded (for a scene still here).
    bool hasPage(const std::string& path) const { return pages_.count(path) != 0; }
    // The file of a page that could not be had before now exists: the next scene that has the page
    // loads it, instead of its pictures loading on their own.
    void pageArrived(const std::string& path);
    // Pages nobody but the atlas holds go.
    void removeUnusedPages();
    void reloadPages();
    size_t cpuBytes() const;
    size_t gpuBytes() const;
    // Forgets every page and the manifest (the asset folder may be another next time).
    void clear();

private:
    struct Region {
        std::string page;
        int x = 0, y = 0, w = 0, h = 0;
    };
    void readManifest();
    const Region* find(const std::string& path, const std::string& first, Texture2D** page);
    int maxPages_ = kMaxScenePages;
    size_t maxBytes_ = kMaxSceneBytes;
    bool manifestRead_ = false;
    // scene -> picture -> its region; scene -> its pages, in the manifest's order
    std::map<std::string, std::map<std::string, Region>> regions_;
    std::map<std::string, std::vector<std::string>> pagesOf_;
    std::map<std::string, std::pair<int, int>> whiteOf_;  // page -> its white patch's middle
    std::map<std::string, Texture2D*> pages_;  // retained; null for a page that cannot be used
    std::vector<Texture2D*> scenePages_;       // retained: the current scene's pages stay while it lives
    std::string scene_;
};

}  // namespace eng
