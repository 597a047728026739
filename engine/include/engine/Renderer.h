#pragma once
// GLES2 renderer: batches textured quads, sharing one draw call while texture and blend stay the same.
// Pictures opaque throughout draw with blending off, white quads without their colour. What the
// game draws and nothing more; the bench's passes for deep frames derive from it
// (engine/deep/DeepRenderer.h), through the kept quads' protected seam below.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/DrawSource.h"
#include "engine/Mesh.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture2D;

struct QuadVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// The renderer's switches, for comparisons; the platform fills them in (setOptions changes them).
struct RendererOptions {
    // Long frames handed to the driver in parts as they are drawn.
    bool handOver = true;
    // Pictures opaque throughout (their mesh says so), whole and in an opaque colour, under a blend
    // that then keeps nothing of the frame, drawn with blending off: the same pixels, without
    // reading the frame.
    bool opaqueUnblended = true;
    // Quads whose corners are all plain white (255 in every channel) drawn by a program that leaves
    // the colour out, where a whole batch is: the same pixels, a cheaper fragment.
    bool untintedWhite = true;
};

// Told every quad asked of a frame's own target (frames not seen included) and each frame's end:
// the game's frames recorded for the bench.
class QuadRecorder {
public:
    virtual ~QuadRecorder() = default;
    virtual void quad(const DrawSource& src, BlendFunc blend, const QuadVertex v[4]) = 0;
    virtual void frameEnded() = 0;
};

class Renderer {
public:
    explicit Renderer(const RendererOptions& options = {});
    virtual ~Renderer();
    // Creates shaders and buffers in the current graphics context.
    bool initGL();
    // Forgets graphics names after a context loss and creates them anew.
    void reloadGL();
    // The framebuffer that frames are drawn into (0: the window's own).
    void setDefaultFramebuffer(unsigned fb) { defaultFb_ = fb; }
    unsigned getDefaultFramebuffer() const { return defaultFb_; }
    // Starts a frame into the default framebuffer: viewport = frame pixels, projection = canvas.
    // A discarded frame takes quads and draws none of them (render targets pushed meanwhile still
    // draw): the walk over the scene stays the same whether the frame is seen or not.
    void beginFrame(int frameW, int frameH, Size canvas, bool discard = false);
    void endFrame();
    // Puts blending, depth, culling and the colour mask back to what drawing starts from.
    void applyDefaultState();
    // Sends batched quads to the graphics interface.
    void flush();

    // Queues one quad: vertices in order lower-left, lower-right, upper-left, upper-right, their u
    // and v over the picture; `src` says what it is drawn from (TextureCache::drawSource).
    void drawQuad(const DrawSource& src, BlendFunc blend, const QuadVertex v[4]);
    // A flat rectangle over the whole target (the fade's black), from a white source.
    void drawFullRect(const DrawSource& white, Color4F c);
    // Which colour channels later draws may write.
    void setColorMask(bool r, bool g, bool b, bool a);

    // Redirects drawing into a framebuffer of w x h pixels whose projection covers (0,0)-(w,h).
    void pushTarget(unsigned framebuffer, int w, int h);
    void popTarget();
    void clear(Color4F c);

    // Every switch at once; what was queued draws first under the old ones.
    void setOptions(const RendererOptions& o) {
        flush();
        options_ = o;
    }
    const RendererOptions& options() const { return options_; }

    // Draw calls issued since the counter was reset.
    long drawCalls() const { return drawCalls_; }
    void resetDrawCalls() { drawCalls_ = 0; }
    bool ready() const { return program_ != 0; }
    // Not held; null: none.
    void setQuadRecorder(QuadRecorder* r) { recorder_ = r; }

protected:
    // The seam a renderer with passes of its own derives through: each quad is prepared (Quad), then
    // kept (keep) until a flush draws the kept quads (drawKept) and forgets them (dropKept).
    struct Target {
        unsigned fb;
        int w, h;
        float projW, projH;
        bool discard = false;
    };
    // What the GPU takes: a place with its depth, and u and v in mapU[0] and mapV[0]; a mapped quad's
    // vertices hold its whole map from frame pixels (x, y, 1) to the picture's u and v.
    struct Vertex {
        float x, y, z;
        float mapU[3], mapV[3];
        uint8_t r, g, b, a;
    };
    // Which program draws a quad: colour times picture, or the picture alone; `mapped` is a derived
    // renderer's program (mapped_), which samples by the pixel's place.
    enum class Shading : uint8_t { plain, untinted, mapped };
    // A quad kept until the flush: its vertices and triangles (indices from its first vertex), the
    // blend it draws with and the one it came with.
    struct Item {
        Texture2D* tex;
        BlendFunc blend, asked;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        Shading shading;
    };
    // A quad asked for, as it will be drawn: its texture and the move of its u and v onto it
    // (u' = au * u + bu), the blend it draws with, its picture's mesh if it shows the whole picture flat
    // and in one colour, and its program.
    struct Quad {
        Texture2D* tex;
        float au, bu, av, bv;
        BlendFunc blend, asked;  // asked: the blend the quad came with
        const SpriteMesh* mesh;
        Shading shading;
        bool moved() const { return au != 1 || bu != 0 || av != 1 || bv != 0; }
    };
    struct Program {
        unsigned name = 0;
        int locProj = -1, locTex = -1;
        bool build(const char* vs, const char* fs, std::initializer_list<const char*> attributes);
        // Sets the projection onto a target of projW x projH canvas points.
        void project(float projW, float projH) const;
    };
    // Keeps the quad until the flush, as its two triangles.
    virtual void keep(const Quad& q, const QuadVertex v[4]);
    // Draws every kept quad through emit, in order; the flush then draws the last batch.
    virtual void drawKept();
    // Forgets the quads kept since the last flush (drawn or not).
    virtual void dropKept();
    // Keeps an item whose vertices and indices are already in itemVerts_ and itemIndices_; its
    // texture is held until it is drawn.
    void keepItem(const Item& item);
    // Adds triangles to the batch for one draw call, drawing the batch before when they cannot join it.
    void emit(Texture2D* tex, BlendFunc blend, Shading shading, const Vertex* v, uint32_t n, const uint16_t* idx,
              uint32_t ni, float z);
    void drawBatch();

    std::vector<Item> items_;
    std::vector<Vertex> itemVerts_;
    std::vector<uint16_t> itemIndices_;
    std::vector<Target> targets_;
    RendererOptions options_;
    Program mapped_;  // made by a derived renderer; no name: none
    bool colourMaskAll_ = true;
    bool blendOff_ = false;  // within a flush: blending is off for the batch being drawn

private:
    void applyTarget(const Target& t);
    Quad prepare(const DrawSource& src, BlendFunc blend, const QuadVertex v[4]) const;
    // Keeps the kept quads' draw calls to a few where opaque pictures drawn unblended split them.
    void fitCalls();
    // The runs of kept quads that would share a draw call, each from its first item to past its last.
    void countRuns();
    struct Run {
        size_t first, end;
    };
    std::vector<Run> runs_;
    std::vector<RefPtr<Texture2D>> held_;  // the kept quads' textures, held until they are drawn
    // The batch being filled for one draw call.
    std::vector<Vertex> batch_;
    std::vector<uint16_t> batchIndices_;
    Texture2D* batchTex_ = nullptr;
    BlendFunc batchBlend_;
    Shading batchShading_ = Shading::plain;
    Program plain_, untinted_;
    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;  // program_: set once the plain program is made
    long drawCalls_ = 0;
    unsigned defaultFb_ = 0;
    size_t unflushed_ = 0;  // triangles drawn since the driver was last handed the frame
    QuadRecorder* recorder_ = nullptr;
};

}  // namespace eng
