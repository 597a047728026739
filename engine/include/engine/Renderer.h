#pragma once
// GLES2 renderer: batches textured quads, sharing one draw call while texture and blend stay the same.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture2D;

struct QuadVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    // Creates shaders and buffers in the current graphics context.
    bool initGL();
    // Forgets graphics names after a context loss and creates them anew.
    void reloadGL();
    // The framebuffer that frames are drawn into (0: the window's own).
    void setDefaultFramebuffer(unsigned fb) { defaultFb_ = fb; }
    unsigned getDefaultFramebuffer() const { return defaultFb_; }
    // Starts a frame into the default framebuffer: viewport = frame pixels, projection = canvas.
    void beginFrame(int frameW, int frameH, Size canvas);
    void endFrame();
    // Puts blending, depth, culling and the colour mask back to what drawing starts from.
    void applyDefaultState();
    // Sends batched quads to the graphics interface.
    void flush();

    // Queues one quad: vertices in order lower-left, lower-right, upper-left, upper-right.
    void drawQuad(Texture2D* tex, BlendFunc blend, const QuadVertex v[4]);
    // A flat rectangle over the whole target (the fade's black).
    void drawFullRect(Color4F c);
    // Which colour channels later draws may write.
    void setColorMask(bool r, bool g, bool b, bool a);

    // Redirects drawing into a framebuffer of w x h pixels whose projection covers (0,0)-(w,h).
    void pushTarget(unsigned framebuffer, int w, int h);
    void popTarget();
    void clear(Color4F c);

    // Draw calls issued since the counter was reset.
    long drawCalls() const { return drawCalls_; }
    void resetDrawCalls() { drawCalls_ = 0; }
    bool ready() const { return program_ != 0; }

private:
    struct Target {
        unsigned fb;
        int w, h;
        float projW, projH;
    };
    void applyTarget(const Target& t);
    std::vector<QuadVertex> verts_;
    RefPtr<Texture2D> batchTex_;  // the texture of the quads not yet drawn
    BlendFunc batchBlend_;
    std::vector<Target> targets_;
    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;
    int locProj_ = -1, locTex_ = -1;
    long drawCalls_ = 0;
    unsigned defaultFb_ = 0;
};

}  // namespace eng
