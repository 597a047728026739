// The WAV header check: whatever the bytes, it reads only what is there, and a file it passes
// holds every byte its RIFF header announces.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A vector of exactly the input's size, so that a read past its end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    std::string problem = eng::wavLengthProblem(bytes);
    bool wave = size >= 12 && std::string(bytes.begin(), bytes.begin() + 4) == "RIFF" &&
                std::string(bytes.begin() + 8, bytes.begin() + 12) == "WAVE";
    if (!wave) {
        if (!problem.empty()) std::abort();
        return 0;
    }
    uint64_t claimed = (uint64_t(bytes[4]) | uint64_t(bytes[5]) << 8 | uint64_t(bytes[6]) << 16 | uint64_t(bytes[7]) << 24) + 8;
    if (problem.empty() && claimed > size) std::abort();
    if (!problem.empty() && problem.rfind("its header says ", 0) != 0) std::abort();
    return 0;
}
