#pragma once
// GLES2 renderer: batches textured quads, sharing one draw call while texture and blend stay the same.
// Pictures opaque throughout draw with blending off, white quads without their colour. For deep
// frames (the bench's, not the game's) it has passes of its own, each behind a switch of
// RendererOptions and off by default (RendererPasses.cpp): pictures' meshes (see SpriteMesh) let
// large quads draw as their outlines, pixel for pixel as the same quads drawn whole; on a target with
// a depth buffer the opaque interiors of the quads kept since the last flush are drawn first, front
// to back, depth only, so that the quads then skip every pixel an opaque picture in front covers;
// quads wholly hidden behind later opaque interiors are left out. None changes a pixel.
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
    // Pictures' outlines on large quads (off: on a software rasteriser they hardly pay, see
    // bench/RESULTS.md). Such quads draw with the mapped program, which samples by the pixel's place.
    bool meshes = false;
    // With meshes: the outlines themselves; off, the same quads draw whole with the mapped program,
    // pixel for pixel as with their outlines.
    bool outlines = true;
    // Opaque interiors front to back with depth, where the target has a depth buffer, so that later
    // quads skip every pixel an opaque picture in front covers. Off: it pays only from about 12
    // deep, and the game's frames are 1 to 4 (bench/RESULTS.md).
    bool opaqueDepth = false;
    // Quads wholly hidden behind the opaque interiors of later ones not drawn at all, on any target
    // (off, as the opaque pass).
    bool hiddenCulling = false;
    // Long frames handed to the driver in parts as they are drawn.
    bool handOver = true;
    // The opaque pass and culling cost a pass over the quads: they are used on a flush whose quads
    // cover the target at least this many times over.
    float minOverdraw = 12;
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
    ~Renderer();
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
    // Quads left out as hidden since the counter was reset.
    long culledQuads() const { return culled_; }
    void resetDrawCalls() { drawCalls_ = culled_ = 0; }
    bool ready() const { return program_ != 0; }
    // Not held; null: none.
    void setQuadRecorder(QuadRecorder* r) { recorder_ = r; }

private:
    struct Target {
        unsigned fb;
        int w, h;
        float projW, projH;
        bool discard = false;
        int depthBits = 0;
    };
    // What the GPU takes: a place with its depth, and the quad's map from frame pixels (x, y, 1) to
    // the picture's u and v; for the plain program, u and v themselves are in mapU[0] and mapV[0].
    struct Vertex {
        float x, y, z;
        float mapU[3], mapV[3];
        uint8_t r, g, b, a;
    };
    struct Map {
        float u[3], v[3];
    };
    // Which program draws a quad: colour times picture, the picture alone, or sampled by the pixel's place.
    enum class Shading : uint8_t { plain, untinted, mapped };
    // A quad kept until the flush: its vertices and triangles (indices from its first vertex), and
    // its opaque interior's four vertices if it has one.
    struct Item {
        Texture2D* tex;
        BlendFunc blend;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        int32_t interior;  // first of its interior's vertices in interiors_, or -1
        uint32_t interiorQuads;
        Shading shading;
    };
    void applyTarget(Target& t);
    // The depth bits of a framebuffer, bound; kept for the context's life.
    int depthBitsOf(unsigned fb);
    // The passes for deep frames (RendererPasses.cpp).
    bool depthUsable() const;
    bool interiorsWanted() const;
    bool takesOutline(const SpriteMesh& mesh, BlendFunc blend, float pixels);
    void appendOutline(Item& item, const SpriteMesh& mesh, const QuadVertex v[4], const Map& m);
    void keepInterior(Item& item, const SpriteMesh& mesh, const QuadVertex v[4], const Map& m);
    // Whether this flush takes the opaque pass and culling (the latter run at once).
    void planDeepFlush(bool& depth, bool& cull);
    float depthOf(size_t item) const;
    void drawOpaquePass(bool cull);
    void cullHidden();
    Map mapOf(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) const;
    static Vertex vertex(const QuadVertex& q, const Map& m);
    void appendMesh(const SpriteMeshPoint* poly, size_t n, const QuadVertex v[4], const Map& m, std::vector<Vertex>& out,
                    std::vector<uint16_t>* indices);
    void emit(Texture2D* tex, BlendFunc blend, Shading shading, const Vertex* v, uint32_t n, const uint16_t* idx,
              uint32_t ni, float z);
    void drawBatch();
    // Forgets the quads kept since the last flush (drawn or not).
    void dropKept();
    std::vector<Item> items_;
    std::vector<Vertex> itemVerts_, interiors_;
    std::vector<uint16_t> itemIndices_;
    std::vector<RefPtr<Texture2D>> held_;  // the kept quads' textures, held until they are drawn
    bool anyInterior_ = false;
    double itemPixels_ = 0;  // frame pixels the kept quads cover, overlaps counted
    std::vector<uint8_t> hidden_;    // per kept quad: wholly behind later opaque interiors
    std::vector<uint8_t> covered_;   // cells of the target covered by opaque interiors so far
    std::vector<uint8_t> corners_;   // scratch: which cell corners lie inside an interior
    // The batch being filled for one draw call.
    std::vector<Vertex> batch_;
    std::vector<uint16_t> batchIndices_;
    Texture2D* batchTex_ = nullptr;
    BlendFunc batchBlend_;
    Shading batchShading_ = Shading::plain;
    std::vector<Target> targets_;
    struct Program {
        unsigned name = 0;
        int locProj = -1, locTex = -1;
        bool build(const char* vs, const char* fs, std::initializer_list<const char*> attributes);
    };
    Program plain_, mapped_, untinted_;
    bool mappedFailed_ = false;
    bool mappedReady();
    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;  // program_: set once both programs are made
    long drawCalls_ = 0, culled_ = 0;
    unsigned defaultFb_ = 0;
    std::vector<std::pair<unsigned, int>> depthBits_;  // by framebuffer name, this context's
    RendererOptions options_;
    bool colourMaskAll_ = true;
    bool blendOff_ = false;  // within a flush: blending is off for the batch being drawn
    size_t unflushed_ = 0;  // triangles drawn since the driver was last handed the frame
    QuadRecorder* recorder_ = nullptr;
};

}  // namespace eng
