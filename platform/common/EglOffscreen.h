#pragma once
// An offscreen GLES2 context (Mesa's surfaceless platform) with a framebuffer to draw frames into.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
// The engine's whole-or-nothing PNG writer (engine/RenderTexture.h); declared here so the context
// alone builds without the engine's headers.
bool writePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string* why);
}  // namespace eng

namespace platform {

class EglOffscreen {
public:
    // Where frames go: a framebuffer object of the context's own (rows bottom first in memory), or
    // a surface of the window system's kind, as a window's or SDL's offscreen one (rows top first).
    // Mesa's software rasteriser shades a frame's tiles in memory order, so the two are not always
    // equally fast on one frame: comparisons with a window system's renderer take the second.
    enum class Target { framebuffer, surface };
    ~EglOffscreen();
    // Creates the context, makes it current and makes a w x h target; false (with `error`) on failure.
    bool create(int w, int h, std::string& error, Target target = Target::framebuffer);
    // Makes this context current on the calling thread again (after another context was used there).
    bool makeCurrent();
    // The framebuffer frames are drawn into.
    unsigned framebuffer() const { return fbo_; }
    // Re-creates the framebuffer at another size.
    void resize(int w, int h);
    // Waits until the driver has done all the drawing asked of it so far.
    void finish() const;
    // Hands the drawing asked for so far to the driver without waiting for it.
    void flush() const;
    // The framebuffer's pixels, RGBA, rows top first.
    std::vector<uint8_t> readPixels() const;
    int width() const { return w_; }
    int height() const { return h_; }
    // Drops the context and makes a new one, as when a phone's surface is re-created.
    bool recreate(std::string& error);

private:
    void makeFramebuffer();
    bool makeSurface();
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* config_ = nullptr;
    void* surface_ = nullptr;  // Target::surface: the pbuffer drawn into
    unsigned fbo_ = 0, tex_ = 0, depth_ = 0;
    bool complete_ = false;
    int w_ = 0, h_ = 0;
};

// Writes RGBA pixels (rows top first) to a PNG file, whole or not at all; false (the reason in `why`
// if given) when it cannot be written.
inline bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string* why = nullptr) {
    return eng::writePngFile(path, rgba, w, h, why);
}

}  // namespace platform
