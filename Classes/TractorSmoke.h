#pragma once
// The exhaust puffs a tractor trails wherever it drives, and the plumes that rise over a yard: the
// engine's built-in smoke with the game's settings.
#include "engine/Engine.h"

// How a smoke looks: its node's scale and the puffs' colours; the rest is the same everywhere.
struct SmokeLook {
    float scaleX = 0.2f, scaleY = 0.2f;
    eng::Color4F start{166 / 255.f, 166 / 255.f, 166 / 255.f, 1};
    eng::Color4F end{166 / 255.f, 166 / 255.f, 166 / 255.f, 1};
};

// The built-in smoke, added to `parent` at `at` (in the parent's space) with z order `z`: puffs
// live 0.5 s, 100 a second, rising (gravity 0, 150), for 500.5 s, looking as `look` says.
eng::ParticleSystem* addSmoke(eng::Node* parent, eng::Vec2 at, int z, const SmokeLook& look);

// Grey smoke added to `tractor` at `at` in its own picture's space with z order 20, so it travels
// with it; node scale `scale`.
eng::ParticleSystem* addTractorSmoke(eng::Node* tractor, eng::Vec2 at, float scale = 0.2f);
