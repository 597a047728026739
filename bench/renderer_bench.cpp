// N rotated, scaled sprites from five of the game's own pictures (from the built asset folder, with
// their meshes), drawn each frame through our engine (a layer of sprites, the director's frame, our
// renderer on the offscreen context) three ways: plain quads, tight meshes, meshes with the opaque
// interiors drawn first with depth; and through SDL's own 2D renderer, with the same pictures,
// places, angles and scales on a frame of the same size. Every frame ends with glFinish, so the
// times include the rasterising. A table of all four and their ratios is printed after the runs.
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
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/EglOffscreen.h"
#include "engine/Engine.h"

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

struct Ours {
    platform::EglOffscreen gl;
    eng::Renderer* renderer = nullptr;
    eng::Texture2D* pictures[kPictures] = {};
    std::vector<eng::Sprite*> sprites;  // owned by the running scene
    std::string error;

    bool open() {
        if (!gl.create(kFrameW, kFrameH, error)) return false;
        renderer = new eng::Renderer();
        if (!renderer->initGL()) {
            error = "renderer cannot initialise";
            return false;
        }
        renderer->setDefaultFramebuffer(gl.framebuffer());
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

    // 0: plain quads, 1: meshes, 2: meshes and opaque interiors with depth, 3: and hidden quads culled.
    void setMode(int m) {
        renderer->setMeshes(m >= 1);
        renderer->setOpaqueDepth(m >= 2);
        renderer->setHiddenCulling(m >= 3);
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
        delete renderer;
        renderer = nullptr;
    }
};

// ---------------------------------------------------------------------------------------------
// SDL's 2D renderer, on its offscreen video driver and Mesa's GLES2 when it can have them.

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
        // The offscreen driver needs no display; the caller's environment may name another.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        // SDL batches its draws only by default when no driver is named; it must not lose that.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // The same filtering as our textures.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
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
                culled += side == 3 ? ours->renderer->culledQuads() : 0;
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
    ours->renderer->setOutlines(false);
    ours->frame(ps, 0);
    auto whole = ours->gl.readPixels();
    ours->renderer->setOutlines(true);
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    eng::trace::setSink(nullptr);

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
