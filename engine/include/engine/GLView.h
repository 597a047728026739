#pragma once
// The view: the frame in device pixels and the design canvas it shows.
#include "engine/Types.h"

namespace eng {

enum class ResolutionPolicy { ExactFit = 0 };

class GLView {
public:
    // The engine's one view, which the platform sizes and the application attaches to the director.
    static GLView* getShared() {
        static GLView v;
        return &v;
    }
    // Frame size in pixels (the drawable surface).
    void setFrameSize(float w, float h) { frame_ = {w, h}; }
    Size getFrameSize() const { return frame_; }
    // The design canvas in points; with exact fit it is stretched in x and y independently to fill
    // the whole frame, without borders or cropping.
    void setDesignResolutionSize(float w, float h, ResolutionPolicy p) { design_ = {w, h}; policy_ = p; }
    Size getDesignResolutionSize() const { return design_; }
    float getScaleX() const { return design_.width > 0 ? frame_.width / design_.width : 1; }
    float getScaleY() const { return design_.height > 0 ? frame_.height / design_.height : 1; }
    // View pixels (origin top left, y down) to canvas points (origin lower left, y up).
    Vec2 viewToCanvas(Vec2 view) const {
        return {view.x / getScaleX(), (frame_.height - view.y) / getScaleY()};
    }
    Vec2 canvasToView(Vec2 canvas) const {
        return {canvas.x * getScaleX(), frame_.height - canvas.y * getScaleY()};
    }

private:
    Size frame_{960, 640};
    Size design_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace eng
