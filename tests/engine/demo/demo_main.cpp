// A tiny game on the engine alone: a field of spinning squares and a layer that logs what it is told.
// The runner tests play scripts against it and the runner benchmark times it.
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "Platform.h"
#include "engine/Engine.h"

namespace {

// Everything shown is computed from the sprite's index, without random numbers, so a given count
// always builds the same scene and scripts and timings can be repeated.
class DemoLayer : public eng::Layer {
public:
    // The layer is autoreleased: the caller doesn't own it and has to add it to a parent before
    // the release pool runs.
    static DemoLayer* create(int sprites) {
        auto* l = new DemoLayer();
        l->init();
        l->build(sprites);
        l->autorelease();
        return l;
    }
    void build(int sprites) {
        for (int i = 0; i < sprites; ++i) {
            auto* s = eng::Sprite::create();
            s->setTextureRect({0, 0, 24, 24});
            // The product is taken before the remainder, so red runs from 40 to 239, green from 80
            // to 249 and blue from 120 to 249, all within a byte. Sprite 6 gets red 40 + 222 % 200
            // = 62.
            s->setColor({uint8_t(40 + i * 37 % 200), uint8_t(80 + i * 53 % 170), uint8_t(120 + i * 71 % 130)});
            // Keeps x in 20 to 939 and y in 20 to 619, inside the 960 x 640 design size. Sprite 20
            // lands at 20 + 940 % 920 = 40 and 20 + 580 = 600.
            s->setPosition(float(20 + (i * 47) % 920), float(20 + (i * 29) % 600));
            s->setRotation(float(i % 360));
            s->setScale(0.5f + float(i % 10) / 10.0f);
            s->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(1, 180), eng::rotateTo(1, 360))));
            addChild(s, i % 5);
        }
        // The callback captures nothing, so it doesn't depend on this layer's lifetime. The scene
        // it fades to has a name but no layer, so touches are no longer logged once it has taken
        // over.
        auto* button = eng::ImageButton::create("demo/next.png", "demo/next.png", [](eng::Ref*) {
            eng::log("next pressed");
            auto* next = eng::Scene::create();
            next->setName("DemoB");
            eng::Director::getInstance()->replaceScene(eng::transitionFade(0.5, next));
        });
        button->setPosition(900, 580);
        auto* menu = eng::Menu::create();
        menu->addChild(button);
        addChild(menu, 20);
        setKeypadEnabled(true);
        setTouchEnabled(true);
    }
    // Logs the first touch of the event only, and counts one step towards the fault per event,
    // however many fingers it brings.
    void onTouchesBegan(const std::vector<eng::Touch*>& t, eng::Event*) override {
        eng::log("began %.1f %.1f", t[0]->getLocation().x, t[0]->getLocation().y);
        faultAfterTouches();
    }
    // DEMO_FAULT=assert|slow|crash|stuck|leak|floatcast|overrun|race makes the Nth touch (DEMO_FAULT_AFTER, default 10) go wrong
    // on purpose, so the runner's fault hunting can be tried.
    void faultAfterTouches() {
        const char* kind = std::getenv("DEMO_FAULT");
        if (!kind) return;
        const char* after = std::getenv("DEMO_FAULT_AFTER");
        // Equality makes the fault strike once, on exactly the Nth event. The count is raised
        // before comparing, so it starts at 1, and an N of 0 (also what atoi gives for text) never
        // strikes.
        if (++touches_ != (after ? std::atoi(after) : 10)) return;
        std::string k = kind;
        if (k == "assert") eng::logAssert(false, "demo fault");
        if (k == "crash") std::abort();
        if (k == "leak") new int[8];
        if (k == "overrun") {
            // One byte past what was asked for, still inside the block glibc handed out (its usable
            // size is 24): only a checking allocator sees it.
            char* volatile block = static_cast<char*>(std::malloc(20));
            // The volatile pointer is read afresh for each use, so the compiler cannot tie this
            // write to the block and drop it as useless.
            block[20] = 1;
            std::free(block);
        }
        if (k == "race") {
            static int shared = 0;
            std::thread other([] { ++shared; });
            ++shared;
            // Joined before the log line, so only the two increments overlap and the value printed
            // is final.
            other.join();
            eng::log("raced to %d", shared);
        }
        if (k == "floatcast") {
            // volatile keeps the conversion from being worked out at compile time: it has to
            // happen at run time, where a checker can see it. 1e30 is far beyond what an int
            // holds.
            volatile double big = 1e30;
            volatile int small = int(big);
            (void)small;
        }
        if (k == "slow")
            scheduleOnce([] {
                // Measures the CPU time of this thread rather than wall time, so the 1.5 seconds
                // are real work even on a busy machine that keeps interrupting it.
                auto busy = [] {
                    timespec ts{};
                    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
                    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
                };
                for (double t0 = busy(); busy() - t0 < 1.5;) {}
            }, 0);
        if (k == "stuck") {
            auto* next = eng::Scene::create();
            next->setName("DemoStuck");
            // A fade of 1e7 seconds lasts about 115 days, so the game stays in transition for any
            // practical run while its frames go on.
            eng::Director::getInstance()->replaceScene(eng::transitionFade(1e7, next));
        }
    }
    // Stays at 0 unless DEMO_FAULT is set, since the handler returns before counting.
    int touches_ = 0;
    void onTouchesMoved(const std::vector<eng::Touch*>& t, eng::Event*) override {
        eng::log("moved %.1f %.1f", t[0]->getLocation().x, t[0]->getLocation().y);
    }
    void onTouchesEnded(const std::vector<eng::Touch*>& t, eng::Event*) override {
        eng::log("ended %.1f %.1f", t[0]->getLocation().x, t[0]->getLocation().y);
    }
    void onTouchesCancelled(const std::vector<eng::Touch*>& t, eng::Event*) override {
        eng::log("cancelled %.1f %.1f", t[0]->getLocation().x, t[0]->getLocation().y);
    }
    void onKeyBackClicked() override { eng::log("back"); }
};

// Shared by the registry entry in main and the application's default start, so both give the same
// scene.
eng::Scene* demoScene(int sprites) {
    auto* s = eng::Scene::create();
    s->setName("DemoA");
    s->addChild(DemoLayer::create(sprites));
    return s;
}

class DemoApp : public eng::Application {
public:
    explicit DemoApp(int sprites) : sprites_(sprites) {}
    // The view is set before anything is shown, and its design size matches the range the sprites
    // are spread over.
    bool applicationDidFinishLaunching() override {
        auto* d = eng::Director::getInstance();
        d->setOpenGLView(eng::GLView::getShared());
        d->setAnimationInterval(1.0 / 60);
        eng::GLView::getShared()->setDesignResolutionSize(960, 640, eng::ResolutionPolicy::ExactFit);
        const std::string& start = eng::SceneRegistry::get().startOverride();
        // Null both when no start scene was asked for and when the registry returns none for the
        // name. Either way the demo scene is run.
        eng::Scene* first = start.empty() ? nullptr : eng::SceneRegistry::get().create(start);
        d->runWithScene(first ? first : demoScene(sprites_));
        return true;
    }
    // Stops frames and music together. The foreground handler below undoes both, so the two must
    // be kept in step.
    void applicationDidEnterBackground() override {
        eng::Director::getInstance()->stopAnimation();
        eng::AudioEngine::get().pauseBackgroundMusic();
    }
    void applicationWillEnterForeground() override {
        eng::Director::getInstance()->startAnimation();
        eng::AudioEngine::get().resumeBackgroundMusic();
    }

private:
    int sprites_;
};

}  // namespace

int main(int argc, char** argv) {
    int sprites = 200;
    // Text that is not a number becomes 0, which leaves just the button, as does a negative count.
    if (const char* n = std::getenv("DEMO_SPRITES")) sprites = std::atoi(n);
    // Registered before the options are acted on, so that listing the scenes or starting one by
    // name can find it.
    eng::SceneRegistry::get().add("DemoA", [sprites] { return demoScene(sprites); });
    platform::Options o;
    std::string error;
    // Bad options end with exit code 2 before any game is set up. Help and the scene list return
    // early as well, without creating the application.
    if (!platform::parseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    platform::Game game;
    if (o.help) return platform::printHelp(argv[0]);
    if (o.listScenes) return platform::listScenes();
    game.createApplication = [sprites] { return new DemoApp(sprites); };
    game.defaultAssets = ".";
    return o.headless ? platform::runHeadless(o, game) : platform::runDesktop(o, game);
}
