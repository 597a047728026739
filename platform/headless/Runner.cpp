// The headless runner: offscreen drawing, the virtual clock, the script and the trace.
#include <cmath>
#include <cstdio>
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

class Runner {
public:
    Runner(eng::Application* app, EglOffscreen& gl) : app_(app), gl_(gl) {}

    void frames(long n) {
        for (long i = 0; i < n && !eng::Director::getInstance()->hasEnded(); ++i)
            eng::Director::getInstance()->mainLoop(kFrame);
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
        for (const Command& c : script) {
            if (d->hasEnded()) break;
            switch (c.kind) {
                case Command::Wait:
                case Command::Frames: frames(c.n); break;
                case Command::Tap:
                    touch(0, c.a, c.b);
                    frames(1);
                    touch(2, c.a, c.b);
                    break;
                case Command::Down: touch(0, c.a, c.b); break;
                case Command::Move: touch(1, c.a, c.b); break;
                case Command::Up: touch(2, c.a, c.b); break;
                case Command::Drag:
                    touch(0, c.a, c.b);
                    for (long i = 1; i <= c.n; ++i) {
                        frames(1);
                        double t = double(i) / double(c.n);
                        touch(1, c.a + (c.c - c.a) * t, c.b + (c.d - c.b) * t);
                    }
                    frames(1);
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
    eng::Application* app_;
    EglOffscreen& gl_;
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

    int code = Runner(app, gl).play(script);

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
