/*
 * Surrounds each engine test with a fresh renderer and an asset folder of its own, on one
 * offscreen GL context that the whole process shares. The director, texture cache, file lookup and
 * trace are process-wide, so SetUp points them at this test and TearDown clears what would reach
 * the next one. The scene and file helpers rely on SetUp having run.
 */
#include "support.h"

#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

namespace testing_support {

namespace {
// The static runs its initialiser once, so a failed creation is remembered as null and each later
// test stops at the check in SetUp.
platform::EglOffscreen* sharedGl() {
    static platform::EglOffscreen* gl = [] {
        auto* g = new platform::EglOffscreen();
        std::string error;
        if (!g->create(960, 640, error)) {
            ADD_FAILURE() << "offscreen GL: " << error;
            return (platform::EglOffscreen*)nullptr;
        }
        return g;
    }();
    return gl;
}
}  // namespace

void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(kFrame);
}

void EngineTest::SetUp() {
    gl = sharedGl();
    ASSERT_NE(gl, nullptr);
    renderer = new eng::Renderer();
    ASSERT_TRUE(renderer->initGL());
    renderer->setDefaultFramebuffer(gl->framebuffer());
    auto* d = eng::Director::getInstance();
    d->reset();
    // Each test sees the same particle random numbers, whichever tests ran before it.
    eng::ParticleSystem::seedRandom(0);
    d->setRenderer(renderer);
    eng::GLView::getShared()->setFrameSize(960, 640);
    // Design size equals frame size, so one design unit is one pixel.
    eng::GLView::getShared()->setDesignResolutionSize(960, 640, eng::ResolutionPolicy::ExactFit);
    d->setOpenGLView(eng::GLView::getShared());
    assets = (std::filesystem::temp_directory_path() /
              ("vellomar-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                 .string();
    std::filesystem::create_directories(assets);
    // A game's asset folder has a mesh file; a test that wants none removes it.
    std::ofstream(assets + "/meshes.txt") << "";
    eng::FileUtils::get().setAssetRoot(assets);
    eng::trace::setClock([d] { return d->getFrameCount(); }, [d] { return d->getTotalTime(); });
    eng::trace::setSink([this](const std::string& line) {
        auto p = line.find("\"ev\":\"log\",\"text\":\"");
        if (p == std::string::npos) return;
        // 19 is the length of the marker searched for above. In {"ev":"log","text":"hi","frame":3}
        // p is 1, start 20 and end 22, which yields "hi".
        auto start = p + 19;
        auto end = line.find("\",\"frame\"", start);
        logged.push_back(line.substr(start, end - start));
    });
}

void EngineTest::TearDown() {
    auto* d = eng::Director::getInstance();
    // The director and the textures let go while the renderer still exists; it is deleted only
    // after the director has dropped its pointer.
    d->reset();
    eng::TextureCache::get().removeAllTextures();
    eng::TextureCache::get().setDecoderMaker(nullptr);
    eng::TextureCache::get().holdDecoding(false);
    d->setRenderer(nullptr);
    delete renderer;
    // The sink captures this fixture, so it must not outlive it.
    eng::trace::setSink(nullptr);
    // With an error code, a failed removal does not throw.
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
}

eng::Layer* EngineTest::runLayer(eng::Layer* layer) {
    auto* s = eng::Scene::create();
    s->setName("Test");
    s->addChild(layer);
    eng::Director::getInstance()->runWithScene(s);
    return layer;
}

void EngineTest::writePicture(const std::string& rel, int w, int h, uint32_t rgba) {
    auto path = std::filesystem::path(assets) / rel;
    std::filesystem::create_directories(path.parent_path());
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        // Red sits in the top byte: 0xff0000ff becomes 255, 0, 0, 255, an opaque red.
        px[i] = uint8_t(rgba >> 24);
        px[i + 1] = uint8_t(rgba >> 16);
        px[i + 2] = uint8_t(rgba >> 8);
        px[i + 3] = uint8_t(rgba);
    }
    stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
}

void EngineTest::writeFile(const std::string& rel, const std::string& content) {
    auto path = std::filesystem::path(assets) / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

}  // namespace testing_support
