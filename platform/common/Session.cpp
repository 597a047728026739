/*
 * Brings the engine's shared objects up and down around one game. `open` stores the settings, game
 * and options that the later steps read, `startGraphics` makes the renderer, and `start` lends it
 * to the director before the application runs. `stop` takes it all apart, keyed on `opened_`, so
 * without an `open` before it nothing is touched.
 */
#include "common/Session.h"

#include "engine/Engine.h"

namespace platform {

SessionSettings settingsFrom(const Options& o, const Game& game) {
    SessionSettings s;
    s.assets = o.assets.empty() ? game.defaultAssets : o.assets;
    s.writable = o.writable;
    s.decodeAhead = o.decodeAhead;
    s.start = o.start;
    s.renderer = o.renderer;
    return s;
}

Session::~Session() { stop(); }

void Session::open(SessionSettings settings, Game game, Options options) {
    settings_ = std::move(settings);
    game_ = std::move(game);
    options_ = std::move(options);
    opened_ = true;
    auto* director = eng::Director::getInstance();
    eng::trace::setClock([director] { return director->getFrameCount(); },
                         [director] { return director->getTotalTime(); });
    if (settings_.audio) eng::AudioEngine::get().setBackend(settings_.audio());
    auto& files = eng::FileUtils::get();
    if (!settings_.assets.empty()) files.setAssetRoot(settings_.assets);
    if (!settings_.writable.empty()) files.setWritablePath(settings_.writable);
    auto& cache = eng::TextureCache::get();
    if (settings_.decoder) cache.setDecoderMaker(settings_.decoder);
    cache.setDecodeAheadOn(settings_.decodeAhead);
    if (!settings_.start.empty()) eng::SceneRegistry::get().setStartOverride(settings_.start);
    // Comes after the asset root and the decoder are set, so the first pages are already read with
    // them.
    if (game_.firstScene) cache.decodeFirstScene(game_.firstScene());
}

bool Session::startGraphics(unsigned framebuffer) {
    renderer_ = std::make_unique<eng::Renderer>(settings_.renderer);
    if (!renderer_->initGL()) {
        // Leaves `renderer()` null after a failed start; `stop` still clears up what `open` did.
        renderer_.reset();
        return false;
    }
    renderer_->setDefaultFramebuffer(framebuffer);
    return true;
}

eng::Application* Session::start(float frameWidth, float frameHeight) {
    // Only lent: the session keeps ownership, so `stop` takes this pointer back before it destroys
    // the renderer.
    eng::Director::getInstance()->setRenderer(renderer_.get());
    if (settings_.pictures) eng::TextureCache::get().setDrawRecorder(settings_.pictures);
    if (settings_.host) eng::host::setNativeHost(settings_.host);
    if (game_.applyOptions) game_.applyOptions(options_);
    eng::GLView::getShared()->setFrameSize(frameWidth, frameHeight);
    eng::Application* app = game_.createApplication();
    app->run();
    return app;
}

std::unique_ptr<eng::AudioBackend> Session::stop() {
    if (!opened_) return nullptr;
    // Cleared first, so the destructor's call after an explicit `stop` returns at the top.
    opened_ = false;
    auto* director = eng::Director::getInstance();
    director->reset();
    std::unique_ptr<eng::AudioBackend> audio = eng::AudioEngine::get().takeBackend();
    director->setRenderer(nullptr);
    eng::TextureCache::get().removeAllTextures();
    renderer_.reset();
    eng::TextureCache::get().setDrawRecorder(nullptr);
    // Without a host in the settings, the one set elsewhere is left in place.
    if (settings_.host) eng::host::setNativeHost(nullptr);
    return audio;
}

}  // namespace platform
