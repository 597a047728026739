// N rotated, scaled sprites from five of the game's own pictures (from the built asset folder, with
// their meshes), drawn each frame through our engine (a layer of sprites, the director's frame, our
// renderer on the offscreen context): plain quads through the game's renderer, and through the one
// with the passes for deep frames (DeepRenderer) tight meshes, meshes with the opaque interiors
// drawn first with depth, and hidden quads culled as well; and through SDL's own 2D renderer, with the same pictures,
// places, angles and scales on a frame of the same size. Every frame ends with glFinish, so the
// times include the rasterising. A table of all four and their ratios is printed after the runs.
// With BENCH_FRAMES=FILE it first replays the game's own frames recorded in FILE (see below);
// BENCH_GAME_ONLY=1 stops after those.
#include <SDL.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/EglOffscreen.h"
#include "deep/DeepRenderer.h"
#include "engine/Engine.h"
#include "engine/Picture.h"
#include "engine/TextureCache.h"

namespace {

constexpr int kFrameW = 960, kFrameH = 640;
// Pictures with real transparent margins: round, pointed, opaque in the middle, wide.
const char* const kPictureFiles[] = {"bubbles.png", "CowSoundParticels/star.png", "loading scene/milk-drum.png",
                                     "milk scene/cows/1.png", "store scene/box loading/truck.png"};
constexpr int kPictures = int(std::size(kPictureFiles));
// A sprite's longer side on the frame, at scale 1 (BENCH_SPRITE_SIDE sets another).
const float kSpriteSide = [] {
    const char* s = std::getenv("BENCH_SPRITE_SIDE");
    float f = s ? std::strtof(s, nullptr) : 0;
    return f >= 1 && f <= 1024 ? f : 64.0f;
}();
constexpr int kSpriteCounts[] = {100, 1000, 5000, 10000, 20000};
// Sprites (two triangles each) after which both sides hand the frame drawn so far to the driver.
constexpr size_t kHandOverSprites = 4096;
// Frames each side draws in a repetition, whatever the size: enough for a median that holds.
constexpr int kFramesPerRepetition = 50;

std::string assetDir() {
    const char* d = std::getenv("BENCH_ASSETS");
    return d ? d : VELLOMAR_BENCH_ASSETS;
}

// Where sprite i goes. Consecutive sprites share a picture in runs, as the sprites of one layer of a
// game scene mostly do, so batching has something to find.
struct Placement {
    float x, y, rotation, scale;
    int picture;
};

// Scattered but the same in every run.
uint32_t scatter(uint32_t i, uint32_t salt) {
    uint32_t h = (i + 1) * 2654435761u ^ salt;
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

std::vector<Placement> placements(int n) {
    std::vector<Placement> out;
    out.reserve(size_t(n));
    int picture = 0, runLeft = 0;
    for (int i = 0; i < n; ++i) {
        if (runLeft == 0) {
            picture = (picture + 1 + i % 3) % kPictures;
            runLeft = 10 + (i * 7) % 31;  // runs of 10 to 40
        }
        --runLeft;
        auto u = uint32_t(i);
        out.push_back({float(16 + scatter(u, 0x5eed) % (kFrameW - 32)), float(16 + scatter(u, 0xbeef) % (kFrameH - 32)),
                       float(scatter(u, 0xa11) % 360), 0.5f + float(scatter(u, 0x5ca1e) % 8) / 8.0f, picture});
    }
    return out;
}

// A picture's RGBA rows, top first, decoded as the game decodes it.
bool picturePixels(int k, std::vector<uint8_t>& px, int& w, int& h, std::string& error) {
    std::string path = assetDir() + "/" + kPictureFiles[k];
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path + " (build the assets, or set BENCH_ASSETS)";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    if (!eng::decodePicture(bytes, px, w, h, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The angle of a sprite in a frame: every sprite turns a degree a frame.
float angleAt(const Placement& p, long frame) { return std::fmod(p.rotation + float(frame), 360.0f); }

// ---------------------------------------------------------------------------------------------
// Our engine.

// Our renderers on one context: the game's own, and the same with the passes for deep frames
// (each side draws through one of them, so what the game runs is measured as it is).
struct OurRenderers {
    eng::Renderer* game = nullptr;
    eng::DeepRenderer* deep = nullptr;
    // Our context on a surface of the window system's kind, as SDL draws into (see
    // EglOffscreen::Target), and both renderers drawing into it; false (with `error`) when either fails.
    bool open(platform::EglOffscreen& gl, int w, int h, std::string& error) {
        if (!gl.create(w, h, error, platform::EglOffscreen::Target::surface)) return false;
        game = new eng::Renderer();
        deep = new eng::DeepRenderer();
        for (eng::Renderer* r : std::initializer_list<eng::Renderer*>{game, deep}) {
            if (!r->initGL()) {
                error = "renderer cannot initialise";
                return false;
            }
            r->setDefaultFramebuffer(gl.framebuffer());
        }
        return true;
    }
    void close() {
        delete game;
        delete deep;
        game = deep = nullptr;
    }
};

struct Ours {
    platform::EglOffscreen gl;
    OurRenderers both;
    eng::Renderer* renderer = nullptr;  // the side's, one of both
    eng::Texture2D* pictures[kPictures] = {};
    std::vector<eng::Sprite*> sprites;  // owned by the running scene
    std::string error;

    bool open() {
        if (!both.open(gl, kFrameW, kFrameH, error)) return false;
        renderer = both.game;
        auto* view = eng::GLView::getShared();
        view->setFrameSize(kFrameW, kFrameH);
        view->setDesignResolutionSize(kFrameW, kFrameH, eng::ResolutionPolicy::ExactFit);
        auto* d = eng::Director::getInstance();
        d->setOpenGLView(view);
        d->setRenderer(renderer);
        // Through the texture cache, as the game loads them, so their meshes come with them.
        eng::FileUtils::get().setAssetRoot(assetDir());
        for (int k = 0; k < kPictures; ++k) {
            pictures[k] = eng::TextureCache::get().addImage(kPictureFiles[k]);
            if (pictures[k]->isPlaceholder()) {
                error = std::string("cannot load ") + kPictureFiles[k] + " from " + assetDir();
                return false;
            }
            pictures[k]->retain();
        }
        return true;
    }

    // 0: plain quads (the game's renderer), 1: meshes, 2: meshes and opaque interiors with depth,
    // 3: and hidden quads culled.
    void setMode(int m) {
        eng::DeepPasses p = both.deep->passes();
        p.meshes = m >= 1;
        p.opaqueDepth = m >= 2;
        p.hiddenCulling = m >= 3;
        both.deep->setPasses(p);
        renderer = m == 0 ? both.game : both.deep;
        eng::Director::getInstance()->setRenderer(renderer);
    }

    // A scene of one layer holding the sprites, running at once.
    void build(const std::vector<Placement>& ps) {
        gl.makeCurrent();
        auto* d = eng::Director::getInstance();
        d->reset();
        sprites.clear();
        auto* layer = eng::Layer::create();
        for (const Placement& p : ps) {
            auto* s = eng::Sprite::createWithTexture(pictures[p.picture]);
            s->setPosition(p.x, p.y);
            s->setRotation(p.rotation);
            eng::Size size = pictures[p.picture]->getContentSize();
            s->setScale(p.scale * kSpriteSide / std::max(size.width, size.height));
            layer->addChild(s);
            sprites.push_back(s);
        }
        auto* scene = eng::Scene::create();
        scene->addChild(layer);
        d->runWithScene(scene);
    }

    void frame(const std::vector<Placement>& ps, long n) {
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(angleAt(ps[i], n));
        eng::Director::getInstance()->mainLoop(1.0 / 60);
        glFinish();
    }

    void close() {
        gl.makeCurrent();
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setRenderer(nullptr);
        for (auto* p : pictures)
            if (p) p->release();
        eng::TextureCache::get().removeAllTextures();
        both.close();
        renderer = nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// SDL's 2D renderer, on its offscreen video driver and Mesa's GLES2 when it can have them.

// SDL's settings on both of its sides.
void sdlHints() {
    // The offscreen driver needs no display; the caller's environment may name another.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // SDL batches its draws only by default when no driver is named; it must not lose that.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The same filtering as our textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* pictures[kPictures] = {};
    int sizes[kPictures][2] = {};
    SDL_GLContext context = nullptr;  // null for the software renderer
    void (*finish)() = nullptr;
    void (*flushGl)() = nullptr;
    std::string backend, glRenderer, error;

    bool open() {
        sdlHints();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        // The same framebuffer format as ours, RGBA8 (SDL's default has no alpha channel to blend).
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window = SDL_CreateWindow("renderer bench", 0, 0, kFrameW, kFrameH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!window) window = SDL_CreateWindow("renderer bench", 0, 0, kFrameW, kFrameH, SDL_WINDOW_HIDDEN);
        if (!window) {
            error = std::string("SDL window: ") + SDL_GetError();
            return false;
        }
        for (const char* driver : {"opengles2", "opengl", "software"}) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
            renderer = SDL_CreateRenderer(window, -1, 0);
            if (renderer) break;
        }
        if (!renderer) {
            error = std::string("SDL renderer: ") + SDL_GetError();
            return false;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        backend = info.name;
        context = SDL_GL_GetCurrentContext();
        if (context) {
            finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
            flushGl = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
            auto getString = reinterpret_cast<const GLubyte* (*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
            auto getInteger = reinterpret_cast<void (*)(GLenum, GLint*)>(SDL_GL_GetProcAddress("glGetIntegerv"));
            if (getString && getString(GL_RENDERER)) glRenderer = reinterpret_cast<const char*>(getString(GL_RENDERER));
            GLint alpha = 0;
            if (getInteger) getInteger(GL_ALPHA_BITS, &alpha);
            glRenderer += ", " + std::to_string(alpha) + " alpha bits";
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (w != kFrameW || h != kFrameH) {
            error = "SDL's output is " + std::to_string(w) + "x" + std::to_string(h);
            return false;
        }
        for (int k = 0; k < kPictures; ++k) {
            std::vector<uint8_t> px;
            if (!picturePixels(k, px, sizes[k][0], sizes[k][1], error)) return false;
            pictures[k] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sizes[k][0],
                                            sizes[k][1]);
            if (!pictures[k]) {
                error = std::string("SDL texture: ") + SDL_GetError();
                return false;
            }
            SDL_UpdateTexture(pictures[k], nullptr, px.data(), sizes[k][0] * 4);
            SDL_SetTextureBlendMode(pictures[k], SDL_BLENDMODE_BLEND);
        }
        return true;
    }

    // SDL remembers which context it made current and does nothing when asked for that one again;
    // after our context was used on this thread, let go first so that SDL's really is current.
    void takeContext() {
        if (!context) return;
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_MakeCurrent(window, context);
    }

    void frame(const std::vector<Placement>& ps, long n) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        size_t drawn = 0;
        for (const Placement& p : ps) {
            // On equal terms with ours, which hands a long frame to the driver every 8192 triangles
            // so that the rasteriser starts while the rest is sent: SDL's batch is sent the same way.
            if (++drawn % kHandOverSprites == 0) {
                SDL_RenderFlush(renderer);
                if (flushGl) flushGl();
            }
            const int* wh = sizes[p.picture];
            float scale = p.scale * kSpriteSide / float(std::max(wh[0], wh[1]));
            float w = float(wh[0]) * scale, h = float(wh[1]) * scale;
            // Canvas points are y up; SDL's are y down. Both turn clockwise on the screen.
            SDL_FRect dst{p.x - w / 2, float(kFrameH) - p.y - h / 2, w, h};
            SDL_RenderCopyExF(renderer, pictures[p.picture], nullptr, &dst, angleAt(p, n), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
        if (finish) {
            finish();
        } else {
            uint8_t px[4];
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
        }
    }

    // The frame's pixels, RGBA rows top first.
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> px(size_t(kFrameW) * kFrameH * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kFrameW * 4);
        return px;
    }

    void close() {
        takeContext();
        for (auto* t : pictures)
            if (t) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Ours* ours = nullptr;
Sdl* sdl = nullptr;

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr int kOurs = 4;  // ours plain, meshes, meshes + depth, meshes + depth + culling; then SDL
constexpr int kSides = kOurs + 1;
const char* const kSideNames[kSides] = {"plain", "meshes", "depth", "cull", "sdl"};

// Each iteration draws one frame each way, timing each alone, so a machine whose load changes
// (other builds, other tests) weighs on all alike. The iteration's time is the sum; the counters
// hold each side's own figures: the median frame time and means of CPU time. CPU time is the whole
// process's (the rasteriser's threads too): the work done, whatever else the machine does. Thread
// time is the calling thread's alone: the renderer and the driver's front end, without the rasterising.
void BM_Renderers(benchmark::State& state) {
    if (!ours || !sdl) {
        state.SkipWithError(!ours ? "no offscreen context for our renderer" : "no SDL renderer");
        return;
    }
    auto ps = placements(int(state.range(0)));
    ours->build(ps);
    long n = 0;
    for (int m = 0; m < kOurs; ++m) {  // first upload of the pictures on both sides
        ours->setMode(m);
        ours->frame(ps, n);
    }
    sdl->takeContext();
    sdl->frame(ps, n++);
    std::vector<double> wall[kSides];
    double cpu[kSides] = {}, thread[kSides] = {};
    long draws[kOurs] = {}, culled = 0;
    for (auto _ : state) {
        double took = 0;
        // Who goes first changes every frame, so no side always follows another.
        for (int k = 0; k < kSides; ++k) {
            int side = (k + int(n)) % kSides;
            if (side < kOurs) {
                ours->gl.makeCurrent();
                ours->setMode(side);
                ours->renderer->resetDrawCalls();
                ours->both.deep->resetCulledQuads();
            } else {
                sdl->takeContext();
            }
            double w0 = seconds(CLOCK_MONOTONIC), c0 = seconds(CLOCK_PROCESS_CPUTIME_ID),
                   t0 = seconds(CLOCK_THREAD_CPUTIME_ID);
            if (side < kOurs) ours->frame(ps, n); else sdl->frame(ps, n);
            double w = seconds(CLOCK_MONOTONIC) - w0;
            wall[side].push_back(w);
            cpu[side] += seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
            thread[side] += seconds(CLOCK_THREAD_CPUTIME_ID) - t0;
            if (side < kOurs) {
                draws[side] += ours->renderer->drawCalls();
                culled += side == 3 ? ours->both.deep->culledQuads() : 0;
            }
            took += w;
        }
        ++n;
        state.SetIterationTime(took);
    }
    ours->gl.makeCurrent();
    double frames = double(state.iterations());
    // The median frame: a frame whose rasteriser threads were put aside by another program does not
    // move it, as it would move a mean.
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["culled"] = double(culled) / frames;
    double med[kSides];
    for (int side = 0; side < kSides; ++side) med[side] = median(wall[side]);
    for (int side = 0; side < kSides; ++side) {
        std::string name = kSideNames[side];
        state.counters[name + "_ms"] = med[side] * 1e3;
        state.counters[name + "_cpu_ms"] = cpu[side] * 1e3 / frames;
        state.counters[name + "_thread_ms"] = thread[side] * 1e3 / frames;
        if (side < kOurs) {
            state.counters[name + "_draws"] = double(draws[side]) / frames;
            state.counters["sdl/" + name] = med[kOurs] / med[side];
        }
    }
}

// Prints the usual console lines, then all four side by side.
class SideBySide : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With repetitions, the median stands for the set.
            bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "median") continue;
            Row& row = rows_[std::stol(r.run_name.args)];
            if (!aggregate && row.fromAggregate) continue;
            row.fromAggregate = aggregate;
            for (const auto& [name, counter] : r.counters) row.values[name] = counter.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n| sprites | plain ms | meshes ms | +depth ms | +culling ms | SDL ms | SDL / plain | SDL / meshes | "
                    "SDL / +depth | SDL / +culling | CPU ms plain / meshes / +depth / +culling / SDL | "
                    "draw calls plain / meshes / +depth / +culling | quads culled |\n"
                    "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
        for (auto& [n, row] : rows_) {
            auto v = [&](const std::string& k) { return row.values.count(k) ? row.values.at(k) : 0.0; };
            std::printf("| %ld | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | "
                        "%.1f / %.1f / %.1f / %.1f / %.1f | %.0f / %.0f / %.0f / %.0f | %.0f |\n",
                        n, v("plain_ms"), v("meshes_ms"), v("depth_ms"), v("cull_ms"), v("sdl_ms"), v("sdl/plain"),
                        v("sdl/meshes"), v("sdl/depth"), v("sdl/cull"), v("plain_cpu_ms"), v("meshes_cpu_ms"),
                        v("depth_cpu_ms"), v("cull_cpu_ms"), v("sdl_cpu_ms"), v("plain_draws"), v("meshes_draws"),
                        v("depth_draws"), v("cull_draws"), v("culled"));
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        std::map<std::string, double> values;
        bool fromAggregate = false;
    };
    std::map<long, Row> rows_;
};

// Each way of ours draws one frame of the same sprites, and SDL draws it too. Ours must be the same
// pixels each way; SDL's should look alike (the pictures are filtered by two different programs,
// so a small difference remains). Deep enough a frame for the opaque pass and culling to be used.
constexpr int kCheckedSprites = 10000;
void comparePictures() {
    auto ps = placements(kCheckedSprites);
    ours->build(ps);
    std::vector<uint8_t> mine[kOurs];
    for (int m = 0; m < kOurs; ++m) {
        ours->setMode(m);
        ours->frame(ps, 0);
        mine[m] = ours->gl.readPixels();
    }
    // With meshes on, the quads that take outlines draw by the pixel's place: the same frame with
    // those quads whole is what the meshed ways must match.
    ours->setMode(1);
    eng::DeepPasses p = ours->both.deep->passes();
    p.outlines = false;
    ours->both.deep->setPasses(p);
    ours->frame(ps, 0);
    auto whole = ours->gl.readPixels();
    p.outlines = true;
    ours->both.deep->setPasses(p);
    auto count = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int& largest) {
        long differ = 0;
        largest = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            bool d = std::memcmp(&a[i], &b[i], 4) != 0;
            differ += d;
            for (size_t c = 0; d && c < 4; ++c) largest = std::max(largest, std::abs(int(a[i + c]) - int(b[i + c])));
        }
        return differ;
    };
    static const char* const ways[kOurs] = {"", "meshes", "meshes and depth", "meshes, depth and culling"};
    int largest = 0;
    for (int m = 1; m < kOurs; ++m)
        std::printf("picture check (%d sprites): ours with %s against the same quads drawn whole: %ld pixels differ\n",
                    kCheckedSprites, ways[m], count(mine[m], whole, largest));
    long drift = count(whole, mine[0], largest);
    std::printf("picture check (%d sprites): quads that may take outlines, sampled by the pixel's place against "
                "interpolated: %ld pixels differ, by at most %d / 255\n", kCheckedSprites, drift, largest);
    auto& a = mine[kOurs - 1];
    sdl->takeContext();
    sdl->frame(ps, 0);
    auto b = sdl->pixels();
    double sum = 0;
    long differing = 0, anyDiff = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        sum += d;
        if (d > 64) ++differing;
        if (d > 0) ++anyDiff;
    }
    std::printf("picture check (%d sprites): ours against SDL: mean largest channel difference %.3f / 255, %.3f%% of "
                "pixels differ by more than 64, %.3f%% differ at all\n",
                kCheckedSprites, sum / double(a.size() / 4), 100.0 * double(differing) / double(a.size() / 4),
                100.0 * double(anyDiff) / double(a.size() / 4));
    if (const char* dir = std::getenv("BENCH_SHOTS")) {
        platform::writePng(std::string(dir) + "/ours.png", a, kFrameW, kFrameH);
        platform::writePng(std::string(dir) + "/sdl.png", b, kFrameW, kFrameH);
    }
    ours->gl.makeCurrent();
}

// ---------------------------------------------------------------------------------------------
// The game's own frames: each scene's busiest frame as the game tests drew it (recorded by the
// runner with VELLOMAR_FRAMES_DRAWN), replayed quad for quad through our renderer (the game's own
// settings, and with every saving off) and through SDL's (SDL_RenderGeometry, a call for each run
// of quads sharing a texture and blend), the same pictures on both sides, at two frame sizes. The
// fill limit is measured beside it: 50 blended quads over the whole frame in one call.

struct RecordedQuad {
    eng::BlendFunc blend;
    bool white = false;
    float au = 1, bu = 0, av = 1, bv = 0;
    eng::QuadVertex v[4];
    int texture = 0;  // in Recording::textures
    std::shared_ptr<eng::SpriteMesh> mesh;
};

struct RecordedFrame {
    std::string scene;
    double area = 0;  // canvas points covered, overlaps counted
    float canvasW = 960, canvasH = 640;
    std::vector<RecordedQuad> quads;
};

struct RecordedTexture {
    std::string path;  // empty: made in code
    int w = 1, h = 1;
    std::vector<uint8_t> px;
};

struct Recording {
    std::vector<RecordedTexture> textures;
    std::vector<RecordedFrame> frames;  // each scene's busiest, by scene name
    std::string error;
};

bool parseMeshPoints(std::istringstream& in, std::vector<eng::SpriteMeshPoint>& out) {
    size_t n = 0;
    if (!(in >> n) || n > 4096) return false;
    out.resize(n);
    for (auto& p : out)
        if (!(in >> p.u >> p.v)) return false;
    return true;
}

Recording readRecording(const std::string& file) {
    Recording rec;
    std::ifstream in(file);
    if (!in) {
        rec.error = "cannot read " + file + " (record it: VELLOMAR_FRAMES_DRAWN=FILE over the game tests)";
        return rec;
    }
    std::map<std::string, int> textureIds;
    std::map<std::string, RecordedFrame> busiest;
    std::string line;
    long lineNo = 0;
    auto bad = [&](const std::string& why) {
        rec.error = file + ":" + std::to_string(lineNo) + ": " + why;
        return rec;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind("frame ", 0) != 0) return bad("a frame was expected");
        size_t tab = line.find('\t');
        if (tab == std::string::npos) return bad("no scene name");
        RecordedFrame f;
        f.scene = line.substr(tab + 1);
        size_t count = 0;
        std::istringstream head(line.substr(6, tab - 6));
        if (!(head >> count >> f.area >> f.canvasW >> f.canvasH) || f.canvasW <= 0 || f.canvasH <= 0) return bad("bad frame line");
        for (size_t k = 0; k < count; ++k) {
            RecordedQuad q;
            if (!std::getline(in, line)) return bad("the file ends within a frame");
            ++lineNo;
            std::string path;
            if (size_t t = line.find('\t'); t != std::string::npos) {
                path = line.substr(t + 1);
                line.resize(t);
            }
            std::istringstream qs(line);
            std::string word, kind;
            int white = 0;
            qs >> word >> q.blend.src >> q.blend.dst >> white >> q.au >> q.bu >> q.av >> q.bv;
            for (auto& v : q.v) {
                unsigned c[4];
                qs >> v.x >> v.y >> v.u >> v.v >> c[0] >> c[1] >> c[2] >> c[3];
                v.r = uint8_t(c[0]), v.g = uint8_t(c[1]), v.b = uint8_t(c[2]), v.a = uint8_t(c[3]);
            }
            RecordedTexture t;
            qs >> kind >> t.w >> t.h;
            if (!qs || word != "quad" || t.w < 0 || t.h < 0 || t.w > 8192 || t.h > 8192) return bad("bad quad line");
            q.white = white != 0;
            if (kind == "file") t.path = path;
            std::string key = kind + " " + std::to_string(t.w) + " " + std::to_string(t.h) + " " + t.path;
            auto [it, fresh] = textureIds.emplace(key, int(rec.textures.size()));
            if (fresh) rec.textures.push_back(std::move(t));
            q.texture = it->second;
            if (!std::getline(in, line)) return bad("the file ends within a frame");
            ++lineNo;
            std::istringstream ms(line);
            std::string opaque;
            if (!(ms >> word >> opaque) || word != "mesh") return bad("a mesh line was expected");
            if (opaque != "-") {
                auto m = std::make_shared<eng::SpriteMesh>();
                m->opaque = opaque == "1";
                if (!parseMeshPoints(ms, m->outline) || !parseMeshPoints(ms, m->interior)) return bad("bad mesh line");
                q.mesh = std::move(m);
            }
            f.quads.push_back(std::move(q));
        }
        RecordedFrame& b = busiest[f.scene];
        if (f.area > b.area) b = std::move(f);
    }
    for (auto& [scene, f] : busiest) rec.frames.push_back(std::move(f));
    if (rec.frames.empty()) rec.error = file + " holds no frames";
    // The pictures from the asset folder; a texture made in code (a render texture, the white one)
    // by its size, white when 1x1, else a see-through grey (its pixels do not change the cost).
    for (RecordedTexture& t : rec.textures) {
        int w = 0, h = 0;
        std::string error;
        if (!t.path.empty()) {
            std::vector<uint8_t> bytes;
            std::ifstream pf(assetDir() + "/" + t.path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(pf), {});
            if (eng::decodePicture(bytes, t.px, w, h, error) && w == t.w && h == t.h) continue;
            std::fprintf(stderr, "game frames: %s: %s; drawn grey\n", t.path.c_str(), error.empty() ? "another size" : error.c_str());
        }
        t.w = std::max(t.w, 1), t.h = std::max(t.h, 1);
        bool one = t.w == 1 && t.h == 1;
        t.px.assign(size_t(t.w) * size_t(t.h) * 4, 0);
        for (size_t i = 0; i < t.px.size(); i += 4) {
            t.px[i] = t.px[i + 1] = t.px[i + 2] = one ? 255 : 128;
            t.px[i + 3] = one ? 255 : 200;
        }
    }
    return rec;
}

// A frame of 50 quads over the whole canvas from one see-through texture: one draw call each side.
RecordedFrame fillFrame(int texture, float cw, float ch) {
    RecordedFrame f;
    f.scene = "(fill: 50 blended full-frame quads)";
    f.canvasW = cw, f.canvasH = ch;
    f.area = 50.0 * cw * ch;
    for (int i = 0; i < 50; ++i) {
        RecordedQuad q;
        q.texture = texture;
        float xs[4] = {0, cw, 0, cw}, ys[4] = {0, 0, ch, ch};
        for (int k = 0; k < 4; ++k) q.v[k] = {xs[k], ys[k], float(k & 1), float(k >> 1), 255, 255, 255, 255};
        f.quads.push_back(q);
    }
    return f;
}

// The replay's sides, in turns: ours as the game runs it, ours with every saving off, SDL's renderer,
// and ours with one more step on: the opaque pass and culling at any depth, or outlines.
enum ReplaySide { kReplayOurs, kReplaySavingsOff, kReplaySdl, kReplayAnyDepth, kReplayOutlines, kReplaySides };

struct OursReplay {
    platform::EglOffscreen gl;
    OurRenderers both;
    eng::Renderer* renderer = nullptr;  // the side's, one of both
    std::vector<eng::Texture2D*> textures;
    int w = 0, h = 0;
    std::string error;

    bool open(int fw, int fh, const Recording& rec) {
        w = fw, h = fh;
        if (!both.open(gl, w, h, error)) return false;
        renderer = both.game;
        for (const RecordedTexture& t : rec.textures) {
            auto* tex = eng::Texture2D::createWithPixels(t.px.data(), t.w, t.h, t.path);
            tex->retain();
            textures.push_back(tex);
        }
        return true;
    }
    // The replay's sides drawn by ours (see kReplaySides): the game's own settings; every saving off
    // (every quad blended and coloured, no depth, no culling); the game's settings with the opaque
    // pass and culling at any depth, or with outlines on large quads.
    void setMode(int m) {
        bool deep = m == kReplayAnyDepth || m == kReplayOutlines;
        renderer = deep ? both.deep : both.game;
        eng::RendererOptions o = renderer->options();
        o.opaqueUnblended = o.untintedWhite = m != kReplaySavingsOff;
        renderer->setOptions(o);
        if (!deep) return;
        eng::DeepPasses p;
        p.opaqueDepth = p.hiddenCulling = m == kReplayAnyDepth;
        p.minOverdraw = m == kReplayAnyDepth ? 0 : eng::DeepPasses{}.minOverdraw;
        p.meshes = m == kReplayOutlines;
        both.deep->setPasses(p);
    }
    void frame(const RecordedFrame& f) {
        renderer->beginFrame(w, h, eng::Size(f.canvasW, f.canvasH));
        for (const RecordedQuad& q : f.quads) {
            eng::DrawSource s;
            s.texture = textures[size_t(q.texture)];
            s.au = q.au, s.bu = q.bu, s.av = q.av, s.bv = q.bv;
            s.mesh = q.mesh.get();
            s.white = q.white;
            renderer->drawQuad(s, q.blend, q.v);
        }
        renderer->endFrame();
        glFinish();
    }
    void close() {
        if (!both.game) return;
        gl.makeCurrent();
        for (auto* t : textures) t->release();
        textures.clear();
        both.close();
        renderer = nullptr;
    }
};

SDL_BlendFactor sdlFactor(uint32_t f) {
    switch (f) {
        case eng::blend::kZero: return SDL_BLENDFACTOR_ZERO;
        case eng::blend::kOne: return SDL_BLENDFACTOR_ONE;
        case eng::blend::kSrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
        case eng::blend::kOneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case eng::blend::kSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case eng::blend::kOneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case eng::blend::kDstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case eng::blend::kOneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case eng::blend::kDstColor: return SDL_BLENDFACTOR_DST_COLOR;
        default: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
}

struct SdlReplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_Texture*> textures;
    void (*finish)() = nullptr;
    void (*flushGl)() = nullptr;
    int w = 0, h = 0;
    std::string error;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;

    bool open(int fw, int fh, const Recording& rec) {
        w = fw, h = fh;
        sdlHints();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        window = SDL_CreateWindow("game frames", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!window) window = SDL_CreateWindow("game frames", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) {
            error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        context = SDL_GL_GetCurrentContext();
        if (context) {
            finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
            flushGl = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
        }
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        if (ow != w || oh != h) {
            error = "SDL's output is " + std::to_string(ow) + "x" + std::to_string(oh);
            return false;
        }
        for (const RecordedTexture& t : rec.textures) {
            SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
            if (!tex) {
                error = std::string("SDL texture: ") + SDL_GetError();
                return false;
            }
            SDL_UpdateTexture(tex, nullptr, t.px.data(), t.w * 4);
            textures.push_back(tex);
        }
        return true;
    }
    void takeContext() {
        if (!context) return;
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_MakeCurrent(window, context);
    }
    void frame(const RecordedFrame& f) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        float sx = float(w) / f.canvasW, sy = float(h) / f.canvasH;
        size_t drawn = 0;
        for (size_t i = 0; i < f.quads.size();) {
            const RecordedQuad& first = f.quads[i];
            verts.clear();
            indices.clear();
            size_t j = i;
            for (; j < f.quads.size() && f.quads[j].texture == first.texture && f.quads[j].blend == first.blend; ++j) {
                const RecordedQuad& q = f.quads[j];
                int base = int(verts.size());
                for (const eng::QuadVertex& v : q.v)
                    verts.push_back({{v.x * sx, float(h) - v.y * sy}, {v.r, v.g, v.b, v.a},
                                     {q.au * v.u + q.bu, q.av * v.v + q.bv}});
                for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
                // The same hand-over to the driver as ours in a long frame.
                if (++drawn % kHandOverSprites == 0) {
                    ++j;
                    break;
                }
            }
            SDL_Texture* tex = textures[size_t(first.texture)];
            SDL_BlendFactor s = sdlFactor(first.blend.src), d = sdlFactor(first.blend.dst);
            SDL_SetTextureBlendMode(tex, SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD));
            SDL_RenderGeometry(renderer, tex, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
            if (drawn % kHandOverSprites == 0) {
                SDL_RenderFlush(renderer);
                if (flushGl) flushGl();
            }
            i = j;
        }
        SDL_RenderFlush(renderer);
        if (finish) finish();
    }
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
        return px;
    }
    void close() {
        takeContext();
        for (auto* t : textures) SDL_DestroyTexture(t);
        textures.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Each side's median frame over `frames` frames, the first `sides` sides taking turns (who goes first
// changes).
void timeFrame(OursReplay& o, SdlReplay& s, const RecordedFrame& f, int frames, double med[kReplaySides],
               long& draws, long& culled, int sides = kReplaySides) {
    std::vector<double> wall[kReplaySides];
    auto one = [&](int side) {
        if (side != kReplaySdl) {
            o.gl.makeCurrent();
            o.setMode(side);
            o.renderer->resetDrawCalls();
            o.both.deep->resetCulledQuads();
        } else {
            s.takeContext();
        }
        double t0 = seconds(CLOCK_MONOTONIC);
        if (side != kReplaySdl) o.frame(f); else s.frame(f);
        return seconds(CLOCK_MONOTONIC) - t0;
    };
    for (int side = 0; side < sides; ++side) one(side);  // the textures' first upload
    for (int n = 0; n < frames; ++n)
        for (int k = 0; k < sides; ++k) {
            int side = (k + n) % sides;
            wall[side].push_back(one(side));
            if (side == kReplayOurs) draws = o.renderer->drawCalls();
            if (side == kReplayAnyDepth) culled = o.both.deep->culledQuads();
        }
    for (int side = 0; side < sides; ++side) {
        auto& v = wall[side];
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        med[side] = v[v.size() / 2];
    }
}

void replayGameFrames() {
    const char* file = std::getenv("BENCH_FRAMES");
    if (!file || !*file) return;
    Recording rec = readRecording(file);
    if (!rec.error.empty()) {
        std::fprintf(stderr, "game frames: %s\n", rec.error.c_str());
        return;
    }
    const char* fe = std::getenv("BENCH_GAME_FRAMES");
    int frames = fe ? std::max(1, std::atoi(fe)) : kFramesPerRepetition;
    // The fill frame's texture: see-through white, no mesh, so every quad blends.
    RecordedTexture fill;
    fill.w = fill.h = 16;
    fill.px.assign(16 * 16 * 4, 255);
    for (size_t i = 3; i < fill.px.size(); i += 4) fill.px[i] = 128;
    rec.textures.push_back(fill);
    int fillTexture = int(rec.textures.size()) - 1;
    for (auto [fw, fh] : {std::pair{960, 640}, std::pair{2400, 1080}}) {
        OursReplay o;
        SdlReplay s;
        if (!o.open(fw, fh, rec) || !s.open(fw, fh, rec)) {
            std::fprintf(stderr, "game frames at %dx%d: %s%s\n", fw, fh, o.error.c_str(), s.error.c_str());
            s.close();
            o.close();
            continue;
        }
        double pxPerPoint = double(fw) * fh / (double(rec.frames[0].canvasW) * rec.frames[0].canvasH);
        RecordedFrame fillF = fillFrame(fillTexture, rec.frames[0].canvasW, rec.frames[0].canvasH);
        double fm[kReplaySides];
        long draws = 0, culled = 0;
        timeFrame(o, s, fillF, frames, fm, draws, culled, kReplaySdl + 1);
        double fillPx = fillF.area * pxPerPoint;
        double limit = fillPx / std::min(fm[kReplayOurs], fm[kReplaySdl]);
        std::printf("\n### Game frames at %dx%d, %d frames a side, medians\n\n", fw, fh, frames);
        std::printf("Fill limit (50 blended full-frame quads, one draw call): ours %.2f ms (%.2f Gpixel/s, %ld call), "
                    "SDL %.2f ms (%.2f Gpixel/s); the limit is the faster: %.2f Gpixel/s\n\n",
                    fm[kReplayOurs] * 1e3, fillPx / fm[kReplayOurs] * 1e-9, draws, fm[kReplaySdl] * 1e3, fillPx / fm[kReplaySdl] * 1e-9,
                    limit * 1e-9);
        std::printf("| scene | quads | depth | ours ms | ours, savings off ms | SDL ms | SDL / ours | SDL / savings off | "
                    "fill share ours / off / SDL | draw calls | quads culled | pixels differ ours-SDL (>64) | "
                    "opaque pass at any depth ms | outlines ms |\n"
                    "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
        double sum[kReplaySides] = {};
        std::vector<double> ratios;
        for (const RecordedFrame& f : rec.frames) {
            double med[kReplaySides];
            timeFrame(o, s, f, frames, med, draws, culled);
            double px = f.area * pxPerPoint;
            o.gl.makeCurrent();
            o.setMode(0);
            o.frame(f);
            auto a = o.gl.readPixels();
            s.takeContext();
            s.frame(f);
            auto b = s.pixels();
            long differ = 0, far = 0;
            for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
                int d = 0;
                for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
                differ += d > 0;
                far += d > 64;
            }
            double n = double(a.size() / 4);
            std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.0f%% / %.0f%% / %.0f%% | %ld | %ld | "
                        "%.2f%% (%.3f%%) | %.2f | %.2f |\n",
                        f.scene.c_str(), f.quads.size(), f.area / (double(f.canvasW) * f.canvasH), med[kReplayOurs] * 1e3,
                        med[kReplaySavingsOff] * 1e3, med[kReplaySdl] * 1e3, med[kReplaySdl] / med[kReplayOurs], med[kReplaySdl] / med[kReplaySavingsOff],
                        100 * px / med[kReplayOurs] / limit, 100 * px / med[kReplaySavingsOff] / limit, 100 * px / med[kReplaySdl] / limit,
                        draws, culled, 100 * double(differ) / n, 100 * double(far) / n, med[kReplayAnyDepth] * 1e3,
                        med[kReplayOutlines] * 1e3);
            for (int k = 0; k < kReplaySides; ++k) sum[k] += med[k];
            ratios.push_back(med[kReplaySdl] / med[kReplayOurs]);
        }
        double g = 0;
        for (double r : ratios) g += std::log(r);
        std::printf("| **all scenes** | | | **%.2f** | **%.2f** | **%.2f** | **%.2f** | **%.2f** | | | | | **%.2f** | **%.2f** |\n\n",
                    sum[kReplayOurs] * 1e3, sum[kReplaySavingsOff] * 1e3, sum[kReplaySdl] * 1e3, sum[kReplaySdl] / sum[kReplayOurs],
                    sum[kReplaySdl] / sum[kReplaySavingsOff], sum[kReplayAnyDepth] * 1e3, sum[kReplayOutlines] * 1e3);
        std::printf("game frames %dx%d: SDL / ours over all scenes %.2f (sums), %.2f (geometric mean of the scenes); "
                    "SDL / ours with the opaque pass at any depth %.2f, with outlines %.2f (sums)\n",
                    fw, fh, sum[kReplaySdl] / sum[kReplayOurs], std::exp(g / double(ratios.size())), sum[kReplaySdl] / sum[kReplayAnyDepth],
                    sum[kReplaySdl] / sum[kReplayOutlines]);
        std::fflush(stdout);
        s.close();
        o.close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    eng::trace::setSink(nullptr);
    // The game's frames first, each size on contexts of its own that are gone before the sprites'
    // are made: ending our EGL display also ends SDL's contexts on it (it is the same display).
    replayGameFrames();
    // BENCH_GAME_ONLY=1: the game's frames alone.
    if (const char* g = std::getenv("BENCH_GAME_ONLY"); g && std::strcmp(g, "1") == 0) return 0;

    ours = new Ours();
    if (!ours->open()) {
        std::fprintf(stderr, "our renderer: %s\n", ours->error.c_str());
        delete ours;
        ours = nullptr;
    } else {
        GLint alpha = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alpha);
        std::printf("ours: engine renderer on EGL offscreen, %s, %d alpha bits\n",
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), alpha);
    }
    sdl = new Sdl();
    if (!sdl->open()) {
        std::fprintf(stderr, "SDL renderer: %s\n", sdl->error.c_str());
        sdl->close();
        delete sdl;
        sdl = nullptr;
    } else {
        std::printf("SDL: video driver %s, render backend %s%s%s\n", SDL_GetCurrentVideoDriver(), sdl->backend.c_str(),
                    sdl->glRenderer.empty() ? "" : ", ", sdl->glRenderer.c_str());
    }
    if (ours && sdl) comparePictures();
    std::fflush(stdout);

    for (int n : kSpriteCounts)
        benchmark::RegisterBenchmark("renderers", BM_Renderers)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(kFramesPerRepetition)
            ->Unit(benchmark::kMillisecond);
    SideBySide reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                              : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (sdl) sdl->close();
    if (ours) ours->close();
    delete sdl;
    delete ours;
    return 0;
}
