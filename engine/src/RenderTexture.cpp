/*
 * Draws nodes into an offscreen texture through a framebuffer, shows the result in a child sprite,
 * and reads it back or saves it as PNG. Drawing goes between begin and end, which push and pop the
 * target on the renderer; drawing_ turns the calls in between into no-ops when begin could not
 * start. An fbo_ of 0 means there is no framebuffer to draw into or read. A static list of
 * initialised objects lets reloadAll rebuild them after a lost context.
 */
#include "engine/RenderTexture.h"

#include <GLES2/gl2.h>

#include <stb_image_write.h>

#include "engine/FrameContext.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {

namespace {
std::vector<RenderTexture*>& liveTargets() {
    static std::vector<RenderTexture*> all;
    return all;
}
}  // namespace

RenderTexture* RenderTexture::create(int w, int h) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(w, h)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        log("render texture: bad size %dx%d", w, h);
        return false;
    }
    w_ = w;
    h_ = h;
    texture_ = RefPtr<Texture2D>::adopt(Texture2D::createTarget(w, h));
    createTarget();
    // Listed even when createTarget found no context, so a later reloadAll can still build the
    // framebuffer.
    liveTargets().push_back(this);
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setFlippedY(true);  // framebuffer rows run bottom first
    sprite_->setAnchorPoint({0, 0});
    addChild(sprite_);
    setContentSize(Size(float(w), float(h)));
    return true;
}

void RenderTexture::createTarget() {
    Renderer* r = FrameContext::current().getRenderer();
    if (r && r->ready()) {
        // Put back at the end, so a target created in the middle of other drawing does not
        // redirect it.
        GLint prevFb = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFb);
        GLuint name = 0;
        glGenTextures(1, &name);
        texture_->setTargetName(name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Plain GLES2 samples a texture whose sides are not powers of two, say 300x200, only with
        // clamped edges and no mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log("render texture: framebuffer %dx%d is incomplete", w_, h_);
        // Storage allocated from a null pointer has undefined contents, so it is cleared to
        // transparent.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFb));
    } else {
        log("render texture: no graphics context; drawing into it does nothing");
    }
}

// What was drawn is not restored: rebuilt targets start transparent and need drawing again.
void RenderTexture::reloadAll() {
    for (RenderTexture* rt : liveTargets()) {
        // The old context took the old names with it.
        rt->fbo_ = 0;
        rt->texture_->setTargetName(0);
        rt->createTarget();
    }
}

RenderTexture::~RenderTexture() {
    // Keeps reloadAll from reaching a freed object; when initWithSize refused the size, there is
    // no entry to erase.
    std::erase(liveTargets(), this);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) {
        if (GLuint name = texture_->getName()) glDeleteTextures(1, &name);
        texture_->setTargetName(0);
    }
}

void RenderTexture::begin() {
    Renderer* r = FrameContext::current().getRenderer();
    if (!fbo_ || !r) return;
    r->pushTarget(fbo_, w_, h_);
    // Set only after the push, so end never pops a target that begin did not push.
    drawing_ = true;
}

void RenderTexture::beginWithClear(float red, float green, float blue, float alpha) {
    begin();
    if (!drawing_) return;
    Renderer* r = FrameContext::current().getRenderer();
    r->setColorMask(true, true, true, true);
    r->clear({red, green, blue, alpha});
}

void RenderTexture::drawNode(Node* node) {
    Renderer* r = FrameContext::current().getRenderer();
    if (!drawing_ || !node || !r) return;
    node->visit(*r, Affine{});
}

void RenderTexture::end() {
    if (!drawing_) return;
    FrameContext::current().getRenderer()->popTarget();
    drawing_ = false;
}

std::vector<uint8_t> RenderTexture::readPixels() {
    // Without a framebuffer the result is full-sized zeros, not empty, so saveToFile checks fbo_
    // itself.
    std::vector<uint8_t> px(size_t(w_) * size_t(h_) * 4);
    if (!fbo_) return px;
    Renderer* r = FrameContext::current().getRenderer();
    if (r) r->flush();
    GLint prevFb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFb);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(px.size());
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFb));
    size_t row = size_t(w_) * 4;
    // Turns the rows top first: with h_ = 3, output row 0 comes from raw row 2, row 1 from 1 and
    // row 2 from 0.
    for (int y = 0; y < h_; ++y)
        std::copy_n(&raw[size_t(h_ - 1 - y) * row], row, &px[size_t(y) * row]);
    return px;
}

std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> png;
    // An empty result signals failure to writePngFile. A 2x2 picture needs at least 16 bytes;
    // extra ones are ignored.
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) return png;
    // The library takes a plain function pointer, so the lambda captures nothing and gets the
    // output vector through ctx.
    auto append = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) png.clear();
    return png;
}

bool writePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string* why) {
    std::vector<uint8_t> png = encodePng(rgba, w, h);
    if (png.empty()) {
        if (why) *why = "the picture could not be encoded";
        return false;
    }
    return FileUtils::writeFileWhole(path, png, why);
}

bool RenderTexture::saveToFile(const std::string& path, std::string* why) {
    std::string reason;
    if (!fbo_) reason = "no graphics context";
    else if (writePngFile(path, readPixels(), w_, h_, &reason)) return true;
    log("render texture: cannot save '%s': %s", path.c_str(), reason.c_str());
    if (why) *why = reason;
    return false;
}

}  // namespace eng
