#pragma once
// Sound effects and one background music track; the backend that plays them is the platform's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// What is wrong with the lengths a RIFF WAVE file announces: its RIFF or data chunk claiming more
// bytes than the file holds. Empty when nothing is, or when the bytes are no WAVE file. The mixer
// plays such a file as far as it goes; this names it.
std::string wavLengthProblem(const std::vector<uint8_t>& bytes);

// What a platform provides to play sound. Paths are full file paths; a backend reads them with
// FileUtils::readFile, so sounds get the checks every asset gets.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Returns false when the file cannot be played (the caller logs it).
    virtual bool playEffect(const std::string& fullPath, bool loop) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
};

class AudioEngine {
public:
    static AudioEngine& get();
    // Installs the platform's backend (none: everything stays silent but is still traced).
    void setBackend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }
    AudioBackend* backend() const { return backend_.get(); }
    // Hands the backend over, to be closed elsewhere; everything stays silent from here on.
    std::unique_ptr<AudioBackend> takeBackend() { return std::move(backend_); }

    // Plays an asset once or looping; a file that cannot be played stays silent and is logged.
    void playEffect(const std::string& path, bool loop = false);
    void stopAllEffects();
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace eng
