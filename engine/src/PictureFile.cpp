/*
 * Supplies a picture's pixels from its finished decoding job, or later from its file again,
 * falling back to a checkerboard of the stored size on failure.
 */
#include "PictureFile.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Picture.h"

namespace eng {

std::vector<uint8_t> PictureFile::takeDecoded(bool& broken) {
    // Call once, and after the job is done: the move leaves job_ null, and until then a decoding
    // thread may still be writing ok and rgba.
    std::shared_ptr<PictureJob> j = std::move(job_);
    broken = !j->ok;
    return j->ok ? std::move(j->rgba) : placeholderPixels(w_, h_);
}

std::vector<uint8_t> PictureFile::reread() const {
    auto data = FileUtils::get().readAsset(path_);
    if (!data) {
        log("texture: missing picture '%s'", path_.c_str());
        return placeholderPixels(w_, h_);
    }
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string why;
    if (!decodePicture(*data, px, w, h, why)) {
        log("texture: cannot decode picture '%s': %s", path_.c_str(), why.c_str());
        return placeholderPixels(w_, h_);
    }
    if (w != w_ || h != h_) {
        log("texture: picture '%s' changed size since it was loaded", path_.c_str());
        return placeholderPixels(w_, h_);
    }
    return px;
}

}  // namespace eng
