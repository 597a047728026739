// The headless runner: offscreen drawing, the virtual clock, the script, the monkey and the trace.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <thread>

#include "Platform.h"
#include "common/EglOffscreen.h"
#include "common/FrameRecorder.h"
#include "common/PictureRecorder.h"
#include "common/SdlAudio.h"
#include "common/Session.h"
#include "common/TraceFile.h"
#include "engine/Engine.h"
#include "engine/TextureCache.h"
#include "headless/Monkey.h"
#include "common/Script.h"
#include "common/TestHost.h"

// Present only in a sanitizer build: called when a sanitizer report ends the program.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace platform {

namespace {

constexpr double kFrame = 1.0 / 60.0;

volatile std::sig_atomic_t g_stop = 0;
void onStopSignal(int sig) { g_stop = sig; }

// SIGINT and SIGTERM end the run between two frames, so the trace is whole; a second one ends it at once.
class StopSignals {
public:
    StopSignals() {
        g_stop = 0;
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sa.sa_flags = SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }

private:
    struct sigaction oldInt_ {}, oldTerm_ {};
};

// What a monkey run prints when it dies: kept ready as plain bytes, since a dying process may only
// write(). Rewritten after every event.
char g_report[4096];
std::atomic<size_t> g_reportLength{0};
void writeReport() {
    size_t n = g_reportLength.load();
    if (n) {
        ssize_t ignored = ::write(2, g_report, n);
        (void)ignored;
    }
}
void onFatalSignal(int sig) {
    writeReport();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

bool readWholeFile(const std::string& path, std::string& out, std::string& error) {
    eng::FileUtils::ReadProblem problem;
    auto bytes = eng::FileUtils::readPlainFile(path, kMaxScriptBytes, problem);
    if (!bytes) {
        error = problem.why;
        return false;
    }
    out.assign(bytes->begin(), bytes->end());
    return true;
}

// Processor time of the calling thread: the game's own work, not the machine's load nor the
// graphics driver's worker threads.
double threadCpuSeconds() {
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// What a run cost, for the benchmarks (--stats).
// A time of the steady clock, the system's monotonic one, in seconds.
double seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

struct Stats {
    long played = 0, drawn = 0, maxDrawCalls = 0;
    double cpu[2] = {0, 0}, maxCpu[2] = {0, 0};  // game-thread seconds in frames not drawn, drawn
    size_t peakCpuBytes = 0, peakGpuBytes = 0;
    double playSeconds = 0;  // wall time of the script alone, start-up and tear-down left out
    // When the first frame ended, drawn and finished by the driver (steady clock, which is the
    // system's monotonic one: the bench takes the process's start from it).
    double firstFrameEnd = 0;

    // Start-up and exit on the same clock, for the start-up bench: when the runner began (main has
    // just begun), when its sound (opened first, with the folders set and the first scene's pages
    // on their way), its graphics context, its renderer (its programs compiled) and its first scene
    // were ready, how long the first frame waited for pictures still decoding, when
    // the script ended, and when the runner had closed what it opened (scene, pictures, sound,
    // trace; the graphics context and the process's own end come after).
    struct Phases {
        double main = 0, context = 0, graphics = 0, audio = 0, scene = 0, firstFrameWait = 0, playEnd = 0, closed = 0;
    } phases;
    static double now() { return seconds(std::chrono::steady_clock::now()); }
    void printPhases() const {
        std::fprintf(stderr,
                     "runner startup: main_s=%.6f audio_s=%.6f context_s=%.6f graphics_s=%.6f scene_s=%.6f"
                     " first_frame_wait_ms=%.3f first_frame_end_s=%.6f play_end_s=%.6f closed_s=%.6f\n",
                     phases.main, phases.audio, phases.context, phases.graphics, phases.scene,
                     phases.firstFrameWait * 1e3, firstFrameEnd, phases.playEnd, phases.closed);
    }

    // Scene changes, from the frame that asks for the new scene until its fade ends. A frame here is
    // a device's: the input handled at its start, then the main loop. `latency` is how much later
    // than planned the first frame showing the new scene ends: its end, less the start of the frame
    // that asked, less the frames in between at 1/60 s each (the fade's own duration), less the
    // runner's own waits for the driver in between (`driverWait`, given apart: a device's GPU works
    // beside the game thread). With --pace-changes those frames start 1/60 s apart, or late when one
    // before ran over.
    struct Change {
        std::string scene;
        double latency = 0, maxFrame = 0, start = 0, driverWait = 0;
        long frames = 0, maxFrameAt = 0;  // frames since the request
        bool shown = false;
    };
    std::vector<Change> changes;
    bool changeOpen = false;
    long seenRequests = 0, seenShown = 0;

    // After a frame that started at `start` and ended at `end` (seconds of a steady clock).
    void sceneFrame(double start, double end) {
        auto* d = eng::Director::getInstance();
        if (!changeOpen && d->sceneRequests() > seenRequests) {
            changes.emplace_back();
            changes.back().start = start;
            changeOpen = true;
        }
        seenRequests = d->sceneRequests();
        if (!changeOpen) return;
        Change& c = changes.back();
        if (end - start > c.maxFrame) {
            c.maxFrame = end - start;
            c.maxFrameAt = c.frames;
        }
        if (!c.shown && d->scenesShown() > seenShown) {
            c.shown = true;
            c.latency = end - c.start - double(c.frames) * kFrame - c.driverWait;
        }
        ++c.frames;
        seenShown = d->scenesShown();
        if (c.shown && !d->isChangingScene()) {
            eng::Scene* s = d->getRunningScene();
            c.scene = s ? s->getName() : "";
            changeOpen = false;
        }
    }

    // The runner waited this long for the driver after a frame.
    void driverWait(double seconds) {
        if (changeOpen && !changes.back().shown) changes.back().driverWait += seconds;
    }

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
                     " textures=%zu cpu_bytes=%zu gpu_bytes=%zu peak_cpu_bytes=%zu peak_gpu_bytes=%zu peak_rss_kb=%ld"
                     " first_frame_end_s=%.6f\n",
                     played, drawn, playSeconds, maxDrawCalls, undrawn ? cpu[0] * 1e3 / double(undrawn) : 0.0, maxCpu[0] * 1e3,
                     drawn ? cpu[1] * 1e3 / double(drawn) : 0.0, maxCpu[1] * 1e3, eng::TextureCache::get().count(),
                     eng::TextureCache::get().cpuBytes(), eng::TextureCache::get().gpuBytes(), peakCpuBytes,
                     peakGpuBytes, long(ru.ru_maxrss), firstFrameEnd);
        double maxLatency = 0, maxFrame = 0;
        for (const Change& c : changes) {
            std::fprintf(stderr,
                         "runner change: scene=%s latency_ms=%.3f max_frame_ms=%.3f max_frame_at=%ld frames=%ld"
                         " driver_wait_ms=%.3f\n",
                         c.scene.empty() ? "(unfinished)" : c.scene.c_str(), c.latency * 1e3, c.maxFrame * 1e3,
                         c.maxFrameAt, c.frames, c.driverWait * 1e3);
            maxLatency = std::max(maxLatency, c.latency);
            maxFrame = std::max(maxFrame, c.maxFrame);
        }
        std::fprintf(stderr, "runner changes: changes=%zu max_latency_ms=%.3f max_frame_ms=%.3f\n", changes.size(),
                     maxLatency * 1e3, maxFrame * 1e3);
        for (const SceneTime& t : sceneTimes)
            std::fprintf(stderr, "runner scene: scene=%s game_s=%.3f frames=%ld\n", t.scene.c_str(), t.seconds, t.frames);
    }

    // Game time each scene got, in the order the scenes first ran; a fade counts for the scene it brings in.
    struct SceneTime {
        std::string scene;
        double seconds = 0;
        long frames = 0;
    };
    std::vector<SceneTime> sceneTimes;
    void sceneTime(const std::string& scene, double seconds) {
        auto it = std::find_if(sceneTimes.begin(), sceneTimes.end(), [&](const SceneTime& t) { return t.scene == scene; });
        if (it == sceneTimes.end()) it = sceneTimes.insert(sceneTimes.end(), SceneTime{scene});
        it->seconds += seconds;
        ++it->frames;
    }
};

bool isWritableFolder(const std::string& dir) {
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK | X_OK) == 0;
}

class Runner : public ScriptPlayer {
public:
    Runner(eng::Application* app, EglOffscreen& gl, bool drawAll, Stats* stats, bool paceChanges)
        : app_(app), gl_(gl), drawAll_(drawAll), stats_(stats), pace_(paceChanges) {
        // The first scene came with start-up.
        if (stats_) {
            stats_->seenRequests = eng::Director::getInstance()->sceneRequests();
            stats_->seenShown = eng::Director::getInstance()->scenesShown();
        }
    }

    // A frame that takes longer than this is a fault when the monkey plays: in wall time, and in work
    // of the game's own thread, so that a loaded machine alone does not count.
    static constexpr double kSlowFrameSeconds = 1.0;
    // A fade still running after this much game time means the scene stopped taking input.
    static constexpr double kStuckFadeSeconds = 30.0;

    bool stopped() const override { return g_stop != 0 || !fault_.empty(); }

    // Game time each scene got: every frame's goes to the scene running at its end.
    const std::vector<Stats::SceneTime>& sceneTimes() const { return times_.sceneTimes; }

    void playFrame(bool draw) {
        auto* d = eng::Director::getInstance();
        double before = d->getTotalTime();
        d->mainLoop(kFrame, draw);
        if (eng::Scene* s = d->getRunningScene(); s && d->getTotalTime() > before)
            times_.sceneTime(s->getName(), d->getTotalTime() - before);
        if (!home_.empty()) stayHome();
    }

    // The monkey keeps to `scene`: once a change of scene has ended elsewhere, a new `scene` is made
    // (through the registry, as at start) and replaces it at once.
    void keepTo(const std::string& scene) { home_ = scene; }
    void stayHome() {
        auto* d = eng::Director::getInstance();
        eng::Scene* s = d->getRunningScene();
        if (!s || d->isChangingScene() || s->getName() == home_) return;
        eng::Scene* again = eng::SceneRegistry::get().create(home_);
        if (!again) return;
        eng::trace::emit("monkeyRestart", "\"scene\":" + eng::trace::quote(home_) + ",\"left\":" + eng::trace::quote(s->getName()));
        d->replaceScene(again);
    }

    // Plays n frames. Only the last of them may be drawn, and only when `seen`: a frame nobody
    // reads back is walked like a drawn one but sends nothing to the driver.
    void frames(long n, bool seen) override {
        auto* d = eng::Director::getInstance();
        eng::Renderer* r = d->getRenderer();
        for (long i = 0; i < n && !d->hasEnded() && !stopped(); ++i) {
            bool draw = drawAll_ || (seen && i == n - 1);
            if (!watch_ && !stats_ && !pace_) {
                playFrame(draw);
                if (draw) settle();
                continue;
            }
            beginFrame();
            double waitedBefore = eng::TextureCache::get().decodeWaitSeconds();
            auto t0 = std::chrono::steady_clock::now();
            double c0 = threadCpuSeconds();
            if (r) r->resetDrawCalls();
            playFrame(draw);
            if (stats_) stats_->frame(draw && d->isAnimating(), threadCpuSeconds() - c0, r ? r->drawCalls() : 0);
            // The frame's own work: waiting for the driver to rasterise the frames handed to it is the
            // runner's throttle (a device's GPU works beside the game thread).
            auto end = std::chrono::steady_clock::now();
            if (draw) settle();
            if (stats_ && stats_->firstFrameEnd == 0) {
                if (draw) gl_.finish();
                stats_->firstFrameEnd = seconds(std::chrono::steady_clock::now());
                stats_->phases.firstFrameWait = eng::TextureCache::get().decodeWaitSeconds() - waitedBefore;
            }
            frameOpen_ = false;
            if (stats_) {
                stats_->sceneFrame(seconds(frameStart_), seconds(end));
                // Only what delays the next frame: paced, a wait within this frame's 1/60 s costs nothing.
                auto from = pace_ ? std::max(end, frameDue_) : end;
                stats_->driverWait(std::max(0.0, seconds(std::chrono::steady_clock::now()) - seconds(from)));
            }
            if (!watch_) continue;
            lastFrameDone_.store(std::chrono::steady_clock::now().time_since_epoch().count());
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            double busy = threadCpuSeconds() - c0;
            if (took > kSlowFrameSeconds && busy > kSlowFrameSeconds)
                fault("frame " + std::to_string(d->getFrameCount()) + " took " + std::to_string(took) + " s (" +
                      std::to_string(busy) + " s of work)");
            bool fading = d->isInTransition();
            if (!fading) fadeSince_ = -1;
            else if (fadeSince_ < 0) fadeSince_ = d->getTotalTime();
            else if (d->getTotalTime() - fadeSince_ > kStuckFadeSeconds)
                fault("the scene stopped responding: a fade has run for " + std::to_string(int(kStuckFadeSeconds)) + " s");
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

    // On a device input is handled at the start of the next frame: it opens that frame.
    template <class F>
    void timedInput(F&& f) {
        if (stats_ || pace_) beginFrame();
        f();
    }

    // A scene change plays at a device's pace, so work handed to other threads gets the fade's real
    // time: a frame starts 1/60 s after the one before was due, or at once if that one ran over. The
    // timer's lateness in waking is not carried over to later frames.
    void beginFrame() {
        if (frameOpen_) return;
        frameOpen_ = true;
        auto now = std::chrono::steady_clock::now();
        if (pace_ && eng::Director::getInstance()->isChangingScene() && now < frameDue_) {
            std::this_thread::sleep_until(frameDue_);
            now = frameDue_;
        }
        frameDue_ = now + kFramePeriod;
        frameStart_ = std::chrono::steady_clock::now();
    }

    // Plays one command, drawing its last frame when `seen`; returns an exit code to stop with, or
    // -1 to go on.
    int step(const Command& c, bool seen) {
        if (int code = playCommand(c, seen, *this, app_); code >= 0) return code;
        return stopCode();
    }

    // The script's player.
    void touch(eng::TouchPhase phase, eng::Vec2 view, int finger) override {
        timedInput([&] { eng::Director::getInstance()->handleTouch(phase, finger, view); });
    }
    void input(const std::function<void()>& f) override { timedInput(f); }
    bool shot(const std::string& file, std::string* why) override {
        return writePng(file, gl_.readPixels(), gl_.width(), gl_.height(), why);
    }

    int play(const std::vector<Command>& script) {
        std::vector<bool> seen = framesSeen(script);
        for (size_t k = 0; k < script.size(); ++k) {
            if (eng::Director::getInstance()->hasEnded()) break;
            if (int code = step(script[k], seen[k]); code >= 0) return code;
        }
        return std::max(stopCode(), 0);
    }

    // N events of the monkey; `flush` makes what the trace holds safe on disk.
    int monkey(uint64_t seed, long events, const std::function<void()>& flush) {
        watch_ = true;
        seed_ = seed;
        Monkey m(seed);
        lastFrameDone_.store(std::chrono::steady_clock::now().time_since_epoch().count());
        // A frame that never ends: nothing on the main thread can say so.
        std::atomic<bool> done{false};
        std::thread watchdog([this, &done] {
            while (!done.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                auto since = std::chrono::steady_clock::now().time_since_epoch().count() - lastFrameDone_.load();
                if (std::chrono::duration<double>(std::chrono::steady_clock::duration(since)).count() > kHungSeconds) {
                    static const char kHung[] = "monkey: a frame has not ended for 20 s of wall time\n";
                    ssize_t ignored = ::write(2, kHung, sizeof kHung - 1);
                    (void)ignored;
                    writeReport();
                    std::_Exit(kMonkeyFault);
                }
            }
        });
        eng::setAssertHook([this](const char* message) { fault(std::string("engine assertion: ") + message); });
        int code = -1;
        for (long i = 1; i <= events && code < 0; ++i) {
            if (eng::Director::getInstance()->hasEnded()) break;
            event_ = i;
            for (Command& c : m.next()) {
                std::string line = Monkey::scriptLine(c);
                remember(line);
                eng::trace::emit("monkey", "\"n\":" + std::to_string(i) + ",\"cmd\":" + eng::trace::quote(line));
                flush();
                if ((code = step(c, false)) >= 0) break;
            }
        }
        done.store(true);
        watchdog.join();
        for (const Stats::SceneTime& t : sceneTimes())
            eng::trace::emit("sceneTime", "\"scene\":" + eng::trace::quote(t.scene) + ",\"seconds\":" + std::to_string(t.seconds));
        eng::setAssertHook(nullptr);
        g_reportLength.store(0);
        if (!fault_.empty()) {
            std::fprintf(stderr, "%s", report(fault_).c_str());
            eng::trace::emit("monkeyFault", "\"seed\":" + std::to_string(seed) + ",\"n\":" + std::to_string(event_) +
                                                ",\"why\":" + eng::trace::quote(fault_));
            return kMonkeyFault;
        }
        return code < 0 ? 0 : code;
    }

private:
    static constexpr double kHungSeconds = 20.0;
    static constexpr int kMonkeyFault = 5;

    int stopCode() const {
        if (!fault_.empty()) return kMonkeyFault;
        return g_stop ? 128 + int(g_stop) : -1;
    }
    void fault(const std::string& why) {
        if (fault_.empty()) fault_ = why;
    }
    std::string report(const std::string& why) const {
        std::string r = "monkey: seed " + std::to_string(seed_) + ", event " + std::to_string(event_) + ": " + why +
                        "\nmonkey: the last commands (replay them with --script):\n";
        for (const std::string& l : last_) r += "  " + l + "\n";
        return r;
    }
    void remember(const std::string& line) {
        last_.push_back(line);
        if (last_.size() > 12) last_.pop_front();
        std::string r = report("the program died");
        size_t n = std::min(r.size(), sizeof g_report);
        g_reportLength.store(0);
        std::memcpy(g_report, r.data(), n);
        g_reportLength.store(n);
    }

    eng::Application* app_;
    EglOffscreen& gl_;
    bool drawAll_;
    static constexpr std::chrono::nanoseconds kFramePeriod{16666667};
    std::chrono::steady_clock::time_point frameStart_{}, frameDue_{};
    bool frameOpen_ = false;  // input was handled for a frame not yet played
    int unfinished_ = 0;  // frames handed to the driver since it was last waited for
    Stats* stats_;
    bool pace_;
    bool watch_ = false;
    double fadeSince_ = -1;
    std::string fault_;
    uint64_t seed_ = 0;
    long event_ = 0;
    std::deque<std::string> last_;
    Stats times_;  // its scene times alone
    std::string home_;
    std::atomic<long long> lastFrameDone_{0};
};

}  // namespace

int runHeadless(const Options& o, const Game& game) {
    Stats stats;
    stats.phases.main = Stats::now();
    StopSignals stopSignals;
    std::vector<Command> script;
    if (!o.script.empty()) {
        std::string text, error;
        if (!readWholeFile(o.script, text, error)) {
            std::fprintf(stderr, "runner: cannot read script '%s': %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
        if (!parseScript(text, script, error)) {
            std::fprintf(stderr, "runner: bad script %s, %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
    }
    SessionSettings settings = settingsFrom(o, game);
    struct stat st {};
    if (stat(settings.assets.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "runner: no asset folder '%s'\n", settings.assets.c_str());
        return 2;
    }
    if (settings.writable.empty()) settings.writable = ".";
    if (!isWritableFolder(settings.writable)) {
        std::fprintf(stderr, "runner: the writable folder '%s' is not a folder that can be written\n",
                     settings.writable.c_str());
        return 2;
    }
    if (!o.start.empty() && !eng::SceneRegistry::get().has(o.start)) {
        std::fprintf(stderr, "runner: no scene class named '%s' (--list-scenes names them)\n", o.start.c_str());
        return 2;
    }

    TraceFile trace;
    if (!o.trace.empty()) {
        std::string why;
        if (!trace.open(o.trace, why)) {
            std::fprintf(stderr, "runner: cannot write trace '%s': %s\n", o.trace.c_str(), why.c_str());
            return 2;
        }
    }
    PictureRecorder recorder(o.picturesDrawn);
    TestHost host(o.ads);
    settings.audio = [] { return SdlAudio::open(true); };
    settings.host = &host;
    if (!o.picturesDrawn.empty()) settings.pictures = &recorder;
    // Closing the audio device waits for its thread to end a buffer: it is closed beside the rest of
    // the closing and waited for last, after the graphics context below.
    std::jthread audioClosing;
    Session session;
    // The first scene's pages decode while the driver loads, which takes longer.
    session.open(std::move(settings), game, o);
    stats.phases.audio = Stats::now();

    EglOffscreen gl;
    std::string error;
    bool made = gl.create(o.width, o.height, error);
    stats.phases.context = Stats::now();
    if (!made || !session.startGraphics(gl.framebuffer())) {
        std::fprintf(stderr, "runner: %s\n", error.empty() ? "the renderer cannot start" : error.c_str());
        session.stop();  // while the context, if any, is still there
        return 1;
    }
    stats.phases.graphics = Stats::now();
    eng::Renderer& renderer = *session.renderer();
    FrameRecorder frames(o.framesDrawn);
    if (!o.framesDrawn.empty()) renderer.setQuadRecorder(&frames);

    if (o.monkey) {
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeReport);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
            struct sigaction old {};
            sigaction(sig, nullptr, &old);
            // A sanitizer's own handler reports better and calls the death callback.
            if (old.sa_handler == SIG_DFL) std::signal(sig, onFatalSignal);
        }
    }

    eng::Application* app = session.start(float(o.width), float(o.height));
    stats.phases.scene = Stats::now();

    auto t0 = std::chrono::steady_clock::now();
    Runner runner(app, gl, o.drawEveryFrame, o.stats ? &stats : nullptr, o.paceChanges);
    int code = runner.play(script);
    if (code == 0 && o.monkey) {
        if (!o.start.empty() && !o.roam) runner.keepTo(o.start);
        code = runner.monkey(o.monkeySeed, o.monkeyEvents, [&trace] { trace.flush(); });
    }
    stats.playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    stats.phases.playEnd = Stats::now();
    if (o.stats) {
        stats.sceneTimes = runner.sceneTimes();
        stats.print();
    }
    if (g_stop) {
        std::fprintf(stderr, "runner: stopped by signal %d\n", int(g_stop));
        eng::trace::emit("signal", "\"signal\":" + std::to_string(int(g_stop)));
    }

    if (!o.framesDrawn.empty()) {
        renderer.setQuadRecorder(nullptr);
        if (!frames.write()) std::fprintf(stderr, "runner: cannot write frames to '%s'\n", o.framesDrawn.c_str());
    }
    audioClosing = std::jthread([audio = session.stop()]() mutable { audio.reset(); });
    if (std::string why; !trace.close(why)) {
        std::fprintf(stderr, "runner: cannot write trace '%s': %s\n", o.trace.c_str(), why.c_str());
        if (code == 0) code = 1;
    }
    if (o.stats) {
        stats.phases.closed = Stats::now();
        stats.printPhases();
    }
    return code;
}

}  // namespace platform
