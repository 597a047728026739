// Decodes sound files the way the game loads them (the desktop's SDL_mixer front end, on SDL's
// dummy driver) and writes each one's frames as raw 16-bit little-endian mono (the first channel)
// for the sound tests to measure.
//
//   sound_probe <out dir> <file>...
// Prints one line "rate <Hz> effect <volume> music <volume> max <volume>", then per file
// "ok <index> <frames> <path>" (the frames are in <out dir>/<index>.raw) or "fail <index> <path>".
#include <SDL_mixer.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/SdlAudio.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_probe <out dir> <file>...\n");
        return 2;
    }
    auto audio = platform::SdlAudio::open(true);
    if (!audio) {
        std::fprintf(stderr, "sound_probe: the audio front end does not open\n");
        return 1;
    }
    using platform::SdlAudio;
    std::printf("rate %d effect %d music %d max %d\n", SdlAudio::kMixRate, SdlAudio::kEffectVolume,
                SdlAudio::kMusicVolume, MIX_MAX_VOLUME);
    std::string out = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::vector<int16_t> frames;
        if (!audio->decode(argv[i], frames)) {
            std::printf("fail %d %s\n", i - 2, argv[i]);
            continue;
        }
        std::vector<int16_t> mono;
        mono.reserve(frames.size() / SdlAudio::kMixChannels);
        for (size_t k = 0; k + SdlAudio::kMixChannels <= frames.size(); k += SdlAudio::kMixChannels)
            mono.push_back(frames[k]);
        std::ofstream f(out + "/" + std::to_string(i - 2) + ".raw", std::ios::binary);
        for (int16_t v : mono) {
            unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff)};
            f.write(reinterpret_cast<const char*>(b), 2);
        }
        std::printf("ok %d %zu %s\n", i - 2, mono.size(), argv[i]);
    }
    return 0;
}
