#include "engine/Texture.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PictureDecoder.h"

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

Texture2D* Texture2D::createPlaceholder(int w, int h, const std::string& path) {
    auto px = placeholderPixels(w, h);
    Texture2D* t = createWithPixels(px.data(), w, h, path);
    t->placeholder_ = true;
    return t;
}

Texture2D* Texture2D::createDecoding(const std::string& path, int w, int h, std::shared_ptr<PictureJob> job) {
    auto* t = new Texture2D();
    t->w_ = w;
    t->h_ = h;
    t->path_ = path;
    t->fromFile_ = true;
    t->job_ = std::move(job);
    return t;
}

void Texture2D::takeDecoded() {
    std::shared_ptr<PictureJob> j = std::move(job_);
    if (j->ok) {
        pixels_ = std::move(j->rgba);
        return;
    }
    // Drawn from these pixels ever after: the file would fail again.
    pixels_ = placeholderPixels(w_, h_);
    placeholder_ = true;
    fromFile_ = false;
    mesh_.reset();  // the checker has no margins
}

Texture2D::~Texture2D() {
    if (name_ && !external_) glDeleteTextures(1, &name_);
}

namespace {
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

}  // namespace

void Texture2D::upload() {
    // Whoever draws a picture has its decoding finished first (the cache's drawing source).
    if (job_) {
        logAssert(false, "a picture was bound before its decoding was finished");
        return;
    }
    if (pixels_.empty() && fromFile_) {
        // Dropped after the first upload: the context was lost, so the file is read again.
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (loadPicture(path_, px, w, h) && w == w_ && h == h_) {
            pixels_ = std::move(px);
        } else {
            if (!px.empty()) log("texture: picture '%s' changed size since it was loaded", path_.c_str());
            pixels_ = placeholderPixels(w_, h_);
        }
    }
    if (pixels_.empty()) return;
    if (name_) {
        // Partly sent in slices: the rest now.
        uploadSome(pixels_.size());
        return;
    }
    allocate(pixels_.data());
    rowsUp_ = h_;
    // The GPU holds a picture's copy now; textures made in code keep theirs, having no file.
    if (fromFile_) std::vector<uint8_t>().swap(pixels_);
}

void Texture2D::allocate(const uint8_t* px) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

size_t Texture2D::uploadSome(size_t bytes) {
    if (external_ || job_ || onGpu() || pixels_.size() < size_t(w_) * size_t(h_) * 4) return 0;
    size_t row = size_t(w_) * 4;
    int rows = int(std::clamp(bytes / row, size_t(1), size_t(h_ - rowsUp_)));
    if (!name_) {
        allocate(nullptr);
        rowsUp_ = 0;
    } else {
        glBindTexture(GL_TEXTURE_2D, name_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowsUp_, w_, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels_.data() + size_t(rowsUp_) * row);
    rowsUp_ += rows;
    if (rowsUp_ >= h_ && fromFile_) std::vector<uint8_t>().swap(pixels_);
    return size_t(rows) * row;
}

unsigned Texture2D::bind() {
    if (!external_ && !onGpu()) upload();
    return name_;
}

void Texture2D::reload() {
    if (!external_) {
        name_ = 0;
        rowsUp_ = 0;
    }
}

}  // namespace eng
