// The headless runner: offscreen drawing, the virtual clock, the script and the trace.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "Platform.h"
#include "common/EglOffscreen.h"
#include "common/SdlAudio.h"
#include "engine/Engine.h"
#include "headless/Script.h"
#include "headless/TestHost.h"

namespace platform {

namespace {

constexpr double kFrame = 1.0 / 60.0;

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// What a run cost, for the benchmarks (--stats).
struct Stats {
    long played = 0, drawn = 0, maxDrawCalls = 0;
    double cpu[2] = {0, 0}, maxCpu[2] = {0, 0};  // game-thread seconds in frames not drawn, drawn
    size_t peakCpuBytes = 0, peakGpuBytes = 0;
    double playSeconds = 0;  // wall time of the script alone, start-up and tear-down left out

    void frame(bool wasDrawn, double seconds, long drawCalls) {
        ++played;
        if (wasDrawn) ++drawn;
        cpu[wasDrawn] += seconds;
        maxCpu[wasDrawn] = std::max(maxCpu[wasDrawn], seconds);
        maxDrawCalls = std::max(maxDrawCalls, drawCalls);
        peakCpuBytes = std::max(peakCpuBytes, eng::TextureCache::get().cpuBytes());
        peakGpuBytes = std::max(peakGpuBytes, eng::TextureCache::get().gpuBytes());
    }

    void print() const {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        long undrawn = played - drawn;
        std::fprintf(stderr,
                     "runner stats: frames=%ld drawn=%ld play_s=%.4f max_draw_calls=%ld"
                     " cpu_ms_undrawn=%.4f max_cpu_ms_undrawn=%.3f cpu_ms_drawn=%.4f max_cpu_ms_drawn=%.3f"
                     " textures=%zu cpu_bytes=%zu gpu_bytes=%zu peak_cpu_bytes=%zu peak_gpu_bytes=%zu peak_rss_kb=%ld\n",
                     played, drawn, playSeconds, maxDrawCalls, undrawn ? cpu[0] * 1e3 / double(undrawn) : 0.0, maxCpu[0] * 1e3,
                     drawn ? cpu[1] * 1e3 / double(drawn) : 0.0, maxCpu[1] * 1e3, eng::TextureCache::get().count(),
                     eng::TextureCache::get().cpuBytes(), eng::TextureCache::get().gpuBytes(), peakCpuBytes,
                     peakGpuBytes, long(ru.ru_maxrss));
    }
};

class Runner {
public:
    Runner(eng::Application* app, EglOffscreen& gl, bool drawAll, Stats* stats)
        : app_(app), gl_(gl), drawAll_(drawAll), stats_(stats) {}

    // Plays n frames. Only the last of them may be drawn, and only when `seen`: a frame nobody
    // reads back is walked like a drawn one but sends nothing to the driver.
    void frames(long n, bool seen) {
        auto* d = eng::Director::getInstance();
        eng::Renderer* r = d->getRenderer();
        for (long i = 0; i < n && !d->hasEnded(); ++i) {
            bool draw = drawAll_ || (seen && i == n - 1);
            double t0 = stats_ ? threadSeconds() : 0;
            if (r) r->resetDrawCalls();
            d->mainLoop(kFrame, draw);
            if (stats_) stats_->frame(draw && d->isAnimating(), threadSeconds() - t0, r ? r->drawCalls() : 0);
            if (draw) settle();
        }
    }

    // A frame read back is finished at once. Drawing every frame, each is handed to the driver and
    // every few are waited for: the driver works on one frame while the next is built, and never
    // queues more than a few (left alone, it queues them all and grows without bound).
    void settle() {
        constexpr int kFinishEvery = 8;
        if (!drawAll_ || ++unfinished_ >= kFinishEvery) {
            gl_.finish();
            unfinished_ = 0;
        } else {
            gl_.flush();
        }
    }

    eng::Vec2 toView(double x, double y) const {
        return eng::GLView::getShared()->canvasToView({float(x), float(y)});
    }

    void touch(int phase, double x, double y) {
        auto* d = eng::Director::getInstance();
        std::vector<int> ids{0};
        std::vector<eng::Vec2> pts{toView(x, y)};
        if (phase == 0) d->handleTouchesBegan(ids, pts);
        if (phase == 1) d->handleTouchesMoved(ids, pts);
        if (phase == 2) d->handleTouchesEnded(ids, pts);
    }

    // Returns the exit code.
    int play(const std::vector<Command>& script) {
        auto* d = eng::Director::getInstance();
        std::vector<bool> seen = framesSeen(script);
        for (size_t k = 0; k < script.size(); ++k) {
            const Command& c = script[k];
            if (d->hasEnded()) break;
            switch (c.kind) {
                case Command::Wait:
                case Command::Frames: frames(c.n, seen[k]); break;
                case Command::Tap:
                    touch(0, c.a, c.b);
                    frames(1, seen[k]);
                    touch(2, c.a, c.b);
                    break;
                case Command::Down: touch(0, c.a, c.b); break;
                case Command::Move: touch(1, c.a, c.b); break;
                case Command::Up: touch(2, c.a, c.b); break;
                case Command::Drag:
                    touch(0, c.a, c.b);
                    for (long i = 1; i <= c.n; ++i) {
                        frames(1, false);
                        double t = double(i) / double(c.n);
                        touch(1, c.a + (c.c - c.a) * t, c.b + (c.d - c.b) * t);
                    }
                    frames(1, seen[k]);
                    touch(2, c.c, c.d);
                    break;
                case Command::Back: d->handleBackKey(); break;
                case Command::Background: app_->applicationDidEnterBackground(); break;
                case Command::Foreground: app_->applicationWillEnterForeground(); break;
                case Command::Shot:
                    if (!writePng(c.text, gl_.readPixels(), gl_.width(), gl_.height())) {
                        eng::log("runner: cannot write screenshot '%s'", c.text.c_str());
                        std::fprintf(stderr, "script line %d: cannot write screenshot %s\n", c.line, c.text.c_str());
                        return 4;
                    }
                    break;
                case Command::Dump: d->dumpTree(); break;
                case Command::ExpectScene: {
                    eng::Scene* s = d->getRunningScene();
                    std::string name = s ? s->getName() : "";
                    if (name != c.text) {
                        std::fprintf(stderr, "script line %d: expected scene %s, running %s\n", c.line, c.text.c_str(),
                                     name.empty() ? "(none)" : name.c_str());
                        eng::trace::emit("expectFailed", "\"line\":" + std::to_string(c.line) + ",\"want\":" +
                                                             eng::trace::quote(c.text) + ",\"got\":" + eng::trace::quote(name));
                        return 3;
                    }
                    break;
                }
            }
        }
        return 0;
    }

private:
    static bool advances(const Command& c) {
        return c.kind == Command::Tap || c.kind == Command::Drag ||
               ((c.kind == Command::Wait || c.kind == Command::Frames) && c.n > 0);
    }

    // For each command, whether the last frame it plays will be looked at: a shot comes before the
    // next frame is played, or nothing more is played. The framebuffer keeps that frame through a
    // stay in the background (nothing is drawn there), so a frame followed by `background` counts
    // as seen too.
    static std::vector<bool> framesSeen(const std::vector<Command>& script) {
        std::vector<bool> seen(script.size(), false);
        bool next = true;  // the last frame of the run
        for (size_t k = script.size(); k-- > 0;) {
            const Command& c = script[k];
            seen[k] = next;
            if (c.kind == Command::Shot || c.kind == Command::Background) next = true;
            else if (advances(c)) next = false;
        }
        return seen;
    }

    eng::Application* app_;
    EglOffscreen& gl_;
    bool drawAll_;
    int unfinished_ = 0;  // frames handed to the driver since it was last waited for
    Stats* stats_;
};

}  // namespace

int runHeadless(const Options& o, const Game& game) {
    std::vector<Command> script;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "runner: cannot read script '%s'\n", o.script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (!parseScript(ss.str(), script, error)) {
            std::fprintf(stderr, "runner: bad script %s, %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
    }

    std::ofstream trace;
    if (!o.trace.empty()) {
        trace.open(o.trace, std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "runner: cannot write trace '%s'\n", o.trace.c_str());
            return 2;
        }
        eng::trace::setSink([&trace](const std::string& line) { trace << line << '\n'; });
    }
    auto* director = eng::Director::getInstance();
    eng::trace::setClock([director] { return director->getFrameCount(); },
                         [director] { return director->getTotalTime(); });

    EglOffscreen gl;
    std::string error;
    eng::Renderer renderer;
    if (!gl.create(o.width, o.height, error) || !renderer.initGL()) {
        std::fprintf(stderr, "runner: %s\n", error.empty() ? "the renderer cannot start" : error.c_str());
        eng::trace::setSink(nullptr);
        return 1;
    }
    renderer.setDefaultFramebuffer(gl.framebuffer());
    director->setRenderer(&renderer);

    eng::FileUtils::get().setAssetRoot(o.assets.empty() ? game.defaultAssets : o.assets);
    eng::FileUtils::get().setWritablePath(o.writable.empty() ? "." : o.writable);
    eng::AudioEngine::get().setBackend(SdlAudio::open(true));
    TestHost host(o.ads);
    eng::host::setNativeHost(&host);
    if (!o.start.empty()) eng::SceneRegistry::get().setStartOverride(o.start);
    if (game.applyOptions) game.applyOptions(o);

    eng::GLView::getShared()->setFrameSize(float(o.width), float(o.height));
    eng::Application* app = game.createApplication();
    app->run();

    Stats stats;
    auto t0 = std::chrono::steady_clock::now();
    int code = Runner(app, gl, o.drawEveryFrame, o.stats ? &stats : nullptr).play(script);
    stats.playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (o.stats) stats.print();

    trace.flush();
    director->reset();
    director->setRenderer(nullptr);
    eng::TextureCache::get().removeAllTextures();
    eng::AudioEngine::get().setBackend(nullptr);
    eng::host::setNativeHost(nullptr);
    eng::trace::setSink(nullptr);
    return code;
}

}  // namespace platform
