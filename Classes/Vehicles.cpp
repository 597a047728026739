/*
 * Turns the vehicles' parts into motion by starting actions on whichever sprites a scene has
 * filled in; null parts are skipped, and the calls return at once while the actions run on.
 */
#include "Vehicles.h"

#include "TractorSmoke.h"

using namespace eng;

namespace vehicles {

ActionPtr spin(Turn turn) {
    float half = turn == Turn::Clockwise ? 180 : -180;
    return repeatForever(sequence(rotateTo(0.4, half), rotateTo(0.4, 2 * half)));
}

void Rig::spinWheels(Turn turn) const {
    for (Sprite* w : wheels())
        if (w) w->runAction(spin(turn));
}

void Rig::stopWheels() const {
    for (Sprite* w : wheels())
        if (w) w->stopAllActions();
}

// Without a body it returns and then is not run, so a chain hung on it goes no further. An empty
// then is kept away from call, since invoking an empty std::function throws.
void Rig::driveTo(double seconds, Vec2 to, std::function<void()> then) const {
    Sprite* b = body();
    if (!b) return;
    if (then)
        b->runAction(sequence(moveTo(seconds, to), call(std::move(then))));
    else
        b->runAction(moveTo(seconds, to));
}

ParticleSystem* Tractor::addSmoke(Vec2 at, float scale) {
    if (!trolley) return nullptr;
    smoke = addTractorSmoke(trolley, at, scale);
    return smoke;
}

void Lifter::movePlatform(double after, double seconds, Vec2 to, std::function<void()> then) const {
    if (!liftPlatform) return;
    if (then)
        liftPlatform->runAction(sequence(delay(after), moveTo(seconds, to), call(std::move(then))));
    else
        liftPlatform->runAction(sequence(delay(after), moveTo(seconds, to)));
}

}  // namespace vehicles
