#pragma once
// Milk box packing: the three filled packs ride in under the press one at a time; the start switch
// seals the waiting pack, the stop switch sends it on towards the box and brings the next. Then each
// pack is carried into its own slot in the box.
#include "PressLine.h"
#include "SceneFrame.h"

class MilkPackingScene : public SceneFrame<MilkPackingScene, PressScene> {
public:
    static constexpr const char* kName = "MilkPackingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Next, Back, and the start and stop switches.
    void menuNextBack(eng::Ref* sender);
    // Once all three are sealed, the packs still to go into the box; Next once shown.
    std::vector<eng::Node*> waitingFor() override;

private:
    void lastLeft() override;

    // Nodes, owned by the scene graph; the room, the belt, the press and the packs are the
    // skeleton's.
    eng::Sprite* box = nullptr;
    // A pack standing in the box, hidden until its pack is dropped; its box is the drop target.
    eng::Sprite* boxSlot1 = nullptr;
    eng::Sprite* boxSlot2 = nullptr;
    eng::Sprite* boxSlot3 = nullptr;

    bool boxingAllowed = false;  // all three packs are sealed
};
