#pragma once
// The grey exhaust puffs a tractor trails wherever it drives.
#include "engine/Engine.h"

// The built-in smoke, added to `tractor` at `at` in its own picture's space with z order 20, so it
// travels with it: puffs live 0.5 s, 100 a second, grey, rising (gravity 0, 150), node scale 0.2,
// for 500.5 s.
eng::ParticleSystem* addTractorSmoke(eng::Node* tractor, eng::Vec2 at);
