#pragma once
// The game's renderer with the passes for deep frames, for the bench and the pixel tests; the game
// does not link it. Each pass is off until switched on (DeepPasses), and none changes a pixel:
// pictures' meshes (see SpriteMesh) let large quads draw as their outlines, pixel for pixel as the
// same quads drawn whole; on a target with a depth buffer the opaque interiors of the quads kept since
// the last flush are drawn first, front to back, depth only, so that the quads then skip every pixel
// an opaque picture in front covers; quads wholly hidden behind later opaque interiors are left out.
// They measure slower than they save at the game's depth of 1 to 4 and pay from about 12 deep
// ("The game's own frames" in bench/RESULTS.md).
#include <utility>
#include <vector>

#include "engine/Renderer.h"

namespace eng {

// The deep-frame passes' switches.
struct DeepPasses {
    // Pictures' outlines on large quads (on a software rasteriser they hardly pay). Such quads draw
    // with the mapped program, which samples by the pixel's place.
    bool meshes = false;
    // With meshes: the outlines themselves; off, the same quads draw whole with the mapped program,
    // pixel for pixel as with their outlines.
    bool outlines = true;
    // Opaque interiors front to back with depth, where the target has a depth buffer, so that later
    // quads skip every pixel an opaque picture in front covers.
    bool opaqueDepth = false;
    // Quads wholly hidden behind the opaque interiors of later ones not drawn at all, on any target.
    bool hiddenCulling = false;
    // The opaque pass and culling cost a pass over the quads: they are used on a flush whose quads
    // cover the target at least this many times over.
    float minOverdraw = 12;
};

class DeepRenderer : public Renderer {
public:
    using Renderer::Renderer;
    // Every pass's switch at once; what was queued draws first under the old ones.
    void setPasses(const DeepPasses& p) {
        flush();
        passes_ = p;
    }
    const DeepPasses& passes() const { return passes_; }
    // Quads left out as hidden since the counter was reset.
    long culledQuads() const { return culled_; }
    void resetCulledQuads() { culled_ = 0; }

protected:
    void keep(const Quad& q, const QuadVertex v[4]) override;
    void drawKept() override;
    void dropKept() override;

private:
    struct Map {
        float u[3], v[3];
    };
    // A kept quad's opaque interior: its quadrilaterals' first vertex in interiors_, and how many.
    struct Interior {
        int32_t first = -1;
        uint32_t quads = 0;
    };
    bool mappedReady();
    // The depth bits of a framebuffer, bound; kept for the renderer's life (the bench's contexts are
    // never lost).
    int depthBitsOf(unsigned fb);
    bool depthUsable();
    bool interiorsWanted();
    bool takesOutline(const SpriteMesh& mesh, BlendFunc blend, float pixels);
    void keepOutline(const Quad& q, const QuadVertex v[4], const Map& m);
    void keepInterior(const SpriteMesh& mesh, const QuadVertex v[4], const Map& m);
    // Whether this flush takes the opaque pass and culling (the latter run at once).
    void planDeepFlush(bool& depth, bool& cull);
    float depthOf(size_t item) const;
    void drawOpaquePass(bool cull);
    void cullHidden();
    Map mapOf(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) const;
    static Vertex vertex(const QuadVertex& q, const Map& m);
    void appendMesh(const SpriteMeshPoint* poly, size_t n, const QuadVertex v[4], const Map& m,
                    std::vector<Vertex>& out, std::vector<uint16_t>* indices);

    DeepPasses passes_;
    bool mappedFailed_ = false;
    std::vector<Interior> interiorOf_;  // per kept quad
    std::vector<Vertex> interiors_;
    bool anyInterior_ = false;
    double itemPixels_ = 0;                            // frame pixels the kept quads cover, overlaps counted
    std::vector<uint8_t> hidden_;                      // per kept quad: wholly behind later opaque interiors
    std::vector<uint8_t> covered_;                     // cells of the target covered by opaque interiors so far
    std::vector<uint8_t> corners_;                     // scratch: which cell corners lie inside an interior
    std::vector<std::pair<unsigned, int>> depthBits_;  // by framebuffer name
    long culled_ = 0;
};

}  // namespace eng
