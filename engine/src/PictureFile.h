#pragma once
// A picture's CPU side: its file, the decoding of its data, and the reading again after a lost
// context. The decode queue deals in these and hands the pixels down to the picture's texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/PictureDecoder.h"

namespace eng {

class PictureFile {
public:
    // A picture of w x h pixels (its file's header says so) whose data `job` decodes.
    PictureFile(std::string path, int w, int h, std::shared_ptr<PictureJob> job)
        : path_(std::move(path)), w_(w), h_(h), job_(std::move(job)) {}
    const std::string& path() const { return path_; }
    // Its decoding while that runs; null once its pixels were taken.
    const std::shared_ptr<PictureJob>& job() const { return job_; }
    // Once its decoding is done: its pixels, or when its data was broken (`broken` set) the
    // checker's of the same size, the size the scene laid out by.
    std::vector<uint8_t> takeDecoded(bool& broken);
    // Read and decoded again from its file (after the graphics context was lost); the checker's,
    // logged with the path, when the file cannot be had any more or changed size.
    std::vector<uint8_t> reread() const;

private:
    std::string path_;
    int w_ = 0, h_ = 0;
    std::shared_ptr<PictureJob> job_;
};

}  // namespace eng
