#pragma once
// Sound through SDL_mixer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace platform {

class SdlAudio : public eng::AudioBackend {
public:
    // The mixer runs at the rate the sounds are built at, so nothing is resampled on the way in:
    // SDL's resampler drops the last few hundred samples of a decoded MP3, which leaves a step where
    // a loop joins its start. SDL converts the finished mix to whatever the device wants.
    static constexpr int kMixRate = 22050;
    static constexpr int kMixChannels = 2;
    // Frames of the device's buffer: out loud, and in a silent run.
    static constexpr int kBufferFrames = 512;
    static constexpr int kSilentBufferFrames = 64;

    // The mix's levels, for every effect and for the music. Identical copies of a sound started in
    // one frame add up sample for sample: one tap in the germ game can start a gun sound five
    // times, the other gun and two germs' voices with it, over the music, and that pile-up must
    // stay below full scale. The music sits about 10 dB under the effects so they read over it.
    static constexpr int kEffectVolume = 48;  // of MIX_MAX_VOLUME (128): about -8.5 dB
    static constexpr int kMusicVolume = 18;   // about -17 dB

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

    // A sound file decoded exactly as an effect is loaded for playing: interleaved 16-bit frames at
    // kMixRate with kMixChannels channels, before the mix's volume. False when it cannot be decoded.
    bool decode(const std::string& path, std::vector<int16_t>& frames);

private:
    SdlAudio() = default;
    std::map<std::string, void*> chunks_;  // Mix_Chunk*, decoded once per file; null when undecodable
    void* music_ = nullptr;                // Mix_Music*, streaming from musicBytes_
    std::vector<uint8_t> musicBytes_;
    std::string musicPath_;
};

}  // namespace platform
