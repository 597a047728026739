#pragma once
// Keeps each scene's busiest frame (the most frame area its quads cover, fades left out) and appends
// them to a file when the run ends, for the renderer bench to replay: every quad's picture (a file of
// the asset folder, or the size of a texture made in code), its mesh, blend, places, texture
// coordinates and colours. The text format is read by bench/renderer_bench.cpp.
#include <map>
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace platform {

class FrameRecorder : public eng::QuadRecorder {
public:
    explicit FrameRecorder(std::string file) : file_(std::move(file)) {}
    void quad(const eng::DrawSource& src, eng::BlendFunc blend, const eng::QuadVertex v[4]) override;
    void frameEnded() override;
    // Appends the frames kept; false when the file cannot be written.
    bool write() const;

private:
    struct Frame {
        double area = 0;  // canvas points covered, overlaps counted
        std::vector<std::string> lines;
    };
    std::string file_;
    std::string scene_;
    bool mixed_ = false;  // two scenes drew in this frame
    Frame current_;
    std::map<std::string, Frame> busiest_;
};

}  // namespace platform
