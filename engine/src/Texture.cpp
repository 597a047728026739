/*
 * Keeps a picture's RGBA bytes until OpenGL has them, sending them whole on the first bind or
 * earlier in slices of rows. A texture made by size alone waits for setPixels before it can be
 * uploaded, and rowsUp_ records how far the sending has come. Once all rows are up, the bytes are
 * freed unless keeps_ is set.
 */
#include "engine/Texture.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Picture.h"

namespace eng {

Texture2D* Texture2D::createWithPixels(const uint8_t* rgba, int w, int h, const std::string& path) {
    auto* t = new Texture2D(w, h, path);
    t->pixels_.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createPlaceholder(int w, int h, const std::string& path) {
    auto px = placeholderPixels(w, h);
    Texture2D* t = createWithPixels(px.data(), w, h, path);
    t->placeholder_ = true;
    t->listed_ = true;  // it stands for a picture of the folder
    return t;
}

// Not autoreleased, unlike createWithPixels: the caller owns the first reference.
Texture2D* Texture2D::createSized(int w, int h, const std::string& path) {
    auto* t = new Texture2D(w, h, path);
    t->keeps_ = false;
    t->awaiting_ = true;
    return t;
}

Texture2D* Texture2D::createTarget(int w, int h) {
    auto* t = new Texture2D(w, h, "");
    t->external_ = true;
    return t;
}

void Texture2D::setPixels(std::vector<uint8_t> rgba, bool placeholder) {
    awaiting_ = false;
    pixels_ = std::move(rgba);
    if (!placeholder) return;
    placeholder_ = true;
    keeps_ = true;  // drawn from these ever after: the file would fail again
    // The mesh belongs to the real picture and does not fit the placeholder's pixels.
    mesh_.reset();
}

Texture2D::~Texture2D() {
    if (name_ && !external_) glDeleteTextures(1, &name_);
}

void Texture2D::upload() {
    // Whoever draws a picture has it handed its pixels first (the cache's drawing source).
    if (awaiting_) {
        logAssert(false, "a picture was bound before its decoding was finished");
        return;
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
    if (!keeps_) std::vector<uint8_t>().swap(pixels_);
}

void Texture2D::allocate(const uint8_t* px) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without mipmaps the default minifying filter would leave the texture incomplete, and OpenGL
    // ES 2 also needs edge clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

size_t Texture2D::uploadSome(size_t bytes) {
    if (external_ || awaiting_ || onGpu() || pixels_.size() < size_t(w_) * size_t(h_) * 4) return 0;
    size_t row = size_t(w_) * 4;
    // Whole rows, at least one, so sending advances even on a tiny budget: at 100 pixels wide a
    // row is 400 bytes, so a budget of 1000 sends 2 rows and returns 800, while 100 still sends
    // 400.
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
    if (rowsUp_ >= h_ && !keeps_) std::vector<uint8_t>().swap(pixels_);
    return size_t(rows) * row;
}

unsigned Texture2D::bind() {
    if (!external_ && !onGpu()) upload();
    return name_;
}

void Texture2D::reload() {
    if (!external_) {
        // The name went with the lost context, so it is forgotten, not deleted; the next bind
        // uploads again if the bytes are there.
        name_ = 0;
        rowsUp_ = 0;
    }
}

}  // namespace eng
