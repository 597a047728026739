// The passes for deep frames, laid over the game's renderer through its kept quads.
#include "deep/DeepRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "RendererBlend.h"

namespace eng {

using render::coversWhenOpaque;
using render::kReplace;

namespace {
// The mapped program takes the picture's coordinates from the pixel's own place through the quad's
// map from frame pixels to picture (constant over the quad): then any triangles covering a pixel,
// the quad's two or its outline's, sample the picture at exactly one place. With meshes on, a quad
// that may take an outline draws mapped, with the outline or (outlines off) without, and the two
// give the same pixels.
const char* kMappedVertexShader = R"(
attribute vec3 a_pos;
attribute vec3 a_mapU;
attribute vec3 a_mapV;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec3 v_mapU;
varying vec3 v_mapV;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x * u_proj.x - 1.0, a_pos.y * u_proj.y - 1.0, a_pos.z, 1.0);
    v_mapU = a_mapU;
    v_mapV = a_mapV;
    v_color = a_color;
}
)";
const char* kMappedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec3 v_mapU;
varying vec3 v_mapV;
varying vec4 v_color;
void main() {
    vec3 p = vec3(gl_FragCoord.xy, 1.0);
    gl_FragColor = texture2D(u_tex, vec2(dot(v_mapU, p), dot(v_mapV, p))) * v_color;
}
)";

const uint16_t kFanIndices[6] = {0, 1, 2, 0, 2, 3};  // a quadrilateral listed round its edge
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
// Quads kept before a flush; each needs a depth value of its own in a buffer of 16 bits or more.
constexpr size_t kMaxItems16 = 16384, kMaxItems24 = 65536;
// Frame pixels a quad must cover before its outline pays: on a software rasteriser every inner
// edge of a fan costs a row of partly covered blocks, shaded whole, which on a small quad is more
// than the margins it leaves out.
constexpr float kMinOutlinePixels = 128 * 128;

// Where a zero fragment leaves the frame as it is, so an outline may leave out the zero texels.
bool keepsFrameUnderZero(BlendFunc b) {
    return b.dst == GL_ONE || b.dst == GL_ONE_MINUS_SRC_ALPHA || b.dst == GL_ONE_MINUS_SRC_COLOR;
}
}  // namespace

bool DeepRenderer::mappedReady() {
    if (mapped_.name) return true;
    if (mappedFailed_) return false;
    if (!mapped_.build(kMappedVertexShader, kMappedFragmentShader, {"a_pos", "a_mapU", "a_mapV", "a_color"})) {
        mappedFailed_ = true;  // outlines are then never drawn, and every quad draws plain
        return false;
    }
    if (!targets_.empty()) mapped_.project(targets_.back().projW, targets_.back().projH);
    return true;
}

int DeepRenderer::depthBitsOf(unsigned fb) {
    for (const auto& [name, bits] : depthBits_)
        if (name == fb) return bits;
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    depthBits_.emplace_back(fb, int(bits));
    return bits;
}

bool DeepRenderer::depthUsable() {
    return passes_.opaqueDepth && colourMaskAll_ && !targets_.empty() && depthBitsOf(targets_.back().fb) >= 16;
}

bool DeepRenderer::interiorsWanted() {
    return colourMaskAll_ && !targets_.empty() && (passes_.hiddenCulling || depthUsable());
}

void DeepRenderer::keep(const Quad& q, const QuadVertex v[4]) {
    bool depth = depthUsable();
    if (items_.size() >= (depth && depthBitsOf(targets_.back().fb) < 24 ? kMaxItems16 : kMaxItems24)) flush();
    float sx = targets_.empty() ? 1 : float(targets_.back().w) / targets_.back().projW;
    float sy = targets_.empty() ? 1 : float(targets_.back().h) / targets_.back().projH;
    float pixels = std::fabs((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x)) * sx * sy;
    itemPixels_ += pixels;
    bool outline = passes_.meshes && q.mesh && takesOutline(*q.mesh, q.asked, pixels);
    Map m{};
    if (outline) {
        m = mapOf(v[0], v[1], v[2]);
        keepOutline(q, v, m);
    } else {
        Renderer::keep(q, v);
    }
    interiorOf_.resize(items_.size());
    if (q.mesh && !q.mesh->interior.empty() && v[0].a == 255 && coversWhenOpaque(q.asked) && interiorsWanted())
        keepInterior(*q.mesh, v, m);
}

void DeepRenderer::keepOutline(const Quad& q, const QuadVertex v[4], const Map& m) {
    auto firstVertex = uint32_t(itemVerts_.size()), firstIndex = uint32_t(itemIndices_.size());
    Item item{q.tex, q.blend, q.asked, firstVertex, 4, firstIndex, 6, Shading::mapped};
    if (passes_.outlines) {
        appendMesh(q.mesh->outline.data(), q.mesh->outline.size(), v, m, itemVerts_, &itemIndices_);
        item.vertexCount = uint32_t(itemVerts_.size() - item.firstVertex);
        item.indexCount = uint32_t(itemIndices_.size() - item.firstIndex);
    } else {
        for (int i = 0; i < 4; ++i) itemVerts_.push_back(vertex(v[i], m));
        itemIndices_.insert(itemIndices_.end(), kQuadIndices, kQuadIndices + 6);
    }
    if (q.moved()) {
        // The map's coefficients take the page's scale; its constant the offset as well.
        for (size_t k = item.firstVertex; k < itemVerts_.size(); ++k) {
            Vertex& o = itemVerts_[k];
            for (int i = 0; i < 3; ++i) {
                o.mapU[i] *= q.au;
                o.mapV[i] *= q.av;
            }
            o.mapU[2] += q.bu;
            o.mapV[2] += q.bv;
        }
    }
    keepItem(item);
}

void DeepRenderer::drawKept() {
    bool depth = false, cull = false;
    if (anyInterior_) planDeepFlush(depth, cull);
    if (depth) {
        drawOpaquePass(cull);
        glEnable(GL_BLEND);
        blendOff_ = false;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (cull && hidden_[i]) continue;
        emit(it.tex, it.blend, it.shading, &itemVerts_[it.firstVertex], it.vertexCount, &itemIndices_[it.firstIndex],
             it.indexCount, depth ? depthOf(i) : 0.0f);
    }
    if (depth) {
        drawBatch();
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
}

void DeepRenderer::dropKept() {
    Renderer::dropKept();
    interiorOf_.clear();
    interiors_.clear();
    anyInterior_ = false;
    itemPixels_ = 0;
}

namespace {
constexpr int kCell = 8;  // frame pixels a side of a culling cell
}

void DeepRenderer::cullHidden() {
    // Front to back: a quad whose every cell the interiors in front of it cover adds nothing to the
    // frame (each of those pixels is overwritten whole later); then its own interior covers cells.
    const Target& t = targets_.back();
    int gw = (t.w + kCell - 1) / kCell, gh = (t.h + kCell - 1) / kCell;
    covered_.assign(size_t(gw) * size_t(gh), 0);
    hidden_.assign(items_.size(), 0);
    float sx = float(t.w) / t.projW, sy = float(t.h) / t.projH;
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& it = items_[i];
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (uint32_t k = 0; k < it.vertexCount; ++k) {
            const Vertex& v = itemVerts_[it.firstVertex + k];
            x0 = std::min(x0, v.x * sx);
            x1 = std::max(x1, v.x * sx);
            y0 = std::min(y0, v.y * sy);
            y1 = std::max(y1, v.y * sy);
        }
        // Every cell holding a pixel centre the quad could cover, with a pixel to spare.
        int cx0 = std::max(0, int(std::floor((x0 - 1) / kCell))),
            cx1 = std::min(gw - 1, int(std::floor((x1 + 1) / kCell)));
        int cy0 = std::max(0, int(std::floor((y0 - 1) / kCell))),
            cy1 = std::min(gh - 1, int(std::floor((y1 + 1) / kCell)));
        bool hidden = true;
        for (int cy = cy0; cy <= cy1 && hidden; ++cy)
            for (int cx = cx0; cx <= cx1 && hidden; ++cx) hidden = covered_[size_t(cy) * size_t(gw) + size_t(cx)] != 0;
        if (hidden) {
            hidden_[i] = 1;
            ++culled_;
            continue;
        }
        const Interior& in = interiorOf_[i];
        for (uint32_t q = 0; in.first >= 0 && q < in.quads; ++q) {
            // The cells wholly inside this quadrilateral of the interior, a hair inside its edges.
            const Vertex* iv = &interiors_[size_t(in.first) + 4 * size_t(q)];
            float px[4], py[4];
            for (int k = 0; k < 4; ++k) {
                px[k] = iv[k].x * sx;
                py[k] = iv[k].y * sy;
            }
            float turn = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
            float sign = turn < 0 ? -1.0f : 1.0f;
            auto inside = [&](float x, float y) {
                for (int k = 0; k < 4; ++k) {
                    int n = (k + 1) % 4;
                    float ex = px[n] - px[k], ey = py[n] - py[k];
                    float c = sign * (ex * (y - py[k]) - ey * (x - px[k]));
                    if (c <= 0.01f * (std::fabs(ex) + std::fabs(ey))) return false;
                }
                return true;
            };
            float ix0 = std::min({px[0], px[1], px[2], px[3]}), ix1 = std::max({px[0], px[1], px[2], px[3]});
            float iy0 = std::min({py[0], py[1], py[2], py[3]}), iy1 = std::max({py[0], py[1], py[2], py[3]});
            int ax0 = std::max(0, int(std::ceil(ix0 / kCell))),
                ax1 = std::min(gw - 1, int(std::floor(ix1 / kCell)) - 1);
            int ay0 = std::max(0, int(std::ceil(iy0 / kCell))),
                ay1 = std::min(gh - 1, int(std::floor(iy1 / kCell)) - 1);
            if (ax0 > ax1 || ay0 > ay1) continue;
            // Each cell corner once: a cell is covered when its four corners are inside.
            int cw = ax1 - ax0 + 2, ch = ay1 - ay0 + 2;
            corners_.resize(size_t(cw) * size_t(ch));
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x)
                    corners_[size_t(y) * size_t(cw) + size_t(x)] =
                        inside(float((ax0 + x) * kCell), float((ay0 + y) * kCell));
            for (int y = 0; y + 1 < ch; ++y)
                for (int x = 0; x + 1 < cw; ++x) {
                    const uint8_t* c = &corners_[size_t(y) * size_t(cw) + size_t(x)];
                    if (c[0] && c[1] && c[cw] && c[cw + 1])
                        covered_[size_t(ay0 + y) * size_t(gw) + size_t(ax0 + x)] = 1;
                }
        }
    }
}

DeepRenderer::Map DeepRenderer::mapOf(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) const {
    // Canvas points to frame pixels, as the projection and viewport take them.
    double sx = 1, sy = 1;
    if (!targets_.empty()) {
        sx = double(targets_.back().w) / double(targets_.back().projW);
        sy = double(targets_.back().h) / double(targets_.back().projH);
    }
    double ax = a.x * sx, ay = a.y * sy;
    double x1 = b.x * sx - ax, y1 = b.y * sy - ay, x2 = c.x * sx - ax, y2 = c.y * sy - ay;
    double det = x1 * y2 - y1 * x2;
    Map m{};
    if (det == 0) return m;  // covers no pixel
    auto solve = [&](double f0, double f1, double f2, float out[3]) {
        double d1 = f1 - f0, d2 = f2 - f0;
        double dx = (d1 * y2 - d2 * y1) / det, dy = (d2 * x1 - d1 * x2) / det;
        out[0] = float(dx);
        out[1] = float(dy);
        out[2] = float(f0 - dx * ax - dy * ay);
    };
    solve(a.u, b.u, c.u, m.u);
    solve(a.v, b.v, c.v, m.v);
    return m;
}

Renderer::Vertex DeepRenderer::vertex(const QuadVertex& q, const Map& m) {
    return {q.x, q.y, 0, {m.u[0], m.u[1], m.u[2]}, {m.v[0], m.v[1], m.v[2]}, q.r, q.g, q.b, q.a};
}

void DeepRenderer::appendMesh(const SpriteMeshPoint* poly, size_t n, const QuadVertex v[4], const Map& m,
                              std::vector<Vertex>& out, std::vector<uint16_t>* indices) {
    // The picture's point (s, t) lies at (a, b) across the quad, a from corner 0 towards 1 and b from
    // 0 towards 2; mirroring and the picture's upside-down rows only turn a or b round.
    bool flipA = v[0].u != 0, flipB = v[0].v != 0;
    size_t first = out.size();
    double turn = 0;
    for (size_t i = 0; i < n; ++i) {
        const SpriteMeshPoint& p = poly[i];
        const SpriteMeshPoint& q = poly[(i + 1) % n];
        float pa = flipA ? 1 - p.u : p.u, pb = flipB ? 1 - p.v : p.v;
        float qa = flipA ? 1 - q.u : q.u, qb = flipB ? 1 - q.v : q.v;
        turn += double(pa) * qb - double(qa) * pb;
        // Bilinear in the corners: exact at a corner, so a side kept whole is the quad's own edge.
        float w0 = (1 - pa) * (1 - pb), w1 = pa * (1 - pb), w2 = (1 - pa) * pb, w3 = pa * pb;
        QuadVertex o = v[0];
        o.x = w0 * v[0].x + w1 * v[1].x + w2 * v[2].x + w3 * v[3].x;
        o.y = w0 * v[0].y + w1 * v[1].y + w2 * v[2].y + w3 * v[3].y;
        out.push_back(vertex(o, m));
    }
    // Wound as the quad's own triangles are.
    if (turn < 0) std::reverse(out.begin() + long(first), out.end());
    if (!indices) return;
    for (size_t k = 1; k + 1 < n; ++k)
        for (size_t i : {size_t(0), k, k + 1}) indices->push_back(uint16_t(i));
}

bool DeepRenderer::takesOutline(const SpriteMesh& mesh, BlendFunc blend, float pixels) {
    return !mesh.outline.empty() && keepsFrameUnderZero(blend) && pixels >= kMinOutlinePixels && mappedReady();
}

void DeepRenderer::keepInterior(const SpriteMesh& mesh, const QuadVertex v[4], const Map& m) {
    Interior& in = interiorOf_.back();
    in.first = int32_t(interiors_.size());
    in.quads = uint32_t(mesh.interior.size() / 4);
    for (size_t q = 0; q < mesh.interior.size(); q += 4) appendMesh(&mesh.interior[q], 4, v, m, interiors_, nullptr);
    anyInterior_ = true;
}

void DeepRenderer::planDeepFlush(bool& depth, bool& cull) {
    // Where the quads hardly overlap, little lies behind anything to be skipped.
    bool deep = !targets_.empty() && itemPixels_ >= double(passes_.minOverdraw) * targets_.back().w * targets_.back().h;
    depth = deep && depthUsable();
    cull = deep && passes_.hiddenCulling && colourMaskAll_;
    if (cull) cullHidden();
}

float DeepRenderer::depthOf(size_t i) const {
    // Quad i lies at depth 1 - (i + 1) / (n + 1): later quads nearer, each at a depth of its own.
    return 1.0f - 2.0f * float(i + 1) / float(items_.size() + 1);
}

void DeepRenderer::drawOpaquePass(bool cull) {
    // The opaque interiors' depths, front to back, no colour. The quads then draw as ever, each
    // where nothing opaque lies in front of it: a quad's own interior passes (equal depth) and
    // gets its colour from the quad's own triangles, so no pixel changes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    blendOff_ = true;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (size_t i = items_.size(); i-- > 0;) {
        const Interior& in = interiorOf_[i];
        if (in.first < 0 || (cull && hidden_[i])) continue;
        for (uint32_t q = 0; q < in.quads; ++q)
            emit(nullptr, kReplace, Shading::untinted, &interiors_[size_t(in.first) + 4 * q], 4, kFanIndices, 6,
                 depthOf(i));
    }
    drawBatch();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
}

}  // namespace eng
