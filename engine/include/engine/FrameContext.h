#pragma once
// What a node, an action or a layer needs from whoever runs the frames: the scheduler, the canvas
// size and the renderer. The director implements it; the units under it reach the director only
// through this, so none of them includes the director.
#include "engine/Types.h"

namespace eng {

class NodeScheduler;
class Renderer;

class FrameContext {
public:
    // The one that runs the frames (the director).
    static FrameContext& current();

    // Where nodes keep their actions and timed callbacks.
    virtual NodeScheduler& getScheduler() = 0;
    // The design canvas size in points.
    virtual Size getWinSize() const = 0;
    // Null when nothing draws.
    virtual Renderer* getRenderer() const = 0;

protected:
    ~FrameContext() = default;
};

}  // namespace eng
