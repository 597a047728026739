#include "TractorSmoke.h"

using namespace eng;

ParticleSystem* addTractorSmoke(Node* tractor, Vec2 at) {
    ParticleSystem* smoke = ParticleSystem::createSmoke();
    smoke->setName("smoke");
    smoke->setPosition(at);
    tractor->addChild(smoke, 20);
    smoke->setLife(0.5f);
    smoke->setDuration(500.5f);
    smoke->setScale(0.2f);
    const Color4F grey{166 / 255.f, 166 / 255.f, 166 / 255.f, 1};
    smoke->setStartColor(grey);
    smoke->setEndColor(grey);
    smoke->setGravity({0, 150});
    smoke->setEmissionRate(100);
    return smoke;
}
