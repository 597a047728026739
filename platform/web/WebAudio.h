#pragma once
// Sound through the page's Web Audio (web.js): the browser's own MP3 decoder, the desktop's levels.
#include "engine/Audio.h"

namespace platform {

class WebAudio : public eng::AudioBackend {
public:
    // The desktop mix's levels, as gains (its effects at 48 and music at 18 of 128).
    static constexpr double kEffectGain = 48.0 / 128.0;
    static constexpr double kMusicGain = 18.0 / 128.0;

    // False when the file is not in the page's files (yet); a file that turns out undecodable is
    // logged when the browser gives up on it.
    bool playEffect(const std::string& fullPath, bool loop) override;
    void stopAllEffects() override;
    bool playMusic(const std::string& fullPath, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
};

}  // namespace platform
