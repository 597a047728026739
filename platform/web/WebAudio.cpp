#include "web/WebAudio.h"

#include <emscripten.h>

#include "engine/Log.h"

// The page's side: web.js keeps the audio context, the decoded sounds and what plays.
EM_JS(int, web_audio_effect, (const char* path, int loop, double gain), {
    return Module.vellomarAudio.effect(UTF8ToString(path), !!loop, gain);
});
EM_JS(void, web_audio_stop_effects, (), { Module.vellomarAudio.stopEffects(); });
EM_JS(int, web_audio_music, (const char* path, int loop, double gain), {
    return Module.vellomarAudio.music(UTF8ToString(path), !!loop, gain);
});
EM_JS(void, web_audio_music_pause, (), { Module.vellomarAudio.pauseMusic(); });
EM_JS(void, web_audio_music_resume, (), { Module.vellomarAudio.resumeMusic(); });
EM_JS(void, web_audio_music_stop, (), { Module.vellomarAudio.stopMusic(); });

// The browser could not decode a sound the game asked for.
extern "C" EMSCRIPTEN_KEEPALIVE void vellomar_audio_undecodable(const char* path) {
    eng::log("audio: cannot decode sound '%s'", path);
}

namespace platform {

bool WebAudio::playEffect(const std::string& p, bool loop) { return web_audio_effect(p.c_str(), loop, kEffectGain); }
void WebAudio::stopAllEffects() { web_audio_stop_effects(); }
bool WebAudio::playMusic(const std::string& p, bool loop) { return web_audio_music(p.c_str(), loop, kMusicGain); }
void WebAudio::pauseMusic() { web_audio_music_pause(); }
void WebAudio::resumeMusic() { web_audio_music_resume(); }
void WebAudio::stopMusic() { web_audio_music_stop(); }

}  // namespace platform
