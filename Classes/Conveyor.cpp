/*
 * Turns up to three gears in step and remembers whether they run; null gears are skipped, so a
 * default Conveyor changes only its flag.
 */
#include "Conveyor.h"

using namespace eng;

Conveyor::Conveyor(Sprite* gear1, Sprite* gear2, Sprite* gear3) : gears_{gear1, gear2, gear3} {}

void Conveyor::run(float halfTurn) {
    stop();
    for (Sprite* g : gears_)
        if (g) g->runAction(repeatForever(sequence(rotateTo(halfTurn, 180), rotateTo(halfTurn, 360))));
    running_ = true;
}

void Conveyor::stop() {
    for (Sprite* g : gears_)
        if (g) g->stopAllActions();
    running_ = false;
}
