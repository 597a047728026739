#pragma once
// Appends to a file the pictures each scene draws and its most draw calls a frame, for the asset
// step's table of each scene's pictures (tools/atlas.py): lines `draws<TAB>scene<TAB>picture<TAB>N`
// (N quads were drawn before it in its frame), again whenever a picture comes earlier than before,
// and `calls<TAB>scene<TAB>N` whenever a scene's frame takes more draw calls than before.
#include <map>
#include <string>

#include "engine/TextureCache.h"

namespace platform {

class PictureRecorder : public eng::DrawRecorder {
public:
    explicit PictureRecorder(std::string file) : file_(std::move(file)) {}
    void pictureDrawn(const std::string& scene, const std::string& picture, long quadsBefore) override;
    void frameDrawn(const std::string& scene, long drawCalls) override;

private:
    void append(const std::string& line);
    std::string file_;
    std::map<std::string, long> earliest_;  // scene and picture -> the earliest it came in a frame
    std::map<std::string, long> mostCalls_;
};

}  // namespace platform
