#include "common/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace platform {

namespace {

// A sound file's bytes, read with the checks every asset gets (a plain file, the size cap), so the
// mixer never opens a pipe or reads a device without end; a WAVE file's false lengths are logged.
std::optional<std::vector<uint8_t>> readSound(const std::string& path) {
    auto bytes = eng::FileUtils::readFile(path);
    if (bytes) {
        std::string problem = eng::wavLengthProblem(*bytes);
        if (!problem.empty()) eng::log("audio: sound '%s': %s", path.c_str(), problem.c_str());
    }
    return bytes;
}

Mix_Chunk* loadChunk(const std::string& path) {
    auto bytes = readSound(path);
    if (!bytes) return nullptr;
    // The mixer decodes the whole chunk from memory; the bytes are not needed afterwards.
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
}

// ALSA's library, which SDL loads for its ALSA driver, prints its own lines on standard error while
// a device is looked for: on a machine without a sound card, several before the game's own "stays
// silent" line. Its error handler (the library's, taken by name, as SDL takes the rest) holds them
// back while the device opens: they are dropped when the game says it plays silent, and printed as
// ALSA would have once sound does play. Other errors of the library reach standard error as before.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

std::mutex alsaHeldLock;
std::vector<std::string>* alsaHeldLines = nullptr;  // while a device opens

extern "C" void holdAlsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    char full[768];
    std::snprintf(full, sizeof full, "ALSA lib %s:%i:(%s) %s%s%s", file ? file : "?", line, function ? function : "?",
                  text, err ? ": " : "", err ? std::strerror(err < 0 ? -err : err) : "");
    std::lock_guard<std::mutex> hold(alsaHeldLock);
    if (alsaHeldLines) alsaHeldLines->push_back(full);
}

class AlsaLinesHeld {
public:
    AlsaLinesHeld() {
        // The library SDL's ALSA driver loads, opened first so that the handler is in place before.
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (library_) set_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (!set_) return;
        std::lock_guard<std::mutex> hold(alsaHeldLock);
        alsaHeldLines = &lines_;
        set_(holdAlsaLine);
    }
    ~AlsaLinesHeld() {
        if (set_) {
            set_(nullptr);  // the library's own handler again
            std::lock_guard<std::mutex> hold(alsaHeldLock);
            alsaHeldLines = nullptr;
        }
        if (library_) dlclose(library_);
    }
    AlsaLinesHeld(const AlsaLinesHeld&) = delete;
    AlsaLinesHeld& operator=(const AlsaLinesHeld&) = delete;
    // Sound plays: what ALSA said on the way may matter, so it is printed after all.
    void print() {
        std::lock_guard<std::mutex> hold(alsaHeldLock);
        for (const std::string& l : lines_) std::fprintf(stderr, "%s\n", l.c_str());
        lines_.clear();
    }

private:
    void* library_ = nullptr;
    AlsaSetErrorHandler set_ = nullptr;
    std::vector<std::string> lines_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(bool silent) {
    if (silent) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Nothing reads SDL's events in a silent run: its handlers would swallow SIGINT and SIGTERM.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    std::optional<AlsaLinesHeld> alsa;  // dropped when the game stays silent
    if (!silent) alsa.emplace();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("audio: no audio device (%s); the game stays silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    // No change of rate or channels allowed: SDL converts for the device behind the mixer. Closing
    // waits for the device's thread to finish a buffer: the dummy driver of a silent run sleeps a
    // whole buffer at a time, so a short one lets the program end at once (no one hears it).
    int frames = silent ? kSilentBufferFrames : kBufferFrames;
    if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, frames, nullptr, 0) != 0) {
        SDL_Log("audio: cannot open audio (%s); the game stays silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (alsa) alsa->print();
    Mix_AllocateChannels(32);
    Mix_Volume(-1, kEffectVolume);
    Mix_VolumeMusic(kMusicVolume);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(static_cast<Mix_Chunk*>(c));
    if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::playEffect(const std::string& path, bool loop) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) it = chunks_.emplace(path, loadChunk(path)).first;
    if (!it->second) return false;
    Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second), loop ? -1 : 0);
    return true;
}

bool SdlAudio::decode(const std::string& path, std::vector<int16_t>& frames) {
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return false;
    auto* first = reinterpret_cast<const int16_t*>(chunk->abuf);
    frames.assign(first, first + chunk->alen / sizeof(int16_t));
    Mix_FreeChunk(chunk);
    return true;
}

void SdlAudio::stopAllEffects() { Mix_HaltChannel(-1); }

bool SdlAudio::playMusic(const std::string& path, bool loop) {
    if (path != musicPath_ || !music_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(static_cast<Mix_Music*>(music_));
        music_ = nullptr;
        // Music streams from its bytes while it plays: they are kept as long as the music is.
        auto bytes = readSound(path);
        musicBytes_ = bytes ? std::move(*bytes) : std::vector<uint8_t>();
        if (bytes) music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size())), 1);
        musicPath_ = path;
    }
    if (!music_) return false;
    Mix_PlayMusic(static_cast<Mix_Music*>(music_), loop ? -1 : 1);
    return true;
}

void SdlAudio::pauseMusic() { Mix_PauseMusic(); }
void SdlAudio::resumeMusic() { Mix_ResumeMusic(); }
void SdlAudio::stopMusic() { Mix_HaltMusic(); }

}  // namespace platform
