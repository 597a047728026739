/*
 * Tests whether a WAV file is shorter than its header claims, and passes play, pause, resume and
 * stop requests to a sound backend. Each request is traced before anything can turn it down, so
 * the trace also holds those that make no sound. A play request then ends quietly when the path
 * does not resolve or no backend is set; a play the backend refuses is logged.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

// An empty result means no shortfall was found, or that the bytes are not RIFF/WAVE at all.
std::string wavLengthProblem(const std::vector<uint8_t>& b) {
    auto u32 = [&](size_t at) {
        return uint64_t(b[at]) | uint64_t(b[at + 1]) << 8 | uint64_t(b[at + 2]) << 16 | uint64_t(b[at + 3]) << 24;
    };
    auto is = [&](size_t at, const char* id) { return b.size() >= at + 4 && std::equal(id, id + 4, b.begin() + long(at)); };
    if (!is(0, "RIFF") || !is(8, "WAVE")) return "";
    const uint64_t size = b.size();
    // Chunks are walked as far as the file goes; a chunk that runs past it ends the walk.
    for (uint64_t at = 12; at + 8 <= size;) {
        uint64_t length = u32(size_t(at) + 4);
        if (is(size_t(at), "data")) {
            // A data chunk at 36 claiming 1000 bytes in a file of 1000 needs 1044; 956 are there.
            if (at + 8 + length > size)
                return "its header says " + std::to_string(length) + " bytes of sound, the file holds " +
                       std::to_string(size - at - 8);
            break;
        }
        // Chunks are padded to an even length: a length of 3 moves on by 12.
        at += 8 + length + (length & 1);
    }
    // The RIFF length leaves out its own 8-byte header. A file longer than claimed passes.
    uint64_t claimed = u32(4) + 8;
    if (claimed > size)
        return "its header says the file is " + std::to_string(claimed) + " bytes, it holds " + std::to_string(size);
    return "";
}

AudioEngine& AudioEngine::get() {
    static AudioEngine a;
    return a;
}

void AudioEngine::playEffect(const std::string& path, bool loop) {
    trace::emit("effect", "\"file\":" + trace::quote(path) + ",\"loop\":" + (loop ? "true" : "false"));
    auto full = FileUtils::get().fullPathForAsset(path);
    if (!full || !backend_) return;
    if (!backend_->playEffect(*full, loop)) log("audio: cannot play sound '%s'", full->c_str());
}

void AudioEngine::stopAllEffects() {
    trace::emit("stopAllEffects");
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    trace::emit("music", "\"file\":" + trace::quote(path) + ",\"loop\":" + (loop ? "true" : "false"));
    auto full = FileUtils::get().fullPathForAsset(path);
    if (!full || !backend_) return;
    if (!backend_->playMusic(*full, loop)) log("audio: cannot play music '%s'", full->c_str());
}

void AudioEngine::pauseBackgroundMusic() {
    trace::emit("musicPause");
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    trace::emit("musicResume");
    if (backend_) backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    trace::emit("musicStop");
    if (backend_) backend_->stopMusic();
}

}  // namespace eng
