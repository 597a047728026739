#include "engine/Audio.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {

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
