#pragma once
// The drive through the village: the loaded tractor crosses from left to right by itself, puffing
// smoke, and the factory yard follows.
#include "SceneFrame.h"
#include "Vehicles.h"

class Loading1Scene : public SceneFrame<Loading1Scene> {
public:
    static constexpr const char* kName = "Loading1Scene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // The tractor has crossed the village: on to the factory yard.
    void move();
    void menuNextBack(eng::Ref* sender);

private:
    // Every node is owned by the scene graph; the fields only point at them.
    eng::Sprite* background = nullptr;
    vehicles::Tractor tractor;  // trolley, its four wheels and tractorSmoke
    // Children of the trolley: they shrink and travel with it.
    eng::Sprite* loadedDrums[4] = {};
    eng::Sprite* closedGate = nullptr;
    eng::Sprite* handle = nullptr;
    eng::ParticleSystem* tractorSmoke = nullptr;
};
