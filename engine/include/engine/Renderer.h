#pragma once
// GLES2 renderer: batches textured quads, sharing one draw call while texture and blend stay the same.
// Pictures have meshes (see SpriteMesh). On a target with a depth buffer the opaque interiors of the
// quads kept since the last flush are drawn first, front to back, depth only, so that the quads
// then skip every pixel an opaque picture in front covers; quads wholly hidden behind later opaque
// interiors are left out. Neither changes a pixel. With meshes on, large quads draw as their
// pictures' outlines, pixel for pixel as the same quads drawn whole. Each has a switch.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/Mesh.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture2D;

struct QuadVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// What a quad is drawn from: the texture to bind, the move of the quad's picture coordinates onto it
// (u' = au * u + bu, v' = av * v + bv: a picture on an atlas page, or a page's white patch), and the
// picture's mesh, in the picture's own coordinates.
struct DrawSource {
    Texture2D* texture = nullptr;
    float au = 1, bu = 0, av = 1, bv = 0;
    const SpriteMesh* mesh = nullptr;
    // Pictureless drawing: any page's white patch serves as well, the previous quad's page's first,
    // so that it batches with it.
    bool white = false;
};

// The renderer's switches, for comparisons; the platform fills them in.
struct RendererOptions {
    bool meshes = false;        // pictures' outlines on large quads (setMeshes)
    bool opaqueDepth = true;    // opaque interiors front to back with depth (setOpaqueDepth)
    bool hiddenCulling = true;  // quads hidden behind opaque interiors left out (setHiddenCulling)
    bool handOver = true;       // long frames handed to the driver in parts (setHandOver)
    float minOverdraw = 12;     // the depth of frame from which the last two pay (setMinOverdraw)
    bool opaqueUnblended = true;  // pictures opaque throughout drawn with blending off (setOpaqueUnblended)
    bool untintedWhite = true;    // quads in plain white drawn without their colour (setUntintedWhite)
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

    // Pictures' outlines instead of whole quads, on quads large enough to pay (off by default: on a
    // software rasteriser they hardly pay, see bench/RESULTS.md). Such quads
    // draw with the mapped program, which samples by the pixel's place; with outlines off they draw
    // whole with it, pixel for pixel as with their outlines.
    void setMeshes(bool on);
    bool meshes() const { return meshes_; }
    void setOutlines(bool on) {
        flush();
        outlines_ = on;
    }
    // Opaque interiors front to back with depth, where the target has a depth buffer (on by default).
    void setOpaqueDepth(bool on);
    bool opaqueDepth() const { return depth_; }
    // Quads wholly hidden behind the opaque interiors of later ones are not drawn at all, on any
    // target (on by default).
    void setHiddenCulling(bool on);
    bool hiddenCulling() const { return cull_; }
    // Pictures opaque throughout (their mesh says so), whole and in an opaque colour, under a blend
    // that then keeps nothing of the frame, drawn with blending off: the same pixels, without
    // reading the frame (on by default).
    void setOpaqueUnblended(bool on) {
        flush();
        unblended_ = on;
    }
    // Quads whose corners are all plain white (255 in every channel) drawn by a program that leaves
    // the colour out: the same pixels, a cheaper fragment (on by default).
    void setUntintedWhite(bool on) {
        flush();
        skipTint_ = on;
    }
    // Hands long frames to the driver in parts as they are drawn (on by default).
    void setHandOver(bool on) { handOver_ = on; }
    // The opaque pass and culling cost a pass over the quads; they are used on a flush whose quads
    // cover the target at least this many times over (12 by default).
    void setMinOverdraw(float times);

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
    bool depthUsable() const;
    bool interiorsWanted() const;
    void cullHidden();
    Map mapOf(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) const;
    static Vertex vertex(const QuadVertex& q, const Map& m);
    void appendMesh(const SpriteMeshPoint* poly, size_t n, const QuadVertex v[4], const Map& m, std::vector<Vertex>& out,
                    std::vector<uint16_t>* indices);
    void emit(Texture2D* tex, BlendFunc blend, Shading shading, const Vertex* v, uint32_t n, const uint16_t* idx,
              uint32_t ni, float z);
    void drawBatch();
    std::vector<Item> items_;
    std::vector<Vertex> itemVerts_, interiors_;
    std::vector<uint16_t> itemIndices_;
    std::vector<RefPtr<Texture2D>> held_;  // the kept quads' textures, held until they are drawn
    bool anyInterior_ = false;
    double itemPixels_ = 0;  // frame pixels the kept quads cover, overlaps counted
    float minOverdraw_ = 12;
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
    bool meshes_ = false, outlines_ = true, depth_ = true, cull_ = true, handOver_ = true, colourMaskAll_ = true;
    bool blendOff_ = false;  // within a flush: blending is off for the batch being drawn
    bool unblended_ = true;
    bool skipTint_ = true;
    size_t unflushed_ = 0;  // triangles drawn since the driver was last handed the frame
    QuadRecorder* recorder_ = nullptr;
};

}  // namespace eng
