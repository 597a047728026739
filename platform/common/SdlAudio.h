#pragma once
// Sound through SDL_mixer.
#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"

namespace platform {

class SdlAudio : public eng::AudioBackend {
public:
    // Opens the audio device; with `silent` SDL's dummy driver is used (files are still decoded) and
    // SDL leaves the signals alone.
    static std::unique_ptr<SdlAudio> open(bool silent);
    ~SdlAudio() override;
    bool playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    bool playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;

private:
    SdlAudio() = default;
    std::map<std::string, void*> chunks_;  // Mix_Chunk*, decoded once per file; null when undecodable
    void* music_ = nullptr;                // Mix_Music*
    std::string musicPath_;
};

}  // namespace platform
