// The web platform: a WebGL 1 context on the page's canvas, the frame loop on the browser's animation
// frames, touches and the mouse, the Back key (Escape, Backspace, the history's Back), the page
// hidden and shown, Web Audio and the page's host. With a script (a test page), the runner's script
// plays on the virtual clock and the trace goes to the page.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "Platform.h"
#include "engine/Engine.h"
#include "engine/TextureCache.h"
#include "common/Session.h"
#include "common/Script.h"
#include "common/TestHost.h"
#include "web/WebAudio.h"
#include "web/WebHost.h"
#include "web/WebPictures.h"

EM_JS(void, web_trace, (const char* line), { Module.vellomarPage.trace(UTF8ToString(line)); });
EM_JS(void, web_first_frame, (), { Module.vellomarPage.firstFrame(); });
EM_JS(void, web_script_done, (int code), { Module.vellomarPage.scriptDone(code); });
EM_JS(int, web_ready_after, (const char* scene), { return Module.vellomarPage.readyAfter(UTF8ToString(scene)) ? 1 : 0; });
// The page shows why the game cannot start: "draw" (no WebGL) or "settings" (the address's).
EM_JS(void, web_cannot_play, (const char* kind, const char* why), {
    Module.vellomarPage.cannotPlay(UTF8ToString(kind), UTF8ToString(why));
});
EM_JS(void, web_frame_time, (int frame, double ms), { Module.vellomarPage.frameTime(frame, ms); });
EM_JS(int, web_wants_depth, (), { return new URLSearchParams(location.search).get('depth') === '1' ? 1 : 0; });

namespace platform {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A frame's delta is capped, so a long stall (a debugger, a slow tab) does not jump the game.
constexpr double kMaxDelta = 0.1;
// Wall time a scripted run plays per animation frame before it lets the page draw and breathe.
constexpr double kScriptSliceMs = 40.0;
constexpr double kFirstPicturesMs = 1000.0;

class WebGame;
WebGame* g_game = nullptr;

class WebGame : public ScriptPlayer {
public:
    WebGame(const Options& o, const Game& game) : opts_(o), game_(game) {}

    int start() {
        if (!opts_.script.empty() && !loadScript()) return 2;
        if (!opts_.start.empty() && !eng::SceneRegistry::get().has(opts_.start)) {
            std::string why = "no scene class named '" + opts_.start + "'";
            std::fprintf(stderr, "web: %s\n", why.c_str());
            web_cannot_play("settings", why.c_str());
            return 2;
        }
        SessionSettings settings = settingsFrom(opts_, game_);
        if (opts_.assets.empty()) settings.assets = "/assets";
        if (opts_.writable.empty()) settings.writable = "/save";
        settings.audio = [] { return std::make_unique<WebAudio>(); };
#ifndef __EMSCRIPTEN_PTHREADS__
        // No threads of our own: the browser decodes pictures off the page's thread.
        settings.decoder = &makeWebDecoder;
#endif
        // A scripted run records host calls exactly as the headless runner does.
        if (scripted()) testHost_ = std::make_unique<TestHost>(opts_.ads);
        settings.host = scripted() ? static_cast<eng::NativeHost*>(testHost_.get()) : &host_;
        eng::trace::setSink([](const std::string& line) { web_trace(line.c_str()); });
        session_.open(std::move(settings), game_, opts_);
        // The first scene's pages go to the browser's decoder at once, to decode while the context
        // and the game start.
        eng::TextureCache::get().pumpDecoding();
        EmscriptenWebGLContextAttributes a;
        emscripten_webgl_init_context_attributes(&a);
        a.alpha = EM_FALSE;
        // The game's frames are 1 to 4 deep, where the renderer never uses depth (it pays from 12);
        // depth=1 in the address keeps one, for the bench's comparison.
        a.depth = web_wants_depth() ? EM_TRUE : EM_FALSE;
        a.stencil = EM_FALSE;
        a.antialias = EM_FALSE;
        a.premultipliedAlpha = EM_FALSE;
        // The renderer is WebGL 1 as it comes: turning every extension on costs the start tens of ms.
        a.enableExtensionsByDefault = EM_FALSE;
        // A script's shot may read a frame drawn in an earlier animation frame, after the page showed it.
        a.preserveDrawingBuffer = scripted();
        a.majorVersion = 1;
        a.minorVersion = 0;
        ctx_ = emscripten_webgl_create_context("#canvas", &a);
        if (ctx_ <= 0 || emscripten_webgl_make_context_current(ctx_) != EMSCRIPTEN_RESULT_SUCCESS ||
            !session_.startGraphics()) {
            std::fprintf(stderr, "web: cannot create a WebGL context\n");
            web_cannot_play("draw", "no WebGL");
            return 1;
        }
        int w = 0, h = 0;
        emscripten_get_canvas_element_size("#canvas", &w, &h);
        listen();
        app_ = session_.start(float(w), float(h));
        emscripten_request_animation_frame_loop(&WebGame::onFrame, this);
        return 0;
    }

    bool scripted() const { return !opts_.script.empty(); }

    void resize(int w, int h) { eng::GLView::getShared()->setFrameSize(float(w), float(h)); }

    void back() {
        if (!scripted()) eng::Director::getInstance()->handleBackKey();
    }

    void setHidden(bool hidden) {
        if (scripted() || hidden == hidden_) return;
        hidden_ = hidden;
        if (hidden) app_->applicationDidEnterBackground();
        else app_->applicationWillEnterForeground();
        last_ = -1;  // the time away is not the game's
    }

    void exitToTitle() {
        if (title_.empty()) return;
        if (eng::Scene* s = eng::SceneRegistry::get().create(title_)) eng::Director::getInstance()->replaceScene(s);
    }

    // The script's player.
    void frames(long n, bool seen) override {
        auto* d = eng::Director::getInstance();
        for (long i = 0; i < n && !d->hasEnded(); ++i) d->mainLoop(kFrame, opts_.drawEveryFrame || (seen && i == n - 1));
    }
    void touch(eng::TouchPhase phase, eng::Vec2 view, int finger) override {
        eng::Director::getInstance()->handleTouch(phase, finger, view);
    }
    void input(const std::function<void()>& f) override { f(); }
    // A test page's shots go to its own folder and nowhere else.
    bool shot(const std::string& file, std::string* why) override {
        if (!eng::FileUtils::isSafeRelativePath(file)) {
            if (why) *why = "a shot's name is a path inside the test's own folder";
            return false;
        }
        int w = 0, h = 0;
        emscripten_get_canvas_element_size("#canvas", &w, &h);
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::vector<uint8_t> flipped(px.size());
        size_t row = size_t(w) * 4;
        for (int y = 0; y < h; ++y) std::copy_n(&px[size_t(h - 1 - y) * row], row, &flipped[size_t(y) * row]);
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the canvas is opaque
        return eng::writePngFile(opts_.writable + "/" + file, flipped, w, h, why);  // whole or not at all
    }
    bool stopped() const override { return false; }

private:
    bool loadScript() {
        std::string text, error;
        eng::FileUtils::ReadProblem problem;
        if (auto bytes = eng::FileUtils::readPlainFile(opts_.script, kMaxScriptBytes, problem))
            text.assign(bytes->begin(), bytes->end());
        else
            error = problem.why;
        if (error.empty()) parseScript(text, script_, error);
        if (!error.empty()) {
            std::string why = "bad script " + opts_.script + ", " + error;
            std::fprintf(stderr, "web: %s\n", why.c_str());
            web_cannot_play("settings", why.c_str());
            return false;
        }
        seen_ = framesSeen(script_);
        return true;
    }

    static EM_BOOL onFrame(double nowMs, void* self) { return static_cast<WebGame*>(self)->frame(nowMs); }

    EM_BOOL frame(double nowMs) {
        auto* d = eng::Director::getInstance();
        if (title_.empty() && d->getRunningScene()) title_ = d->getRunningScene()->getName();
        if (scripted()) return playSlice();
        if (d->hasEnded()) return EM_FALSE;
        if (hidden_ || lost_) return EM_TRUE;
        if (!shown_ && waitForFirstPictures(nowMs)) return EM_TRUE;
        double dt = last_ < 0 ? kFrame : std::min((nowMs - last_) / 1000.0, kMaxDelta);
        last_ = nowMs;
        deliverHeld();
        d->mainLoop(dt);
        if (!shown_) {
            shown_ = true;
            web_first_frame();
        }
        return EM_TRUE;
    }

    // The first frame waits (a second at most) for the browser to decode its pictures, rather
    // than decode them on the page's thread itself, and for them to go to the GPU a share an
    // animation frame, rather than all in that frame.
    bool waitForFirstPictures(double nowMs) {
        auto& cache = eng::TextureCache::get();
        if (firstAsked_ < 0) firstAsked_ = nowMs;
        if (nowMs - firstAsked_ > kFirstPicturesMs) return false;
        cache.pumpDecoding();
        cache.takeDecoded(cache.uploadBytesPerFrame());
        return cache.decodingCount() + cache.uploadingCount() > 0;
    }

    EM_BOOL playSlice() {
        double t0 = emscripten_get_now();
        if (!shown_) {
            shown_ = true;
            web_first_frame();
        }
        // At a device's pace (the bench): a wait plays one drawn frame an animation frame.
        if (owed_ > 0) {
            --owed_;
            auto* d = eng::Director::getInstance();
            d->mainLoop(kFrame, true);
            web_frame_time(d->getFrameCount(), emscripten_get_now() - t0);
            return EM_TRUE;
        }
        while (next_ < script_.size() && emscripten_get_now() - t0 < kScriptSliceMs) {
            if (eng::Director::getInstance()->hasEnded()) break;
            size_t k = next_++;
            const Command& c = script_[k];
            if (opts_.paceChanges && (c.kind == Command::Wait || c.kind == Command::Frames)) {
                owed_ = c.n;
                return EM_TRUE;
            }
            if (int code = playCommand(script_[k], seen_[k], *this, app_); code >= 0) return finish(code);
        }
        if (next_ < script_.size() && !eng::Director::getInstance()->hasEnded()) return EM_TRUE;
        return finish(0);
    }

    EM_BOOL finish(int code) {
        web_script_done(code);
        return EM_FALSE;
    }

    // Input from the page waits while the files of the scenes it could lead to are still on the
    // way (a slow network): a scene is made the moment it is asked for, from the files already here.
    // One page event is one report: the fingers that changed in it, together.
    void pageTouch(eng::TouchPhase phase, std::vector<eng::TouchPoint> points) {
        if (points.empty()) return;
        held_.push_back({phase, std::move(points)});
        deliverHeld();
    }
    void deliverHeld() {
        if (held_.empty()) return;
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (!web_ready_after(s ? s->getName().c_str() : "")) return;
        std::vector<Held> now;
        now.swap(held_);
        for (const Held& h : now) eng::Director::getInstance()->handleTouches(h.phase, h.points);
    }

    // CSS pixels of the canvas to its drawing buffer's pixels (the device's pixel ratio).
    static eng::Vec2 toView(long x, long y) {
        double cw = 1, ch = 1;
        int w = 1, h = 1;
        emscripten_get_element_css_size("#canvas", &cw, &ch);
        emscripten_get_canvas_element_size("#canvas", &w, &h);
        return {float(double(x) * w / std::max(cw, 1.0)), float(double(y) * h / std::max(ch, 1.0))};
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* g = static_cast<WebGame*>(self);
        if (g->scripted()) return EM_TRUE;
        eng::Vec2 p = toView(e->targetX, e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0 && !g->mouseDown_) {
            g->mouseDown_ = true;
            g->pageTouch(eng::TouchPhase::Began, {{0, p}});
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && g->mouseDown_) {
            g->pageTouch(eng::TouchPhase::Moved, {{0, p}});
        } else if ((type == EMSCRIPTEN_EVENT_MOUSEUP || type == EMSCRIPTEN_EVENT_MOUSELEAVE) && g->mouseDown_) {
            g->mouseDown_ = false;
            g->pageTouch(eng::TouchPhase::Ended, {{0, p}});
        }
        return EM_TRUE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* g = static_cast<WebGame*>(self);
        if (g->scripted()) return EM_TRUE;
        using eng::TouchPhase;
        const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                                 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                                 : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                                      : TouchPhase::Cancelled;
        std::vector<eng::TouchPoint> changed;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            int id = int(t.identifier % 100000) + 1;  // 0 is the mouse
            changed.push_back({id, toView(t.targetX, t.targetY)});
        }
        g->pageTouch(phase, std::move(changed));
        return EM_TRUE;  // no mouse events made up from them, no scrolling or zoom
    }

    static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
        std::string key = e->key;
        if (key != "Escape" && key != "Backspace") return EM_FALSE;
        if (!e->repeat) static_cast<WebGame*>(self)->back();
        return EM_TRUE;
    }

    // The browser took the GL context away (a phone short of memory, a driver reset): nothing is
    // drawn until it is back, then every graphics name is made anew; the game's state stays.
    static EM_BOOL onContextLost(int, const void*, void* self) {
        eng::log("web: the WebGL context was lost");
        static_cast<WebGame*>(self)->lost_ = true;
        return EM_TRUE;  // asks the browser to restore it
    }
    static EM_BOOL onContextRestored(int, const void*, void* self) {
        auto* g = static_cast<WebGame*>(self);
        emscripten_webgl_make_context_current(g->ctx_);
        g->session_.renderer()->reloadGL();
        eng::Director::getInstance()->contextRecreated();
        g->lost_ = false;
        g->last_ = -1;
        eng::log("web: the WebGL context is back");
        return EM_TRUE;
    }

    void listen() {
        const char* c = "#canvas";
        emscripten_set_mousedown_callback(c, this, EM_TRUE, &WebGame::onMouse);
        emscripten_set_mousemove_callback(c, this, EM_TRUE, &WebGame::onMouse);
        emscripten_set_mouseup_callback(c, this, EM_TRUE, &WebGame::onMouse);
        emscripten_set_mouseleave_callback(c, this, EM_TRUE, &WebGame::onMouse);
        emscripten_set_touchstart_callback(c, this, EM_TRUE, &WebGame::onTouch);
        emscripten_set_touchmove_callback(c, this, EM_TRUE, &WebGame::onTouch);
        emscripten_set_touchend_callback(c, this, EM_TRUE, &WebGame::onTouch);
        emscripten_set_touchcancel_callback(c, this, EM_TRUE, &WebGame::onTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebGame::onKey);
        emscripten_set_webglcontextlost_callback(c, this, EM_TRUE, &WebGame::onContextLost);
        emscripten_set_webglcontextrestored_callback(c, this, EM_TRUE, &WebGame::onContextRestored);
    }

    Options opts_;
    Game game_;
    Session session_;  // never stopped: the page keeps the game until it closes
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx_ = 0;
    WebHost host_;
    std::unique_ptr<TestHost> testHost_;
    eng::Application* app_ = nullptr;
    std::string title_;  // the first scene's class: where Yes in the exit dialogue returns
    std::vector<Command> script_;
    std::vector<bool> seen_;
    size_t next_ = 0;
    long owed_ = 0;  // frames of a wait still to play, one an animation frame
    double last_ = -1;  // the previous frame's time (ms), or none
    double firstAsked_ = -1;  // when the first frame was first due (ms)
    bool hidden_ = false, shown_ = false, mouseDown_ = false, lost_ = false;
    struct Held {
        eng::TouchPhase phase;
        std::vector<eng::TouchPoint> points;
    };
    std::vector<Held> held_;  // page input waiting for files on the way
};

}  // namespace

void webRefused(const std::string& why) { web_cannot_play("settings", why.c_str()); }

int runWeb(const Options& o, const Game& game) {
    static WebGame web(o, game);  // lives as long as the page
    g_game = &web;
    int code = web.start();
    if (code != 0) g_game = nullptr;
    return code;
}

}  // namespace platform

// What the page calls.
extern "C" {
EMSCRIPTEN_KEEPALIVE void vellomar_resize(int w, int h) {
    if (platform::g_game) platform::g_game->resize(w, h);
}
EMSCRIPTEN_KEEPALIVE void vellomar_back_key() {
    if (platform::g_game) platform::g_game->back();
}
EMSCRIPTEN_KEEPALIVE void vellomar_hidden(int hidden) {
    if (platform::g_game) platform::g_game->setHidden(hidden != 0);
}
// Seconds of game time: the page's tests watch the clock stop while the page is hidden.
EMSCRIPTEN_KEEPALIVE double vellomar_game_time() { return eng::Director::getInstance()->getTotalTime(); }
EMSCRIPTEN_KEEPALIVE void vellomar_exit_to_title() {
    if (platform::g_game) platform::g_game->exitToTitle();
}
}
