// The start and stop sequence every program goes through.
#include "common/Session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support.h"

namespace {

using testing_support::EngineTest;

// Kept at file level because App and several of the callbacks built by settings() and game() have
// no pointer to the fixture. It outlives each test, so SetUp empties it.
std::vector<std::string> g_steps;  // what the sequence did, in order

// Each play call reports success without making a sound. The tests use only its address, to follow
// who owns the backend.
class SilentAudio : public eng::AudioBackend {
public:
    bool playEffect(const std::string&, bool) override { return true; }
    void stopAllEffects() override {}
    bool playMusic(const std::string&, bool) override { return true; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
};

// Accepts each void call and answers false to each bool call. The tests only compare its address
// with the host the engine currently holds.
class QuietHost : public eng::NativeHost {
public:
    bool callVoid(const std::string&, const std::string&, const std::string&, const std::string*) override {
        return true;
    }
    std::optional<bool> callBool(const std::string&, const std::string&, const std::string&) override { return false; }
};

// Starts on the scene the registry's override names, as the game's application does.
class App : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        // The base fixture has set the shared view to 960x640, so the size recorded here shows
        // whether the arguments of Session::start reached the view before launch: start(480, 320)
        // must give "launch 480x320".
        eng::GLView* view = eng::GLView::getShared();
        g_steps.push_back("launch " + std::to_string(int(view->getFrameSize().width)) + "x" +
                          std::to_string(int(view->getFrameSize().height)) +
                          (eng::host::nativeHost() ? " with a host" : " without a host"));
        eng::Director::getInstance()->setOpenGLView(view);
        // The override has to name a scene already in the registry, which is why SetUp adds
        // "SessionFirst" before a test opens a session.
        eng::Director::getInstance()->runWithScene(eng::SceneRegistry::get().create(
            eng::SceneRegistry::get().startOverride()));
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class SessionTest : public EngineTest {
protected:
    void SetUp() override {
        // The base must go first: it creates the assets folder that writePicture and writeFile
        // below write into.
        EngineTest::SetUp();
        g_steps.clear();
        eng::SceneRegistry::get().add("SessionFirst", [] {
            auto* s = eng::Scene::create();
            s->setName("SessionFirst");
            return s;
        });
        // The first scene's one page, so that opening has pictures to decode.
        writePicture("atlas/first0.png", 16, 16, 0xff0000ff);
        // This row ties the scene to its one page, and the aheadCount of 1 expected after open()
        // comes from it.
        writeFile("atlas/manifest.tsv", "SessionFirst\tpics/a.png\tatlas/first0.png\t0\t0\t8\t8\n");
    }
    void TearDown() override {
        // The fixture frees what createApplication made. In a test that never starts, app is still
        // null and the delete does nothing.
        delete app;
        // The registry is shared by the whole process, so a start name left in it would reach the
        // next test.
        eng::SceneRegistry::get().setStartOverride("");
        EngineTest::TearDown();
    }

    // The audio callback captures the fixture and the host is a borrowed member, so the result
    // must not be used after the fixture is gone.
    platform::SessionSettings settings() {
        platform::SessionSettings s;
        s.assets = assets;
        s.start = "SessionFirst";
        s.audio = [this] {
            g_steps.push_back("audio");
            auto a = std::make_unique<SilentAudio>();
            // The raw pointer is taken before ownership leaves with the return, so that a test can
            // compare it with what stop() hands back.
            audio = a.get();
            return a;
        };
        s.decoder = [] {
            g_steps.push_back("decoder");
            return eng::makeGameThreadDecoder();
        };
        s.host = &host;
        return s;
    }
    platform::Game game() {
        platform::Game g;
        g.createApplication = [this] { return app = new App(); };
        // Records the override as it stands at the moment of the call, so the step reads "first
        // scene SessionFirst" only if open() has set the override by then.
        g.firstScene = [] {
            g_steps.push_back("first scene " + eng::SceneRegistry::get().startOverride());
            return eng::SceneRegistry::get().startOverride();
        };
        g.applyOptions = [](const platform::Options& o) { g_steps.push_back("options cow " + std::to_string(o.cow)); };
        return g;
    }

    // Stays null until the session calls createApplication, which StopsWithoutStarting relies on.
    App* app = nullptr;
    SilentAudio* audio = nullptr;
    QuietHost host;
};

TEST_F(SessionTest, OpensStartsAndStopsInOneOrder) {
    platform::Options options;
    options.cow = 2;
    platform::Session session;
    session.open(settings(), game(), options);
    // The sound first, before any decoding thread; the first scene asked once its override is set,
    // and its pages on their way before the platform makes its context.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"audio", "first scene SessionFirst", "decoder"}));
    EXPECT_EQ(eng::TextureCache::get().aheadCount(), 1u);
    EXPECT_EQ(eng::FileUtils::get().getAssetRoot(), assets);
    EXPECT_EQ(eng::host::nativeHost(), nullptr) << "the host comes with the context, not before";

    // Empties the list so that the next two checks see only what startGraphics and then start add.
    g_steps.clear();
    ASSERT_TRUE(session.startGraphics(gl->framebuffer()));
    EXPECT_EQ(g_steps, std::vector<std::string>{}) << "the graphics start nothing of the game's";
    eng::Application* started = session.start(480, 320);
    EXPECT_EQ(started, app);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"options cow 2", "launch 480x320 with a host"}));
    EXPECT_EQ(eng::Director::getInstance()->getRenderer(), session.renderer());
    ASSERT_NE(eng::Director::getInstance()->getRunningScene(), nullptr);

    // Holding the result keeps the backend alive, so the address compared below still belongs to a
    // living object.
    std::unique_ptr<eng::AudioBackend> closed = session.stop();
    EXPECT_EQ(closed.get(), audio) << "the backend is handed back for closing, not closed here";
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRenderer(), nullptr);
    EXPECT_EQ(session.renderer(), nullptr);
    EXPECT_EQ(eng::TextureCache::get().count(), 0u);
    EXPECT_EQ(eng::host::nativeHost(), nullptr);
    EXPECT_EQ(session.stop(), nullptr) << "a second stop has nothing left to stop";
}

// A platform whose context cannot be made stops right after opening.
TEST_F(SessionTest, StopsWithoutStarting) {
    platform::Session session;
    session.open(settings(), game());
    std::unique_ptr<eng::AudioBackend> closed = session.stop();
    EXPECT_EQ(closed.get(), audio);
    EXPECT_EQ(app, nullptr);
    // open() put one page on its way, and stopping has to drop it even though start() never ran.
    EXPECT_EQ(eng::TextureCache::get().aheadCount(), 0u);
    EXPECT_EQ(eng::TextureCache::get().count(), 0u);
}

// A host set before the sequence (the JNI load hook's) stays when the platform names none.
TEST_F(SessionTest, KeepsAHostSetBefore) {
    QuietHost early;
    eng::host::setNativeHost(&early);
    platform::SessionSettings s = settings();
    // With null here, the session must neither replace the earlier host on start nor clear it on
    // stop, unlike the first test, where its own host is set and then removed.
    s.host = nullptr;
    platform::Session session;
    session.open(std::move(s), game());
    ASSERT_TRUE(session.startGraphics(gl->framebuffer()));
    session.start(960, 640);
    EXPECT_EQ(eng::host::nativeHost(), &early);
    session.stop();
    EXPECT_EQ(eng::host::nativeHost(), &early);
    // early lives on this function's stack, so the global pointer has to be cleared before it goes
    // out of scope.
    eng::host::setNativeHost(nullptr);
}

}  // namespace
