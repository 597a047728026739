/*
 * Each gear repeats two half turns endlessly, and run always clears the old actions before giving
 * new ones.
 */
#include "Conveyor.h"

using namespace eng;

void Conveyor::run(float halfTurn) {
    stop();
    for (Sprite* g : {gear1, gear2, gear3})
        if (g) g->runAction(repeatForever(sequence(rotateTo(halfTurn, 180), rotateTo(halfTurn, 360))));
    running_ = true;
}

void Conveyor::stop() {
    for (Sprite* g : {gear1, gear2, gear3})
        if (g) g->stopAllActions();
    running_ = false;
}
