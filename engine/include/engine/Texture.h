#pragma once
// A texture on the GPU, handed its pixels: a picture's (from the cache, once decoded), pixels made
// in code, or a render texture's target. It uploads what it is handed, whole or in row slices, and
// knows nothing of files or decoding. Atlas regions (Atlas.h) stand for pictures on a page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture2D : public Ref {
public:
    // A texture from RGBA pixels (rows top first), kept for a re-upload. `path` is only for reporting.
    static Texture2D* createWithPixels(const uint8_t* rgba, int w, int h, const std::string& path);
    // The visible stand-in for a picture that cannot be had, w x h, reporting `path`.
    static Texture2D* createPlaceholder(int w, int h, const std::string& path);
    // A picture of w x h pixels whose pixels come later (setPixels) and are dropped once uploaded:
    // whoever hands them can have them again. Not autoreleased.
    static Texture2D* createSized(int w, int h, const std::string& path);
    // A render texture's target of w x h pixels: no pixels of its own, its name given by its owner
    // (setTargetName). Not autoreleased.
    static Texture2D* createTarget(int w, int h);
    ~Texture2D() override;
    int getPixelsWide() const { return w_; }
    int getPixelsHigh() const { return h_; }
    Size getContentSize() const { return Size(float(w_), float(h_)); }
    const std::string& getPath() const { return path_; }
    // True when the picture could not be loaded and a placeholder stands in. A picture whose data
    // turns out broken only when decoded becomes one when it is handed the checker.
    bool isPlaceholder() const { return placeholder_; }
    // False while the picture's pixels are still to come: its size is known, its pixels are not.
    virtual bool isDecoded() const { return !awaiting_; }
    // Its pixels, handed whole (w x h RGBA, rows top first). `placeholder`: the checker standing in
    // for pixels that cannot be had, kept for good (the mesh goes: the checker has no margins).
    void setPixels(std::vector<uint8_t> rgba, bool placeholder);
    // True when it has no pixels to draw from: its GPU copy went with a lost context and it was
    // not made from pixels it keeps, so they must be handed again.
    bool needsPixels() const { return !external_ && !awaiting_ && !onGpu() && pixels_.empty(); }
    // Listed for the asset step: a picture it may put on a scene's atlas page (one from a file, its
    // copy on a page, its placeholder, or pixels made in code that the asset build puts on pages
    // too, which whoever makes them says). The draw recorder hears where each of these is drawn.
    bool isListed() const { return listed_; }
    void setListed(bool on) { listed_ = on; }
    // Pixels in memory, not all on the GPU yet.
    bool waitsForUpload() const { return !onGpu() && !pixels_.empty(); }
    // The graphics name; 0 until the texture is first drawn.
    unsigned getName() const { return name_; }
    // The graphics name, uploading the pixels first if they are not all on the GPU yet.
    virtual unsigned bind();
    // True once every row of the pixels is on the GPU.
    bool onGpu() const { return name_ && rowsUp_ >= h_; }
    // Sends more of the pixels to the GPU, whole rows, about `bytes` (at least one row); returns the
    // bytes sent (0 when there is nothing to send). A large picture goes up in slices over several
    // frames this way.
    size_t uploadSome(size_t bytes);
    // Forgets its GPU copy (the graphics context was lost): it uploads again on next use, from the
    // pixels it keeps or those handed to it again.
    void reload();
    // A render texture's: the name of the target it made in the current context (0: none).
    void setTargetName(unsigned name) { name_ = name; }
    // Bytes of pixels held in memory, and bytes uploaded to the GPU.
    size_t cpuBytes() const { return pixels_.capacity(); }
    virtual size_t gpuBytes() const { return name_ && !external_ ? size_t(w_) * size_t(h_) * 4 : 0; }
    // A picture served from an atlas page: the page it lies on (null for a texture of its own).
    virtual Texture2D* page() const { return nullptr; }
    // On a page with a white patch: true, and the texture coordinates of the patch's middle.
    bool whiteUV(float& u, float& v) const {
        if (whiteX_ < 0) return false;
        u = float(whiteX_) / float(w_);
        v = float(whiteY_) / float(h_);
        return true;
    }
    // A page's white patch, its middle in page pixels.
    void setWhitePatch(int x, int y) {
        whiteX_ = x;
        whiteY_ = y;
    }
    // Expires when the texture goes: lists that keep a texture without holding it (the cache's
    // pictures being decoded and uploaded) look at it before they touch the texture.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }
    // The picture's mesh, if the asset step made one; null otherwise.
    const SpriteMesh* mesh() const { return mesh_.get(); }
    void setMesh(std::shared_ptr<const SpriteMesh> m) { mesh_ = std::move(m); }

protected:
    Texture2D() = default;
    // A texture of w x h pixels reporting `path`, for the kinds above and regions.
    Texture2D(int w, int h, std::string path) : w_(w), h_(h), path_(std::move(path)) {}
    void upload();
    // Makes the graphics name and storage for w_ x h_ pixels, with `rows` of them filled from pixels_.
    void allocate(const uint8_t* rows);
    int whiteX_ = -1, whiteY_ = -1;  // a page's white patch: its middle, in page pixels
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
    unsigned name_ = 0;
    int rowsUp_ = 0;  // rows of the pixels on the GPU, from the top
    bool placeholder_ = false;
    bool external_ = false;  // owned by a render texture: no pixels of its own
    bool keeps_ = true;      // keeps its pixels once uploaded (made in code: nobody could hand them again)
    bool awaiting_ = false;  // its pixels are still to come
    bool listed_ = false;
    std::string path_;
    std::shared_ptr<const SpriteMesh> mesh_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<const char>(0);
};

}  // namespace eng
