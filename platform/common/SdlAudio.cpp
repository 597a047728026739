#include "common/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

namespace platform {

std::unique_ptr<SdlAudio> SdlAudio::open(bool silent) {
    if (silent) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Nothing reads SDL's events in a silent run: its handlers would swallow SIGINT and SIGTERM.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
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
    if (it == chunks_.end()) it = chunks_.emplace(path, Mix_LoadWAV(path.c_str())).first;
    if (!it->second) return false;
    Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(it->second), loop ? -1 : 0);
    return true;
}

bool SdlAudio::decode(const std::string& path, std::vector<int16_t>& frames) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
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
        music_ = Mix_LoadMUS(path.c_str());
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
