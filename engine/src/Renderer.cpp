#include "engine/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "RendererBlend.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

using render::coversWhenOpaque;
using render::kReplace;

namespace {
// The plain program interpolates the picture's coordinates between vertices.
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
// One draw call's vertices: its indices are 16 bits.
constexpr size_t kMaxBatchVertices = 65536;
// Quads kept before a flush draws them.
constexpr size_t kMaxKept = 65536;
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
// Draw calls a flush may take before opaque pictures give up drawing unblended (Renderer::fitCalls).
constexpr size_t kCallsAFlush = 4;
// Triangles after which a frame's drawing so far is handed to the driver: a software rasteriser
// then shades it while the rest is still being sent, instead of waiting for the whole frame.
constexpr size_t kHandOverTriangles = 8192;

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

Renderer::Renderer(const RendererOptions& o) : options_(o) {}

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

void Renderer::Program::project(float projW, float projH) const {
    glUseProgram(name);
    glUniform4f(locProj, 2.0f / projW, 2.0f / projH, 0, 0);
    glUniform1i(locTex, 0);
}

bool Renderer::initGL() {
    // A derived renderer makes the mapped program when a quad first needs it.
    mapped_.name = 0;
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

void Renderer::reloadGL() {
    // The old context took its names with it.
    program_ = vbo_ = ibo_ = 0;
    plain_.name = mapped_.name = untinted_.name = 0;
    dropKept();
    targets_.clear();
    initGL();
}

void Renderer::applyTarget(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fb);
    glViewport(0, 0, t.w, t.h);
    for (const Program* p : {&mapped_, &untinted_, &plain_})
        if (p->name) p->project(t.projW, t.projH);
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

void Renderer::drawQuad(const DrawSource& src, BlendFunc blend, const QuadVertex v[4]) {
    if (recorder_ && targets_.size() == 1) recorder_->quad(src, blend, v);
    if (!program_ || (!targets_.empty() && targets_.back().discard)) return;
    keep(prepare(src, blend, v), v);
}

Renderer::Quad Renderer::prepare(const DrawSource& src, BlendFunc blend, const QuadVertex v[4]) const {
    // The quad is laid out in the picture's own coordinates (its mesh is made in them) and moved onto
    // the texture at the end.
    Quad q{src.texture, src.au, src.bu, src.av, src.bv, blend, blend, nullptr, Shading::plain};
    if (src.white) {
        Texture2D* last = items_.empty() ? nullptr : items_.back().tex;
        float u = 0, w = 0;
        if (last && last->whiteUV(u, w)) {
            q.tex = last;
            q.au = q.av = 0;
            q.bu = u;
            q.bv = w;
        }
    }
    // A parallelogram (every transform of a sprite gives one) maps onto the picture as one plane:
    // only then does the picture's mesh lie where its two triangles sample it.
    float ex = v[0].x + v[3].x - v[1].x - v[2].x, ey = v[0].y + v[3].y - v[1].y - v[2].y;
    float span = std::fabs(v[3].x - v[0].x) + std::fabs(v[3].y - v[0].y) + std::fabs(v[1].x - v[2].x) +
                 std::fabs(v[1].y - v[2].y);
    bool flat = std::fabs(ex) + std::fabs(ey) <= 1e-4f * (1 + span) && v[0].u + v[3].u == v[1].u + v[2].u &&
                v[0].v + v[3].v == v[1].v + v[2].v;
    if (flat && src.mesh) {
        // Only a quad that shows the whole picture, once, in one colour takes the picture's mesh.
        auto unit = [](float f) { return f == 0 || f == 1; };
        bool whole = unit(v[0].u) && unit(v[1].u) && v[0].u != v[1].u && v[2].u == v[0].u && v[3].u == v[1].u &&
                     unit(v[0].v) && unit(v[2].v) && v[0].v != v[2].v && v[1].v == v[0].v && v[3].v == v[2].v;
        for (int i = 1; i < 4 && whole; ++i)
            whole = v[i].r == v[0].r && v[i].g == v[0].g && v[i].b == v[0].b && v[i].a == v[0].a;
        if (whole) q.mesh = src.mesh;
    }
    // A picture opaque throughout, in one opaque colour, under a blend that then keeps nothing of the
    // frame: the same pixels without blending, which spares reading the frame back.
    if (options_.opaqueUnblended && q.mesh && q.mesh->opaque && v[0].a == 255 && coversWhenOpaque(blend))
        q.blend = kReplace;
    if (options_.untintedWhite && untinted_.name) {
        bool white = true;
        for (int i = 0; i < 4 && white; ++i) white = v[i].r == 255 && v[i].g == 255 && v[i].b == 255 && v[i].a == 255;
        if (white) q.shading = Shading::untinted;
    }
    return q;
}

void Renderer::keep(const Quad& q, const QuadVertex v[4]) {
    if (items_.size() >= kMaxKept) flush();
    Item item{q.tex, q.blend, q.asked, uint32_t(itemVerts_.size()), 4, uint32_t(itemIndices_.size()), 6, q.shading};
    bool moved = q.moved();
    for (int i = 0; i < 4; ++i) {
        float u = moved ? q.au * v[i].u + q.bu : v[i].u, w = moved ? q.av * v[i].v + q.bv : v[i].v;
        itemVerts_.push_back(Vertex{v[i].x, v[i].y, 0, {u, 0, 0}, {w, 0, 0}, v[i].r, v[i].g, v[i].b, v[i].a});
    }
    itemIndices_.insert(itemIndices_.end(), kQuadIndices, kQuadIndices + 6);
    keepItem(item);
}

void Renderer::keepItem(const Item& item) {
    // Held until the quad is drawn, whatever happens to the sprite that gave it.
    if (held_.empty() || held_.back().get() != item.tex) held_.emplace_back(item.tex);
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
    // Plain and untinted quads share a batch, which then draws plain: a program of its own for the
    // white ones would cost a draw call at every change, more than their cheaper fragments save.
    bool mappedChange = (shading == Shading::mapped) != (batchShading_ == Shading::mapped);
    if (!batch_.empty() && (tex != batchTex_ || !(blend == batchBlend_) || mappedChange ||
                            batch_.size() + n > kMaxBatchVertices))
        drawBatch();
    if (batch_.empty() || shading == Shading::mapped) batchShading_ = shading;
    else if (shading != batchShading_) batchShading_ = Shading::plain;
    batchTex_ = tex;
    batchBlend_ = blend;
    auto base = uint16_t(batch_.size());
    for (uint32_t i = 0; i < n; ++i) {
        batch_.push_back(v[i]);
        batch_.back().z = z;
    }
    for (uint32_t i = 0; i < ni; ++i) batchIndices_.push_back(uint16_t(base + idx[i]));
}

void Renderer::drawBatch() {
    if (batch_.empty()) return;
    unsigned program =
        batchShading_ == Shading::mapped ? mapped_.name : batchShading_ == Shading::untinted ? untinted_.name : 0;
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
    if (options_.handOver && unflushed_ >= kHandOverTriangles) {
        glFlush();
        unflushed_ = 0;
    }
    batch_.clear();
    batchIndices_.clear();
}

void Renderer::dropKept() {
    items_.clear();
    itemVerts_.clear();
    itemIndices_.clear();
    held_.clear();
}

void Renderer::countRuns() {
    // As emit joins them (a batch's vertex limit aside).
    runs_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!runs_.empty()) {
            const Item& last = items_[runs_.back().first];
            if (it.tex == last.tex && it.blend == last.blend &&
                (it.shading == Shading::mapped) == (last.shading == Shading::mapped)) {
                runs_.back().end = i + 1;
                continue;
            }
        }
        runs_.push_back({i, i + 1});
    }
}

void Renderer::fitCalls() {
    // An opaque picture drawn unblended takes a call of its own between the blended pictures of its
    // page. Beyond a few calls a flush (on a phone every call costs the driver's checks), such a run
    // draws with the blend it came with and joins the neighbour of its page drawn so, the smallest
    // first: the same pixels (an opaque texel under a covering blend keeps nothing of the frame), a
    // call fewer, for reading the frame under it.
    auto area = [&](const Run& r) {
        double a = 0;
        for (size_t i = r.first; i < r.end; ++i) {
            const Vertex* v = &itemVerts_[items_[i].firstVertex];
            a += std::fabs(double(v[1].x - v[0].x) * (v[2].y - v[0].y) - double(v[1].y - v[0].y) * (v[2].x - v[0].x));
        }
        return a;
    };
    for (countRuns(); runs_.size() > kCallsAFlush; countRuns()) {
        const Run* best = nullptr;
        double bestArea = 0;
        for (size_t r = 0; r < runs_.size(); ++r) {
            const Item& first = items_[runs_[r].first];
            if (!(first.blend == kReplace)) continue;
            bool same = true;
            for (size_t i = runs_[r].first; i < runs_[r].end && same; ++i) same = items_[i].asked == first.asked;
            auto joins = [&](size_t n) {
                const Item& o = items_[runs_[n].first];
                return o.tex == first.tex && o.blend == first.asked &&
                       (o.shading == Shading::mapped) == (first.shading == Shading::mapped);
            };
            if (!same || !((r > 0 && joins(r - 1)) || (r + 1 < runs_.size() && joins(r + 1)))) continue;
            double a = area(runs_[r]);
            if (!best || a < bestArea) best = &runs_[r], bestArea = a;
        }
        if (!best) return;
        for (size_t i = best->first; i < best->end; ++i) items_[i].blend = items_[i].asked;
    }
}

void Renderer::drawKept() {
    for (const Item& it : items_)
        emit(it.tex, it.blend, it.shading, &itemVerts_[it.firstVertex], it.vertexCount, &itemIndices_[it.firstIndex],
             it.indexCount, 0);
}

void Renderer::flush() {
    if (items_.empty() || !program_) {
        dropKept();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glEnable(GL_BLEND);
    blendOff_ = false;
    fitCalls();
    drawKept();
    drawBatch();
    if (blendOff_) {
        glEnable(GL_BLEND);
        blendOff_ = false;
    }
    dropKept();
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
