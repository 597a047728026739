#pragma once
// How every program brings the game up and down, in one order. A platform gives only what is its
// own: the graphics context (made current between `open` and `startGraphics`), the audio backend,
// the host, and the frame loop with its input (run between `start` and `stop`).
#include <functional>
#include <memory>
#include <string>

#include "Platform.h"
#include "engine/Audio.h"
#include "engine/TextureCache.h"

namespace eng {
class Application;
class NativeHost;
class Renderer;
}  // namespace eng

namespace platform {

struct SessionSettings {
    std::string assets;    // the asset folder; empty: the engine's default
    std::string writable;  // the app's writable folder; empty: the engine's default
    // Opened first of all, before any thread of the game's starts (a sound server's helper may be
    // forked from it); empty: no sound.
    std::function<std::unique_ptr<eng::AudioBackend>()> audio;
    eng::TextureCache::DecoderMaker decoder;  // empty: the engine's own decoding threads
    bool decodeAhead = true;                  // the next scene's pages decoded ahead
    std::string start;                        // the scene class to start on; empty: the game's own
    eng::NativeHost* host = nullptr;          // null: the one already set stays (the JNI load hook's)
    eng::DrawRecorder* pictures = nullptr;    // told each picture drawn; null: none
    eng::RendererOptions renderer;            // the renderer's switches
};

// The settings every program takes from its command line (or the page's address); the platform
// fills in the rest.
SessionSettings settingsFrom(const Options& o, const Game& game);

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // Stops what is still started.
    ~Session();

    // Before the graphics context: the trace's clock, the audio backend, the folders, the decoder,
    // the scene to start on, and the first scene's pages, which decode while the context is made.
    void open(SessionSettings settings, Game game, Options options = {});
    // Once the platform's context is current: the renderer, with the settings' switches, drawing
    // into `framebuffer` (0: the context's own). False when it cannot start.
    bool startGraphics(unsigned framebuffer = 0);
    // The renderer startGraphics made (null before, and after stop).
    eng::Renderer* renderer() const { return renderer_.get(); }
    // Once the graphics have started: the director's renderer, the host, the game's options, the
    // view's frame size in pixels, then the application runs (the first scene is made). Returns the
    // application.
    eng::Application* start(float frameWidth, float frameHeight);
    // The director reset, then every picture dropped, the renderer ended (while the context is still
    // current), the recorder and the host let go. Returns the audio backend for the caller to close (closing may wait for its thread);
    // dropping it closes it at once. Safe to call at any point, and more than once.
    std::unique_ptr<eng::AudioBackend> stop();

private:
    SessionSettings settings_;
    Game game_;
    Options options_;
    std::unique_ptr<eng::Renderer> renderer_;
    bool opened_ = false;
};

}  // namespace platform
