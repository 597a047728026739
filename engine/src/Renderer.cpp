#include "engine/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {
// Three programs. The plain one interpolates the picture's coordinates between vertices. The mapped
// one takes them from the pixel's own place through the quad's map from frame pixels to picture
// (constant over the quad): then any triangles covering a pixel, the quad's two or its outline's,
// sample the picture at exactly one place. With meshes on, a quad that may take an outline draws
// mapped, with the outline or (outlines off) without, and the two give the same pixels.
const char* kPlainVertexShader = R"(
attribute vec3 a_pos;
attribute float a_u;
attribute float a_v;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x * u_proj.x - 1.0, a_pos.y * u_proj.y - 1.0, a_pos.z, 1.0);
    v_uv = vec2(a_u, a_v);
    v_color = a_color;
}
)";
const char* kPlainFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";
// Quads whose corners are all plain white take the picture as it is: multiplying by one changes no
// value, and on a software rasteriser the colour's interpolation and product are a good share of a
// fragment's cost.
const char* kUntintedVertexShader = R"(
attribute vec3 a_pos;
attribute float a_u;
attribute float a_v;
uniform vec4 u_proj;
varying vec2 v_uv;
void main() {
    gl_Position = vec4(a_pos.x * u_proj.x - 1.0, a_pos.y * u_proj.y - 1.0, a_pos.z, 1.0);
    v_uv = vec2(a_u, a_v);
}
)";
const char* kUntintedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv);
}
)";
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

// One draw call's vertices: its indices are 16 bits.
constexpr size_t kMaxBatchVertices = 65536;
// Quads kept before a flush; each needs a depth value of its own in a buffer of 16 bits or more.
constexpr size_t kMaxItems16 = 16384, kMaxItems24 = 65536;
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
const uint16_t kFanIndices[6] = {0, 1, 2, 0, 2, 3};  // a quadrilateral listed round its edge
// Frame pixels a quad must cover before its outline pays: on a software rasteriser every inner
// edge of a fan costs a row of partly covered blocks, shaded whole, which on a small quad is more
// than the margins it leaves out.
constexpr float kMinOutlinePixels = 128 * 128;
// Triangles after which a frame's drawing so far is handed to the driver: a software rasteriser
// then shades it while the rest is still being sent, instead of waiting for the whole frame.
constexpr size_t kHandOverTriangles = 8192;

// Where a zero fragment leaves the frame as it is, so an outline may leave out the zero texels.
bool keepsFrameUnderZero(BlendFunc b) {
    return b.dst == GL_ONE || b.dst == GL_ONE_MINUS_SRC_ALPHA || b.dst == GL_ONE_MINUS_SRC_COLOR;
}

// Where a fragment of alpha 1 covers the frame whatever it held.
bool coversWhenOpaque(BlendFunc b) {
    return (b.src == GL_SRC_ALPHA || b.src == GL_ONE) && b.dst == GL_ONE_MINUS_SRC_ALPHA;
}

// The frame takes the fragment as it is: drawn with blending off.
constexpr BlendFunc kReplace{GL_ONE, GL_ZERO};


GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log("renderer: shader does not compile: %s", buf);
    }
    return s;
}
}  // namespace

Renderer::Renderer(const RendererOptions& o)
    : minOverdraw_(o.minOverdraw), meshes_(o.meshes), depth_(o.opaqueDepth), cull_(o.hiddenCulling),
      handOver_(o.handOver), unblended_(o.opaqueUnblended), skipTint_(o.untintedWhite) {}

Renderer::~Renderer() {
    if (program_) {
        glDeleteProgram(plain_.name);
        if (mapped_.name) glDeleteProgram(mapped_.name);
        if (untinted_.name) glDeleteProgram(untinted_.name);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

bool Renderer::Program::build(const char* vsSrc, const char* fsSrc, std::initializer_list<const char*> attributes) {
    GLuint vs = compile(GL_VERTEX_SHADER, vsSrc);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fsSrc);
    name = glCreateProgram();
    glAttachShader(name, vs);
    glAttachShader(name, fs);
    GLuint at = 0;
    for (const char* a : attributes) glBindAttribLocation(name, at++, a);
    glLinkProgram(name);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("renderer: shader program does not link");
        glDeleteProgram(name);
        name = 0;
        return false;
    }
    locProj = glGetUniformLocation(name, "u_proj");
    locTex = glGetUniformLocation(name, "u_tex");
    return true;
}

bool Renderer::initGL() {
    depthBits_.clear();
    // The mapped program is made when a quad first needs it: most frames never do.
    mapped_.name = 0;
    mappedFailed_ = false;
    if (!plain_.build(kPlainVertexShader, kPlainFragmentShader, {"a_pos", "a_u", "a_v", "a_color"})) {
        program_ = 0;
        return false;
    }
    program_ = plain_.name;
    // Without it every quad keeps the plain program.
    if (!untinted_.build(kUntintedVertexShader, kUntintedFragmentShader, {"a_pos", "a_u", "a_v"}))
        untinted_.name = 0;
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    return true;
}

bool Renderer::mappedReady() {
    if (mapped_.name) return true;
    if (mappedFailed_) return false;
    if (!mapped_.build(kMappedVertexShader, kMappedFragmentShader, {"a_pos", "a_mapU", "a_mapV", "a_color"})) {
        mappedFailed_ = true;  // outlines are then never drawn, and every quad draws plain
        return false;
    }
    if (!targets_.empty()) {
        glUseProgram(mapped_.name);
        glUniform4f(mapped_.locProj, 2.0f / targets_.back().projW, 2.0f / targets_.back().projH, 0, 0);
        glUniform1i(mapped_.locTex, 0);
    }
    return true;
}

void Renderer::reloadGL() {
    // The old context took its names with it.
    program_ = vbo_ = ibo_ = 0;
    plain_.name = mapped_.name = untinted_.name = 0;
    items_.clear();
    itemVerts_.clear();
    itemIndices_.clear();
    interiors_.clear();
    held_.clear();
    anyInterior_ = false;
    itemPixels_ = 0;
    targets_.clear();
    initGL();
}

void Renderer::setMeshes(bool on) {
    flush();
    meshes_ = on;
}

void Renderer::setOpaqueDepth(bool on) {
    flush();
    depth_ = on;
}

void Renderer::setHiddenCulling(bool on) {
    flush();
    cull_ = on;
}

void Renderer::setMinOverdraw(float times) {
    flush();
    minOverdraw_ = times;
}

void Renderer::applyTarget(Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fb);
    glViewport(0, 0, t.w, t.h);
    for (Program* p : {&mapped_, &untinted_, &plain_}) {
        if (!p->name) continue;
        glUseProgram(p->name);
        glUniform4f(p->locProj, 2.0f / t.projW, 2.0f / t.projH, 0, 0);
        glUniform1i(p->locTex, 0);
    }
    t.depthBits = depthBitsOf(t.fb);
}

int Renderer::depthBitsOf(unsigned fb) {
    // Asked once a framebuffer and context: on WebGL the query is a round trip to the GPU process.
    for (const auto& [name, bits] : depthBits_)
        if (name == fb) return bits;
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    depthBits_.emplace_back(fb, int(bits));
    return bits;
}

void Renderer::beginFrame(int frameW, int frameH, Size canvas, bool discard) {
    targets_.clear();
    targets_.push_back({defaultFb_, frameW, frameH, canvas.width, canvas.height, discard});
    if (discard) return;
    applyTarget(targets_.back());
    applyDefaultState();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::applyDefaultState() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    colourMaskAll_ = true;
}

void Renderer::endFrame() {
    flush();
    if (recorder_) recorder_->frameEnded();
}

bool Renderer::depthUsable() const {
    return depth_ && colourMaskAll_ && !targets_.empty() && targets_.back().depthBits >= 16;
}

bool Renderer::interiorsWanted() const { return colourMaskAll_ && !targets_.empty() && (cull_ || depthUsable()); }

namespace {
constexpr int kCell = 8;  // frame pixels a side of a culling cell
}

void Renderer::cullHidden() {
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
        int cx0 = std::max(0, int(std::floor((x0 - 1) / kCell))), cx1 = std::min(gw - 1, int(std::floor((x1 + 1) / kCell)));
        int cy0 = std::max(0, int(std::floor((y0 - 1) / kCell))), cy1 = std::min(gh - 1, int(std::floor((y1 + 1) / kCell)));
        bool hidden = true;
        for (int cy = cy0; cy <= cy1 && hidden; ++cy)
            for (int cx = cx0; cx <= cx1 && hidden; ++cx) hidden = covered_[size_t(cy) * size_t(gw) + size_t(cx)] != 0;
        if (hidden) {
            hidden_[i] = 1;
            ++culled_;
            continue;
        }
        for (uint32_t q = 0; it.interior >= 0 && q < it.interiorQuads; ++q) {
            // The cells wholly inside this quadrilateral of the interior, a hair inside its edges.
            const Vertex* iv = &interiors_[size_t(it.interior) + 4 * size_t(q)];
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
            int ax0 = std::max(0, int(std::ceil(ix0 / kCell))), ax1 = std::min(gw - 1, int(std::floor(ix1 / kCell)) - 1);
            int ay0 = std::max(0, int(std::ceil(iy0 / kCell))), ay1 = std::min(gh - 1, int(std::floor(iy1 / kCell)) - 1);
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

Renderer::Map Renderer::mapOf(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) const {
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

Renderer::Vertex Renderer::vertex(const QuadVertex& q, const Map& m) {
    return {q.x, q.y, 0, {m.u[0], m.u[1], m.u[2]}, {m.v[0], m.v[1], m.v[2]}, q.r, q.g, q.b, q.a};
}

void Renderer::appendMesh(const SpriteMeshPoint* poly, size_t n, const QuadVertex v[4], const Map& m,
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

void Renderer::drawQuad(const DrawSource& src, BlendFunc blend, const QuadVertex v[4]) {
    if (recorder_ && targets_.size() == 1) recorder_->quad(src, blend, v);
    if (!program_ || (!targets_.empty() && targets_.back().discard)) return;
    // The quad is laid out in the picture's own coordinates (its mesh is made in them) and moved onto
    // the texture at the end: u' = au * u + bu.
    Texture2D* tex = src.texture;
    float au = src.au, bu = src.bu, av = src.av, bv = src.bv;
    if (src.white) {
        Texture2D* last = items_.empty() ? nullptr : items_.back().tex;
        float u = 0, w = 0;
        if (last && last->whiteUV(u, w)) {
            tex = last;
            au = av = 0;
            bu = u;
            bv = w;
        }
    }
    bool moved = au != 1 || bu != 0 || av != 1 || bv != 0;
    bool depth = depthUsable();
    if (items_.size() >= (depth && targets_.back().depthBits < 24 ? kMaxItems16 : kMaxItems24)) flush();
    Item item{tex, blend, uint32_t(itemVerts_.size()), 4, uint32_t(itemIndices_.size()), 6, -1, 0, Shading::plain};
    // A parallelogram (every transform of a sprite gives one) maps onto the picture as one plane:
    // only then do the picture's outline and interior lie where its two triangles sample them.
    float ex = v[0].x + v[3].x - v[1].x - v[2].x, ey = v[0].y + v[3].y - v[1].y - v[2].y;
    float span = std::fabs(v[3].x - v[0].x) + std::fabs(v[3].y - v[0].y) + std::fabs(v[1].x - v[2].x) +
                 std::fabs(v[1].y - v[2].y);
    bool flat = std::fabs(ex) + std::fabs(ey) <= 1e-4f * (1 + span) && v[0].u + v[3].u == v[1].u + v[2].u &&
                v[0].v + v[3].v == v[1].v + v[2].v;
    const SpriteMesh* mesh = flat ? src.mesh : nullptr;
    if (mesh) {
        // Only a quad that shows the whole picture, once, in one colour takes the picture's mesh.
        auto unit = [](float f) { return f == 0 || f == 1; };
        bool whole = unit(v[0].u) && unit(v[1].u) && v[0].u != v[1].u && v[2].u == v[0].u && v[3].u == v[1].u &&
                     unit(v[0].v) && unit(v[2].v) && v[0].v != v[2].v && v[1].v == v[0].v && v[3].v == v[2].v;
        for (int i = 1; i < 4 && whole; ++i)
            whole = v[i].r == v[0].r && v[i].g == v[0].g && v[i].b == v[0].b && v[i].a == v[0].a;
        if (!whole) mesh = nullptr;
    }
    // A picture opaque throughout, in one opaque colour, under a blend that then keeps nothing of the
    // frame: the same pixels without blending, which spares reading the frame back.
    if (unblended_ && mesh && mesh->opaque && v[0].a == 255 && coversWhenOpaque(blend)) item.blend = kReplace;
    float sx = targets_.empty() ? 1 : float(targets_.back().w) / targets_.back().projW;
    float sy = targets_.empty() ? 1 : float(targets_.back().h) / targets_.back().projH;
    float pixels = std::fabs((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x)) * sx * sy;
    itemPixels_ += pixels;
    bool outline = meshes_ && mesh && !mesh->outline.empty() && keepsFrameUnderZero(blend) &&
                   pixels >= kMinOutlinePixels && mappedReady();
    Map m{};
    if (outline) {
        m = mapOf(v[0], v[1], v[2]);
        item.shading = Shading::mapped;
    } else if (skipTint_ && untinted_.name) {
        bool white = true;
        for (int i = 0; i < 4 && white; ++i) white = v[i].r == 255 && v[i].g == 255 && v[i].b == 255 && v[i].a == 255;
        if (white) item.shading = Shading::untinted;
    }
    if (outline && outlines_) {
        size_t before = itemIndices_.size();
        appendMesh(mesh->outline.data(), mesh->outline.size(), v, m, itemVerts_, &itemIndices_);
        item.vertexCount = uint32_t(itemVerts_.size() - item.firstVertex);
        item.indexCount = uint32_t(itemIndices_.size() - before);
    } else {
        for (int i = 0; i < 4; ++i)
            itemVerts_.push_back(outline ? vertex(v[i], m)
                                         : Vertex{v[i].x, v[i].y, 0, {v[i].u, 0, 0}, {v[i].v, 0, 0}, v[i].r, v[i].g,
                                                  v[i].b, v[i].a});
        itemIndices_.insert(itemIndices_.end(), kQuadIndices, kQuadIndices + 6);
    }
    if (mesh && !mesh->interior.empty() && v[0].a == 255 && coversWhenOpaque(blend) && interiorsWanted()) {
        item.interior = int32_t(interiors_.size());
        item.interiorQuads = uint32_t(mesh->interior.size() / 4);
        for (size_t q = 0; q < mesh->interior.size(); q += 4) appendMesh(&mesh->interior[q], 4, v, m, interiors_, nullptr);
        anyInterior_ = true;
    }
    if (moved) {
        for (size_t k = item.firstVertex; k < itemVerts_.size(); ++k) {
            Vertex& o = itemVerts_[k];
            if (item.shading == Shading::mapped) {
                // The map's coefficients take the page's scale; its constant the offset as well.
                for (int i = 0; i < 3; ++i) {
                    o.mapU[i] *= au;
                    o.mapV[i] *= av;
                }
                o.mapU[2] += bu;
                o.mapV[2] += bv;
            } else {
                o.mapU[0] = au * o.mapU[0] + bu;
                o.mapV[0] = av * o.mapV[0] + bv;
            }
        }
    }
    // Held until the quad is drawn, whatever happens to the sprite that gave it.
    if (held_.empty() || held_.back().get() != tex) held_.emplace_back(tex);
    items_.push_back(item);
}

void Renderer::drawFullRect(const DrawSource& white, Color4F c) {
    if (targets_.empty() || targets_.back().discard) return;
    const Target& t = targets_.back();
    auto b = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    QuadVertex v[4] = {{0, 0, 0, 0, b(c.r), b(c.g), b(c.b), b(c.a)},
                       {t.projW, 0, 1, 0, b(c.r), b(c.g), b(c.b), b(c.a)},
                       {0, t.projH, 0, 1, b(c.r), b(c.g), b(c.b), b(c.a)},
                       {t.projW, t.projH, 1, 1, b(c.r), b(c.g), b(c.b), b(c.a)}};
    drawQuad(white, BlendFunc::alphaBlend(), v);
}

void Renderer::emit(Texture2D* tex, BlendFunc blend, Shading shading, const Vertex* v, uint32_t n, const uint16_t* idx,
                    uint32_t ni, float z) {
    if (!batch_.empty() && (tex != batchTex_ || !(blend == batchBlend_) || shading != batchShading_ ||
                            batch_.size() + n > kMaxBatchVertices))
        drawBatch();
    batchTex_ = tex;
    batchBlend_ = blend;
    batchShading_ = shading;
    auto base = uint16_t(batch_.size());
    for (uint32_t i = 0; i < n; ++i) {
        batch_.push_back(v[i]);
        batch_.back().z = z;
    }
    for (uint32_t i = 0; i < ni; ++i) batchIndices_.push_back(uint16_t(base + idx[i]));
}

void Renderer::drawBatch() {
    if (batch_.empty()) return;
    unsigned program = batchShading_ == Shading::mapped ? mapped_.name : batchShading_ == Shading::untinted ? untinted_.name : 0;
    glUseProgram(program ? program : plain_.name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTex_ ? batchTex_->bind() : 0);
    bool replace = batchBlend_ == kReplace;
    if (replace != blendOff_) {
        if (replace) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
        blendOff_ = replace;
    }
    if (!replace) glBlendFunc(batchBlend_.src, batchBlend_.dst);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batchIndices_.size() * sizeof(uint16_t)), batchIndices_.data(),
                 GL_STREAM_DRAW);
    GLint width = batchShading_ == Shading::mapped ? 3 : 1;  // the map, or u and v alone
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, width, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mapU)));
    glVertexAttribPointer(2, width, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mapV)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glDrawElements(GL_TRIANGLES, GLsizei(batchIndices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    unflushed_ += batchIndices_.size() / 3;
    if (handOver_ && unflushed_ >= kHandOverTriangles) {
        glFlush();
        unflushed_ = 0;
    }
    batch_.clear();
    batchIndices_.clear();
}

void Renderer::flush() {
    if (items_.empty() || !program_) {
        items_.clear();
        itemVerts_.clear();
        itemIndices_.clear();
        interiors_.clear();
        held_.clear();
        anyInterior_ = false;
        itemPixels_ = 0;
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    // Where the quads hardly overlap, little lies behind anything to be skipped.
    bool deep = !targets_.empty() && itemPixels_ >= double(minOverdraw_) * targets_.back().w * targets_.back().h;
    bool depth = deep && anyInterior_ && depthUsable();
    size_t n = items_.size();
    bool cull = deep && anyInterior_ && cull_ && colourMaskAll_;
    if (cull) cullHidden();
    auto shown = [&](size_t i) { return !cull || !hidden_[i]; };
    // Quad i lies at depth 1 - (i + 1) / (n + 1): later quads nearer, each at a depth of its own.
    auto zOf = [n, depth](size_t i) { return depth ? 1.0f - 2.0f * float(i + 1) / float(n + 1) : 0.0f; };
    if (depth) {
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
        for (size_t i = n; i-- > 0;) {
            const Item& it = items_[i];
            if (it.interior < 0 || !shown(i)) continue;
            for (uint32_t q = 0; q < it.interiorQuads; ++q)
                emit(nullptr, kReplace, Shading::untinted, &interiors_[size_t(it.interior) + 4 * q], 4, kFanIndices, 6, zOf(i));
        }
        drawBatch();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    }
    glEnable(GL_BLEND);
    blendOff_ = false;
    for (size_t i = 0; i < n; ++i) {
        const Item& it = items_[i];
        if (!shown(i)) continue;
        emit(it.tex, it.blend, it.shading, &itemVerts_[it.firstVertex], it.vertexCount, &itemIndices_[it.firstIndex],
             it.indexCount, zOf(i));
    }
    drawBatch();
    if (blendOff_) {
        glEnable(GL_BLEND);
        blendOff_ = false;
    }
    if (depth) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    items_.clear();
    itemVerts_.clear();
    itemIndices_.clear();
    interiors_.clear();
    held_.clear();
    anyInterior_ = false;
    itemPixels_ = 0;
    batchTex_ = nullptr;
}

void Renderer::setColorMask(bool r, bool g, bool b, bool a) {
    flush();
    glColorMask(r, g, b, a);
    colourMaskAll_ = r && g && b && a;
}

void Renderer::pushTarget(unsigned fb, int w, int h) {
    flush();
    targets_.push_back({fb, w, h, float(w), float(h)});
    applyTarget(targets_.back());
}

void Renderer::popTarget() {
    flush();
    if (!targets_.empty()) targets_.pop_back();
    if (!targets_.empty()) applyTarget(targets_.back());
    else glBindFramebuffer(GL_FRAMEBUFFER, defaultFb_);
}

void Renderer::clear(Color4F c) {
    flush();
    if (!targets_.empty() && targets_.back().discard) return;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace eng
