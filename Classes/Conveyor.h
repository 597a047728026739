#pragma once
// The factory's conveyor: a steel frame, three drive gears and the belt over them. It runs while its
// gears turn and stands still when they stop; what rides on it is moved by each scene.
#include "engine/Engine.h"

namespace conveyor {
// Its pictures, for the rows of a scene's layout table.
inline constexpr const char* kMechanism = "factory scene/butter packing scene/conveyer belt/mechanism.png";
inline constexpr const char* kGear = "factory scene/butter packing scene/conveyer belt/gear.png";
inline constexpr const char* kBelt = "factory scene/butter packing scene/conveyer belt/belt.png";
}  // namespace conveyor

class Conveyor {
public:
    Conveyor() = default;
    // The three gears, left to right, as the scene's layout made them (owned by the scene graph).
    Conveyor(eng::Sprite* gear1, eng::Sprite* gear2, eng::Sprite* gear3);

    // Gear turning: on each gear, forever, rotate to 180 degrees over `halfTurn` s, then to 360 over
    // `halfTurn` s, which spins it clockwise. Turning gears are stopped first, so that two turnings
    // never fight over one gear.
    void run(float halfTurn);
    // Stops every action on the three gears; each keeps the angle it has reached.
    void stop();
    bool isRunning() const { return running_; }

private:
    eng::Sprite* gears_[3] = {nullptr, nullptr, nullptr};
    bool running_ = false;
};
