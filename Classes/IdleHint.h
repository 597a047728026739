#pragma once
// A hint for a child who waits: after a while with no touch, what the scene waits for breathes
// (grows a little and back, over and over) inside a soft ring, until the next touch. Both are drawn
// by one node of the hint's own hung on the awaited picture, so they follow it wherever the scene
// moves it; the hint adds no sound and changes nothing the scene keeps (the picture's place, size,
// box, actions, flags or timing): the breathing picture is a copy drawn over the still one.
#include <vector>

#include "engine/Engine.h"

namespace hint {
// What a pointing hand (or a shelf's tool) does while it shows the way: scale to `to` over 1 s,
// back to `back` over 1 s, forever.
eng::ActionPtr pulse(float to, float back);
}  // namespace hint

class IdleHint {
public:
    // Seconds without a touch (counted from when the scene began waiting for these things) before
    // the hint shows.
    static constexpr double kWaitSeconds = 6;
    // Off, no scene shows a hint (the runner's --no-hints, for comparing runs).
    static bool enabled;

    // Once a frame, with what the scene waits for now: nodes (sprites, image buttons, rigs) that the
    // player should touch; empty while nothing waits or a pointing hand already shows the way.
    void update(const std::vector<eng::Node*>& waitingFor);
    // Takes the hint away at once (the scene is leaving).
    void hide();
    bool isShowing() const { return !marks_.empty(); }

private:
    void show();

    std::vector<eng::Node*> waited_;  // owned by the scene graph
    std::vector<eng::RefPtr<eng::Node>> marks_;
    long touches_ = -1;
    double quietSince_ = 0;
};
