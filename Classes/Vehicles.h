#pragma once
// The game's vehicles: a body picture whose wheels, gates and loads are its children, so all of
// them travel, scale and turn with it. Each scene places the parts with its own values (a layout
// table filling these fields); what the vehicles do is written here once.
#include <functional>
#include <vector>

#include "engine/Engine.h"

namespace vehicles {

// Which way a wheel turns: clockwise (to 180, then 360) rolls a vehicle to the right, anticlockwise
// (to -180, then -360) to the left.
enum class Turn { Clockwise, Anticlockwise };

// One wheel's spin, forever: two rotate-tos of 0.4 s each, one full turn every 0.8 s.
eng::ActionPtr spin(Turn turn);

// What every vehicle can do; a vehicle names its body and its wheels.
class Rig {
public:
    virtual ~Rig() = default;
    // The picture everything else rides on (null until the scene has built it).
    virtual eng::Sprite* body() const = 0;
    // The wheels, each a child of the body or of one of its parts.
    virtual std::vector<eng::Sprite*> wheels() const = 0;

    // Starts every wheel spinning `turn`.
    void spinWheels(Turn turn) const;
    // Freezes every wheel at the angle it has reached.
    void stopWheels() const;
    // Moves the body to `to` (in its parent's space) over `seconds` s, then runs `then` if given.
    // Children ride along, so a load added to the body needs no move of its own.
    void driveTo(double seconds, eng::Vec2 to, std::function<void()> then = {}) const;
};

// The tractor with its trolley: one picture, four wheels, and its exhaust.
class Tractor : public Rig {
public:
    eng::Sprite* body() const override { return trolley; }
    std::vector<eng::Sprite*> wheels() const override { return {backTyre, frontTyre, trolleyTyre1, trolleyTyre2}; }

    // Grey puffs from the exhaust at `at` in the trolley picture's own space, drawn at `scale`.
    eng::ParticleSystem* addSmoke(eng::Vec2 at, float scale);

    // All owned by the scene graph; the wheels are children of trolley.
    eng::Sprite* trolley = nullptr;
    eng::Sprite* backTyre = nullptr;
    eng::Sprite* frontTyre = nullptr;
    eng::Sprite* trolleyTyre1 = nullptr;
    eng::Sprite* trolleyTyre2 = nullptr;
    eng::ParticleSystem* smoke = nullptr;
};

// The forklift: the body, its platform (the forks) and two wheels, all children of lifter.
class Lifter : public Rig {
public:
    eng::Sprite* body() const override { return lifter; }
    std::vector<eng::Sprite*> wheels() const override { return {frontWheel, backWheel}; }

    // Moves the platform to `to` in the lifter's space over `seconds` s, after waiting `after` s,
    // then runs `then` if given. What stands on the platform rises and falls with it.
    void movePlatform(double after, double seconds, eng::Vec2 to, std::function<void()> then = {}) const;

    // All owned by the scene graph.
    eng::Sprite* lifter = nullptr;
    eng::Sprite* liftPlatform = nullptr;
    eng::Sprite* frontWheel = nullptr;
    eng::Sprite* backWheel = nullptr;
};

}  // namespace vehicles
