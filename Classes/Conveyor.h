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

// The conveyor's nodes, filled by the rows of a scene's layout table, and its running.
class Conveyor {
public:
    // Gear turning: on each gear, forever, rotate to 180 degrees over `halfTurn` s, then to 360 over
    // `halfTurn` s, which spins it clockwise. Turning gears are stopped first, so that two turnings
    // never fight over one gear.
    void run(float halfTurn);
    // Stops every action on the three gears; each keeps the angle it has reached.
    void stop();
    bool isRunning() const { return running_; }

    // All owned by the scene graph; the gears left to right. A gear left null stays out of the turning.
    eng::Sprite* mechanism = nullptr;
    eng::Sprite* gear1 = nullptr;
    eng::Sprite* gear2 = nullptr;
    eng::Sprite* gear3 = nullptr;
    eng::Sprite* belt = nullptr;

private:
    bool running_ = false;
};
