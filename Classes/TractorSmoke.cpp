/*
 * Configures the engine's built-in smoke and hangs it on a parent node, which then carries it
 * along.
 */
#include "TractorSmoke.h"

using namespace eng;

ParticleSystem* addSmoke(Node* parent, Vec2 at, int z, const SmokeLook& look) {
    ParticleSystem* smoke = ParticleSystem::createSmoke();
    smoke->setPosition(at);
    parent->addChild(smoke, z);
    smoke->setLife(0.5f);
    smoke->setDuration(500.5f);
    smoke->setScale(look.scaleX, look.scaleY);
    smoke->setStartColor(look.start);
    smoke->setEndColor(look.end);
    smoke->setGravity({0, 150});
    smoke->setEmissionRate(100);
    return smoke;
}

ParticleSystem* addTractorSmoke(Node* tractor, Vec2 at, float scale) {
    // Sets just the two scales; the colours keep SmokeLook's grey defaults.
    return addSmoke(tractor, at, 20, SmokeLook{scale, scale});
}
