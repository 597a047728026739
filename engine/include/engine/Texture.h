#pragma once
// Textures and the cache that loads each picture once.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Types.h"

namespace eng {

// Pictures wider or higher than this are refused before they are decoded.
constexpr int kMaxPictureSide = 4096;

// Decodes a PNG picture to RGBA rows, top first. False with the reason in `error` for anything else:
// an empty file, another kind of picture, a picture larger than kMaxPictureSide, broken data.
bool decodePicture(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba, int& w, int& h, std::string& error);
// The checks of decodePicture that need no decoding (the kind, every chunk within the file, the
// header, the size), and the size: what a picture's file tells before its data is decoded.
bool inspectPicture(const std::vector<uint8_t>& bytes, int& w, int& h, std::string& error);

struct PictureJob;
class PictureDecoder;

// A picture's drawing mesh, made at asset time (meshes.txt in the asset folder): polygons in the
// picture's own unit coordinates (u to the right, v down), convex, in order around them.
struct SpriteMesh {
    using Point = SpriteMeshPoint;
    // Encloses every texel that is not all zero, grown past what linear filtering reaches: outside
    // it the picture adds nothing to the frame (under a blend that keeps the frame where the
    // picture is zero). Empty: draw the whole quad.
    std::vector<Point> outline;
    // Convex quadrilaterals, four points each, inside which every texel filtering can reach has
    // alpha 255. Empty: none.
    std::vector<Point> interior;
};

// Reads the mesh file's text: each line `picture<TAB>outline<TAB>interior`, polygons as `u v` pairs
// or `-`. False with the line and reason in `error` on the first bad line.
bool parseMeshes(const std::string& text, std::map<std::string, std::shared_ptr<const SpriteMesh>>& out,
                 std::string& error);

class Texture2D : public Ref {
public:
    // A texture from RGBA pixels (rows top first). `path` is only for reporting.
    static Texture2D* createWithPixels(const uint8_t* rgba, int w, int h, const std::string& path);
    ~Texture2D() override;
    int getPixelsWide() const { return w_; }
    int getPixelsHigh() const { return h_; }
    Size getContentSize() const { return Size(float(w_), float(h_)); }
    const std::string& getPath() const { return path_; }
    // True when the picture could not be loaded and a placeholder stands in. A picture whose data
    // turns out broken only when decoded becomes one when its decoding is finished (below).
    bool isPlaceholder() const { return placeholder_; }
    // False while the picture's pixels are still being decoded on the decoding thread: its size is
    // known, its pixels are not (TextureCache::finishDecoding).
    bool isDecoded() const { return !job_ && (!page_ || !page_->job_); }
    // The graphics name; 0 until the texture is first drawn.
    unsigned getName() const { return name_; }
    // The graphics name, uploading the pixels first if they are not on the GPU yet.
    unsigned bind();
    // Uploads again on next use (after the graphics context was lost); a picture's file is decoded
    // again for it.
    void reload();
    // Bytes of decoded pixels held in memory, and bytes uploaded to the GPU.
    size_t cpuBytes() const { return pixels_.capacity(); }
    size_t gpuBytes() const { return name_ && !external_ && !page_ ? size_t(w_) * size_t(h_) * 4 : 0; }
    // A picture served from an atlas page: the page it lies on (null for a texture of its own).
    Texture2D* page() const { return page_; }
    // Moves texture coordinates over the picture (0..1, v down) onto its page.
    void pageUV(float& u, float& v) const {
        u = (float(rx_) + u * float(w_)) / float(page_->w_);
        v = (float(ry_) + v * float(h_)) / float(page_->h_);
    }
    // On a page with a white patch: true, and the texture coordinates of the patch's middle.
    bool whiteUV(float& u, float& v) const {
        if (whiteX_ < 0) return false;
        u = float(whiteX_) / float(w_);
        v = float(whiteY_) / float(h_);
        return true;
    }
    // The picture's mesh, if the asset step made one; null otherwise.
    const SpriteMesh* mesh() const { return mesh_.get(); }
    void setMesh(std::shared_ptr<const SpriteMesh> m) { mesh_ = std::move(m); }

private:
    friend class TextureCache;
    friend class RenderTexture;
    Texture2D() = default;
    void upload();
    Texture2D* page_ = nullptr;  // retained; a region of it, not a texture of its own
    int rx_ = 0, ry_ = 0;        // the region's top-left corner on its page
    int whiteX_ = -1, whiteY_ = -1;  // a page's white patch: its middle, in page pixels
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
    unsigned name_ = 0;
    bool placeholder_ = false;
    bool external_ = false;  // owned by a render texture: no pixels of its own
    bool fromFile_ = false;  // a picture: its pixels are dropped once uploaded, its file read again
    bool queued_ = false;    // in the cache's lists of pictures being decoded or to upload
    std::shared_ptr<PictureJob> job_;  // while its pixels are being decoded
    std::string path_;
    std::shared_ptr<const SpriteMesh> mesh_;
};

class TextureCache {
public:
    static TextureCache& get();
    ~TextureCache();
    TextureCache();
    // The texture of a picture, loaded on first use; a missing or undecodable picture is logged with
    // its path and a visible placeholder texture stands in for it.
    Texture2D* addImage(const std::string& path);
    // The same for a picture of `scene`: the copy on that scene's page first (a scene changing its
    // pictures while it leaves under the fade keeps to its own page).
    Texture2D* addImage(const std::string& path, const std::string& scene);
    // A texture made in code whose pixels the asset build also put on the scene's page, under
    // `key`: that copy (autoreleased, not cached), or null.
    Texture2D* pageCopy(const std::string& key);
    Texture2D* getTextureForKey(const std::string& path) const;
    // Keeps a texture made in code under `key`, so it reloads with the others.
    void addTexture(const std::string& key, Texture2D* tex);
    // Re-uploads every cached texture (surface re-creation).
    void reloadAllTextures();
    // Releases textures nobody but the cache holds.
    void removeUnusedTextures();
    // The same, keeping placeholders: a missing picture is reported once, not once a scene.
    void removeUnusedPictures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }
    // Bytes the cached textures hold: decoded pixels in memory, and on the GPU.
    size_t cpuBytes() const;
    size_t gpuBytes() const;
    // A 1x1 white texture for pictureless drawing.
    Texture2D* white();

    // A picture's pixels are decoded on a thread of their own; its size is known at once. These take
    // the decoded pixels on the calling (game) thread, in the order the pictures were asked for, so
    // a picture found broken only now is logged at the same point of the game whatever the decoding
    // thread's speed. finishDecoding waits for every picture asked for so far (before a frame that
    // shows a new scene); finishDecodingUpTo for `tex` and those asked for before it (before `tex`
    // is drawn).
    void finishDecoding();
    void finishDecodingUpTo(Texture2D* tex) { finish(tex); }
    // Takes what is decoded by now without waiting (the broken ones are left for finishDecoding)
    // and, when `uploadBytes` is not 0, uploads such pictures until that many bytes went to the GPU
    // (at least one): a frame's share while a fade hides the new scene.
    void takeDecoded(size_t uploadBytes);
    // Pictures still being decoded.
    size_t decodingCount() const { return decoding_.size(); }

    // Atlas pages: "atlas/manifest.tsv" in the asset folder lists, for each scene, the pictures it
    // draws and where they lie on its pages (scene, picture, page, x, y, width, height; page pixels,
    // y down; the picture "<white>" is the page's white patch). A scene's pages are loaded when the
    // scene is made, and its pictures come from them; a picture on no page of the scene, or on a
    // page that cannot be used, is loaded on its own.
    static constexpr const char* kAtlasManifest = "atlas/manifest.tsv";
    void beginScene(const std::string& name);
    // The first page of the scene being made or running (null without pages): pictureless
    // drawing uses its white patch.
    Texture2D* scenePage() const { return scenePages_.empty() ? nullptr : scenePages_.front(); }
    size_t pageCount() const { return pages_.size(); }

    // Which scene is being drawn, for the list of pictures each scene draws: with the variable
    // VELLOMAR_PICTURES_DRAWN set to a file, each (scene, picture) pair drawn is appended to it with
    // the quads drawn before it in its frame, again whenever it comes earlier than before.
    void setDrawingScene(const std::string& name) {
        drawingScene_ = name;
        drawIndex_ = 0;
    }
    const std::string& drawingScene() const { return drawingScene_; }
    void noteDrawn(const Texture2D* tex) {
        if (recording_ != 0) recordDrawn(tex);
        ++drawIndex_;
    }
    // A frame drawn with this many draw calls: the most of each scene are appended too.
    void noteFrame(long drawCalls);

private:
    friend class Texture2D;
    struct Region {
        std::string page;
        int x = 0, y = 0, w = 0, h = 0;
    };
    void readManifest();
    Texture2D* pageCopy(const std::string& path, Texture2D* page, const Region& r);
    Texture2D* regionFor(const std::string& path, const std::string& first, const Region** region);
    void recordDrawn(const Texture2D* tex);
    // A texture from a PNG file in the asset folder (a picture, or anything else drawn from a
    // file), autoreleased; null, logged with the path, when the file cannot be used.
    Texture2D* loadFileTexture(const std::string& path);
    void removeUnused(bool keepPlaceholders);
    void finish(Texture2D* upTo);
    // A texture going away leaves the lists below.
    void forget(Texture2D* tex);
    // The mesh of a picture by its path, from the asset folder's mesh file (read once a folder).
    std::shared_ptr<const SpriteMesh> meshFor(const std::string& path);
    std::map<std::string, Texture2D*> textures_;
    std::map<std::string, std::shared_ptr<const SpriteMesh>> meshes_;
    std::string meshRoot_;
    bool meshesRead_ = false;
    Texture2D* white_ = nullptr;
    std::deque<Texture2D*> decoding_;  // in the order asked for; not held: a dying texture leaves it
    std::vector<Texture2D*> toUpload_;  // decoded during a fade, not uploaded yet
    std::unique_ptr<PictureDecoder> decoder_;  // started on first use, stopped when the cache is emptied
    bool manifestRead_ = false;
    // scene -> picture -> its region; scene -> its pages, in the manifest's order
    std::map<std::string, std::map<std::string, Region>> regions_;
    std::map<std::string, std::vector<std::string>> pagesOf_;
    std::map<std::string, std::pair<int, int>> whiteOf_;  // page -> its white patch's middle
    std::map<std::string, Texture2D*> pages_;  // retained; null for a page that cannot be used
    std::vector<Texture2D*> scenePages_;       // retained: the current scene's pages stay while it lives
    std::string scene_;
    std::string drawingScene_;
    int recording_ = -1;  // -1 not yet looked up, 0 off, 1 on
    std::map<std::string, long> recorded_;  // scene and picture -> the earliest it came in a frame
    long drawIndex_ = 0;
    std::string recordFile_;
    std::map<std::string, long> mostCalls_;
};

}  // namespace eng
