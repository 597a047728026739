// Decodes sound files the way the game loads them (the desktop's SDL_mixer front end, on SDL's
// dummy driver) and writes each one's frames as raw 16-bit little-endian mono (the first channel)
// for the sound tests to measure.
//
//   sound_probe <out dir> <file>...
// Prints one line "rate <Hz> effect <volume> music <volume> max <volume>", then per file
// "ok <index> <frames> <path>" (the frames are in <out dir>/<index>.raw) or "fail <index> <path>".
//
//   sound_probe --music <file> <frames> <out file>
// Plays <file> as the looping background music into SDL's disk driver, as fast as it mixes, and
// writes at least <frames> frames of the mix to <out file> (interleaved 16-bit, kMixChannels).
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/SdlAudio.h"

namespace {

int recordMusic(const char* file, long frames, const char* out) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out, 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    auto audio = platform::SdlAudio::open(false);
    if (!audio || !audio->playMusic(file, true)) {
        std::fprintf(stderr, "sound_probe: cannot play %s as music\n", file);
        return 1;
    }
    const long long bytes = static_cast<long long>(frames) * platform::SdlAudio::kMixChannels * 2;
    for (int waited = 0; waited < 60000; waited += 10) {
        struct stat st {};
        if (stat(out, &st) == 0 && st.st_size >= bytes) return 0;
        SDL_Delay(10);
    }
    std::fprintf(stderr, "sound_probe: the mix did not reach %ld frames\n", frames);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--music") return recordMusic(argv[2], std::atol(argv[3]), argv[4]);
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
