#pragma once
// The factory yard: the tractor and a forklift drive in, one tap on the trolley's gate handle starts
// the timed unloading of two drums onto the forklift, which drives them away.
#include "SceneFrame.h"
#include "Vehicles.h"

class Loading2Scene : public SceneFrame<Loading2Scene> {
public:
    static constexpr const char* kName = "Loading2Scene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // An arrival is over: every wheel stops, the hand points at the handle, the engines fall silent.
    void StopWheelAction();
    // The platform is up: the two drums go from the gate onto it.
    void canMove();
    // The platform is down again: the forklift drives off with the drums.
    void canDone();
    void menuNextBack(eng::Ref* sender);

private:
    // Every node is owned by the scene graph; the fields only point at them.
    eng::Sprite* background = nullptr;
    vehicles::Tractor tractor;  // trolley and its four wheels
    // Children of the trolley; the third and fourth drums are the ones unloaded.
    eng::Sprite* trolleyDrums[4] = {};
    eng::Sprite* closedGate = nullptr;
    eng::Sprite* openGate = nullptr;
    eng::Sprite* handle = nullptr;
    eng::Sprite* indicationHand = nullptr;
    vehicles::Lifter lifter;  // lifter, liftPlatform and its two wheels
    // Children of the platform, hidden until the hand-over.
    eng::Sprite* platformDrums[2] = {};
    eng::ParticleSystem* smokePlumes[2] = {};

    bool gateOpen = false;
};
