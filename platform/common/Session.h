#pragma once
// How every program brings the game up and down, in one order. A platform gives only what is its
// own: the graphics context (made between `open` and `start`), the audio backend, the host, and the
// frame loop with its input (run between `start` and `stop`).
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
    // Once the context exists: the renderer, the host, the game's options, the view's frame size in
    // pixels, then the application runs (the first scene is made). Returns the application.
    eng::Application* start(eng::Renderer& renderer, float frameWidth, float frameHeight);
    // The director reset, then every picture dropped and the renderer, the recorder and the host
    // let go. Returns the audio backend for the caller to close (closing may wait for its thread);
    // dropping it closes it at once. Safe to call at any point, and more than once.
    std::unique_ptr<eng::AudioBackend> stop();

private:
    SessionSettings settings_;
    Game game_;
    Options options_;
    bool opened_ = false;
};

}  // namespace platform
