/*
 * Sets up a GLES2 context that needs no window, with a target of a given size: a framebuffer
 * object backed by a texture, or a pbuffer surface. create() gets the display, config, context and
 * target in that order, as each needs the one before; after a failure part way, the members hold
 * what was made and the destructor frees it. Later calls tell the two targets apart by whether
 * surface_ is set. The GL calls act on the calling thread's current context, so this one must be
 * current for resizing, reading back, flushing and finishing.
 */
#include "common/EglOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>


#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

namespace {
constexpr EGLenum kPlatformSurfaceless = 0x31DD;  // EGL_PLATFORM_SURFACELESS_MESA

// The display's driver is unloaded when the display ends, before a leak check at exit could name
// it; what it keeps would be reported as leaks of an unknown module. Loaded drivers stay till exit.
int keepDriver(dl_phdr_info* info, size_t, void*) {
    const char* path = info->dlpi_name;
    // RTLD_NOLOAD finds only a library already in memory, so the walk loads nothing new;
    // RTLD_NODELETE then marks that library to stay, which is why the returned handle need not be
    // kept.
    if (path && (std::strstr(path, "/dri/") || std::strstr(path, "_dri.so") || std::strstr(path, "libgallium")))
        dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero lets dl_iterate_phdr go on to the next library, as more than one may match.
    return 0;
}
// A process has one display per platform: every context of ours, and any other library's on the same
// platform (SDL's offscreen driver), lives on it, and ending it ends them all. It ends with the last
// of ours.
std::atomic<int> openDisplays{0};
}  // namespace

// GL objects can be deleted only through a context that has them, so they go first, with ours
// current. The context is then released, because EGL puts off destroying a surface or context that
// is still current.
EglOffscreen::~EglOffscreen() {
    if (display_) {
        // Another context may be current on this thread (the benchmark keeps two).
        if (context_) makeCurrent();
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (tex_) glDeleteTextures(1, &tex_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        // Leaves this thread with no current context, even if another object's was current on
        // entry; that one needs its makeCurrent() before it draws again.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_) eglDestroySurface(display_, surface_);
        if (context_) eglDestroyContext(display_, context_);
        if (--openDisplays == 0) eglTerminate(display_);
    }
}

bool EglOffscreen::create(int w, int h, std::string& error, Target target) {
    w_ = w;
    h_ = h;
    // The function belongs to an extension, so it is looked up at run time; if it is missing or
    // gives no display, the default display is tried.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay dpy = EGL_NO_DISPLAY;
    if (getPlatformDisplay) dpy = getPlatformDisplay(kPlatformSurfaceless, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        error = "no EGL display (install libegl-mesa0 and libgl1-mesa-dri)";
        return false;
    }
    // Set together with the count, so that an early return further down still gives the display
    // back exactly once, in the destructor. A failure above this line leaves nothing to free.
    display_ = dpy;
    ++openDisplays;
    // Must follow eglInitialize, which loads the driver: the walk sees only libraries already in
    // the process.
    dl_iterate_phdr(keepDriver, nullptr);
    eglBindAPI(EGL_OPENGL_ES_API);
    bool surface = target == Target::surface;
    // The surface's depth buffer is as the framebuffer's: 24 bits.
    const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                            EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_SURFACE_TYPE, surface ? EGL_PBUFFER_BIT : 0,
                            EGL_DEPTH_SIZE, surface ? 24 : 0, EGL_NONE};
    EGLConfig cfg = nullptr;
    EGLint n = 0;
    // A pbuffer gets its colour and depth buffers from the config, so finding none ends the
    // attempt. A framebuffer object brings its own storage, so for it the sizes are only a
    // preference and the search below asks for GLES2 alone.
    if ((!eglChooseConfig(dpy, attrs, &cfg, 1, &n) || n == 0) && surface) {
        error = "no EGL config for a GLES2 pbuffer";
        return false;
    }
    if (n == 0) {
        const EGLint any[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, any, &cfg, 1, &n) || n == 0) {
            error = "no EGL config for GLES2";
            return false;
        }
    }
    config_ = cfg;
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, cfg, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        error = "cannot create a GLES2 context";
        return false;
    }
    context_ = ctx;
    if (surface) {
        if (!makeSurface()) {
            error = "cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " pbuffer surface";
            return false;
        }
        return true;
    }
    // Works only where the driver lets a context be current without a surface; the framebuffer
    // made next takes the surface's place.
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        error = "cannot make the GLES2 context current without a surface";
        return false;
    }
    makeFramebuffer();
    if (!complete_) {
        error = "the offscreen framebuffer of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete";
        return false;
    }
    return true;
}

// Serves both the first creation and a resize. The old pbuffer is released before it is destroyed,
// and the context lives on, so textures and programs made in it stay valid.
bool EglOffscreen::makeSurface() {
    if (surface_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(display_, surface_);
    }
    const EGLint size[] = {EGL_WIDTH, w_, EGL_HEIGHT, h_, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, size);
    if (surface_ == EGL_NO_SURFACE) surface_ = nullptr;
    complete_ = surface_ && eglMakeCurrent(display_, surface_, surface_, context_);
    return complete_;
}

// For a framebuffer target surface_ is null, which EGL takes as no surface, so one call serves
// both targets. The framebuffer binding is context state and comes back with the context.
bool EglOffscreen::makeCurrent() {
    return display_ && context_ && eglMakeCurrent(display_, surface_, surface_, context_);
}

// Needs an earlier create() that succeeded, as the display, config and size are reused. A pbuffer
// is kept and attached to the new context; whatever the caller had made in the old context has to
// be made again.
bool EglOffscreen::recreate(std::string& error) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // These objects died with their context, which shared nothing. Zeros keep makeFramebuffer from
    // deleting names that the new context never gave out.
    fbo_ = tex_ = depth_ = 0;
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, ctxAttrs);
    if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, surface_, surface_, context_)) {
        error = "cannot re-create the GLES2 context";
        return false;
    }
    if (!surface_) makeFramebuffer();
    return true;
}

// Leaves the new framebuffer and texture bound. The framebuffer's name may differ from the old
// one, so framebuffer() has to be asked again after a resize or a re-creation.
void EglOffscreen::makeFramebuffer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (tex_) glDeleteTextures(1, &tex_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w_, h_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter reads mipmaps, and this texture has level 0 only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
    // A depth buffer, as a phone's window surface has, lets the renderer skip hidden pixels: 24
    // bits where the driver has them, else the 16 every GLES2 driver has.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    bool has24 = ext && std::strstr(ext, "GL_OES_depth24");
    glRenderbufferStorage(GL_RENDERBUFFER, has24 ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16, w_, h_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete_) {
        // Frames without a depth buffer still draw, only without the skipping.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &depth_);
        depth_ = 0;
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
}

// The picture drawn so far is lost on either path, since the storage is new.
void EglOffscreen::resize(int w, int h) {
    w_ = w;
    h_ = h;
    if (surface_) makeSurface();
    else makeFramebuffer();
}

void EglOffscreen::finish() const { glFinish(); }
void EglOffscreen::flush() const { glFlush(); }

std::vector<uint8_t> EglOffscreen::readPixels() const {
    std::vector<uint8_t> raw(size_t(w_) * size_t(h_) * 4), px(raw.size());
    GLint prev = 0;
    // The caller may be drawing into another framebuffer, so its binding is put back after the
    // read. On a pbuffer fbo_ is 0, which names the surface's own buffers.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
    size_t row = size_t(w_) * 4;
    // GL returns the bottom row first, so the rows are turned over: with h_ = 3, output row 0
    // comes from raw row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h_; ++y) std::copy_n(&raw[size_t(h_ - 1 - y) * row], row, &px[size_t(y) * row]);
    return px;
}

}  // namespace platform
