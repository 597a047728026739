#include "engine/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x * u_proj.x - 1.0, a_pos.y * u_proj.y - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

constexpr size_t kMaxQuads = 4096;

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

Renderer::Renderer() { verts_.reserve(kMaxQuads * 4); }

Renderer::~Renderer() {
    if (program_) {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

bool Renderer::initGL() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "a_pos");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("renderer: shader program does not link");
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    locProj_ = glGetUniformLocation(program_, "u_proj");
    locTex_ = glGetUniformLocation(program_, "u_tex");
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    std::vector<uint16_t> idx;
    idx.reserve(kMaxQuads * 6);
    for (uint16_t q = 0; q < kMaxQuads; ++q) {
        uint16_t b = uint16_t(q * 4);
        for (uint16_t i : {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)})
            idx.push_back(i);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint16_t)), idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuads * 4 * sizeof(QuadVertex)), nullptr, GL_DYNAMIC_DRAW);
    return true;
}

void Renderer::reloadGL() {
    // The old context took its names with it.
    program_ = vbo_ = ibo_ = 0;
    verts_.clear();
    batchTex_ = nullptr;
    targets_.clear();
    initGL();
}

void Renderer::applyTarget(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fb);
    glViewport(0, 0, t.w, t.h);
    glUseProgram(program_);
    glUniform4f(locProj_, 2.0f / t.projW, 2.0f / t.projH, 0, 0);
    glUniform1i(locTex_, 0);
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
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::endFrame() { flush(); }

void Renderer::drawQuad(Texture2D* tex, BlendFunc blend, const QuadVertex v[4]) {
    TextureCache::get().noteDrawn(tex);
    if (!program_ || (!targets_.empty() && targets_.back().discard)) return;
    // Atlas pages: a picture's region draws from its page, and pictureless drawing from a page's
    // white patch (the batch's page, else the scene's first), so both batch with the page's pictures.
    QuadVertex onPage[4];
    if (tex && tex->page()) {
        for (int i = 0; i < 4; ++i) {
            onPage[i] = v[i];
            tex->pageUV(onPage[i].u, onPage[i].v);
        }
        v = onPage;
        tex = tex->page();
    } else if (tex && tex == TextureCache::get().white()) {
        float u = 0, w = 0;
        Texture2D* page = batchTex_ && batchTex_->whiteUV(u, w) ? batchTex_.get() : TextureCache::get().scenePage();
        if (page && page->whiteUV(u, w)) {
            for (int i = 0; i < 4; ++i) {
                onPage[i] = v[i];
                onPage[i].u = u;
                onPage[i].v = w;
            }
            v = onPage;
            tex = page;
        }
    }
    if (!verts_.empty() && (tex != batchTex_.get() || !(blend == batchBlend_) || verts_.size() >= kMaxQuads * 4))
        flush();
    // Held until the batch is drawn, whatever happens to the sprite that gave it.
    if (tex != batchTex_.get()) batchTex_.reset(tex);
    batchBlend_ = blend;
    verts_.insert(verts_.end(), v, v + 4);
}

void Renderer::drawFullRect(Color4F c) {
    if (targets_.empty() || targets_.back().discard) return;
    const Target& t = targets_.back();
    auto b = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    QuadVertex v[4] = {{0, 0, 0, 0, b(c.r), b(c.g), b(c.b), b(c.a)},
                       {t.projW, 0, 1, 0, b(c.r), b(c.g), b(c.b), b(c.a)},
                       {0, t.projH, 0, 1, b(c.r), b(c.g), b(c.b), b(c.a)},
                       {t.projW, t.projH, 1, 1, b(c.r), b(c.g), b(c.b), b(c.a)}};
    drawQuad(TextureCache::get().white(), BlendFunc::alphaBlend(), v);
}

void Renderer::flush() {
    if (verts_.empty() || !program_) {
        verts_.clear();
        batchTex_ = nullptr;
        return;
    }
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTex_ ? batchTex_->bind() : 0);
    glEnable(GL_BLEND);
    glBlendFunc(batchBlend_.src, batchBlend_.dst);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(verts_.size() * sizeof(QuadVertex)), verts_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(16));
    glDrawElements(GL_TRIANGLES, GLsizei(verts_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    verts_.clear();
    batchTex_ = nullptr;
}

void Renderer::setColorMask(bool r, bool g, bool b, bool a) {
    flush();
    glColorMask(r, g, b, a);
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
