#pragma once
// A texture on the GPU: a picture from a file (decoded behind the scenes, its pixels dropped once
// uploaded), pixels made in code, or a render texture's target. Atlas regions (Atlas.h) stand for
// pictures on a page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Picture.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

struct PictureJob;

class Texture2D : public Ref {
public:
    // A texture from RGBA pixels (rows top first). `path` is only for reporting.
    static Texture2D* createWithPixels(const uint8_t* rgba, int w, int h, const std::string& path);
    // The visible stand-in for a picture that cannot be had, w x h, reporting `path`.
    static Texture2D* createPlaceholder(int w, int h, const std::string& path);
    // A picture of w x h pixels (its file's header says so) whose data `job` decodes; its pixels
    // come down with takeDecoded. Not autoreleased.
    static Texture2D* createDecoding(const std::string& path, int w, int h, std::shared_ptr<PictureJob> job);
    ~Texture2D() override;
    int getPixelsWide() const { return w_; }
    int getPixelsHigh() const { return h_; }
    Size getContentSize() const { return Size(float(w_), float(h_)); }
    const std::string& getPath() const { return path_; }
    // True when the picture could not be loaded and a placeholder stands in. A picture whose data
    // turns out broken only when decoded becomes one when its decoding is finished
    // (TextureCache::finishDecoding).
    bool isPlaceholder() const { return placeholder_; }
    // False while the picture's pixels are still being decoded: its size is known, its pixels are not.
    virtual bool isDecoded() const { return !job_; }
    // Its decoding while that runs; null once its pixels came, and for a texture not from a file.
    const std::shared_ptr<PictureJob>& decodeJob() const { return job_; }
    // Once its decoding is done: its pixels taken from it, or, when the data was broken, a
    // placeholder of the same size (the size the scene laid out by) for good.
    void takeDecoded();
    // A picture read from its file (again, after the context is lost), not pixels made in code.
    bool fromFile() const { return fromFile_; }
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
    // Uploads again on next use (after the graphics context was lost); a picture's file is decoded
    // again for it.
    void reload();
    // Bytes of decoded pixels held in memory, and bytes uploaded to the GPU.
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
    // Expires when the texture goes: lists that keep a texture without holding it (the cache's
    // pictures being decoded and uploaded) look at it before they touch the texture.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }
    // The picture's mesh, if the asset step made one; null otherwise.
    const SpriteMesh* mesh() const { return mesh_.get(); }
    void setMesh(std::shared_ptr<const SpriteMesh> m) { mesh_ = std::move(m); }

protected:
    friend class Atlas;
    friend class RenderTexture;
    Texture2D() = default;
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
    bool fromFile_ = false;  // a picture: its pixels are dropped once uploaded, its file read again
    std::shared_ptr<PictureJob> job_;  // while its pixels are being decoded
    std::string path_;
    std::shared_ptr<const SpriteMesh> mesh_;
    std::shared_ptr<const void> lifetime_ = std::make_shared<const char>(0);
};

}  // namespace eng
