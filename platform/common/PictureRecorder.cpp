#include "common/PictureRecorder.h"

#include <cstdio>

namespace platform {

void PictureRecorder::append(const std::string& line) {
    // Opened each time: the game tests' runs append to one file, and a run may end at any frame.
    if (FILE* out = std::fopen(file_.c_str(), "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

void PictureRecorder::pictureDrawn(const std::string& scene, const std::string& picture, long quadsBefore) {
    std::string key = "draws\t" + scene + "\t" + picture;
    auto [at, first] = earliest_.emplace(key, quadsBefore);
    if (!first && at->second <= quadsBefore) return;
    at->second = quadsBefore;
    append(key + "\t" + std::to_string(quadsBefore));
}

void PictureRecorder::frameDrawn(const std::string& scene, long drawCalls) {
    long& most = mostCalls_[scene];
    if (drawCalls <= most) return;
    most = drawCalls;
    append("calls\t" + scene + "\t" + std::to_string(drawCalls));
}

}  // namespace platform
