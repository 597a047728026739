#pragma once
// One finger on the screen.
#include <cstddef>

#include "engine/Types.h"

namespace eng {

// What a report says of its fingers: put down, moved, lifted, or taken away by the system.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger in a report: its id and where it is, in view pixels (origin top left, y down).
struct TouchPoint {
    int id = 0;
    Vec2 view;
};

// The most fingers one report carries: more than any screen follows at once.
constexpr size_t kMaxTouches = 16;

// How many of `reported` touches one report takes (at most kMaxTouches), logging those left out.
size_t touchesTaken(size_t reported);

class Touch {
public:
    Touch(int id, Vec2 viewPoint, Vec2 canvasPoint)
        : id_(id), view_(viewPoint), prevView_(viewPoint), startView_(viewPoint),
          loc_(canvasPoint), prevLoc_(canvasPoint), startLoc_(canvasPoint) {}
    int getId() const { return id_; }
    // Location in view pixels (origin top left, y down), as the platform reported it.
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return prevView_; }
    Vec2 getStartLocationInView() const { return startView_; }
    // Location converted to canvas points (origin lower left, y up).
    Vec2 getLocation() const { return loc_; }
    Vec2 getPreviousLocation() const { return prevLoc_; }
    Vec2 getStartLocation() const { return startLoc_; }
    // Movement since the previous event, in canvas points.
    Vec2 getDelta() const { return loc_ - prevLoc_; }
    void moveTo(Vec2 viewPoint, Vec2 canvasPoint) {
        prevView_ = view_; prevLoc_ = loc_;
        view_ = viewPoint; loc_ = canvasPoint;
    }

private:
    int id_;
    Vec2 view_, prevView_, startView_, loc_, prevLoc_, startLoc_;
};

// Passed with touch callbacks; carries nothing the game reads.
class Event {};

}  // namespace eng
