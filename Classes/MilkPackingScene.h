#pragma once
// Milk box packing: the three filled packs ride in under the press one at a time; the start switch
// seals the waiting pack, the stop switch sends it on towards the box and brings the next. Then each
// pack is carried into its own slot in the box.
#include "Drag.h"
#include "Conveyor.h"
#include "PressLine.h"
#include "SceneFrame.h"

class MilkPackingScene : public SceneFrame<MilkPackingScene> {
public:
    static constexpr const char* kName = "MilkPackingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Pack 1, 2 or 3 has stopped under the press: the start switch may be pressed.
    void Pack1CallBack();
    void Pack2CallBack();
    void Pack3CallBack();

    // Next, Back, and the start and stop switches.
    void menuNextBack(eng::Ref* sender);

private:
    // One pack's nodes, flags and values, left to right in the box.
    struct Pack;
    static const Pack kPacks[3];

    void pressStart();
    void pressStop();

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* beltMechanism = nullptr;
    eng::Sprite* gear1 = nullptr;
    eng::Sprite* gear2 = nullptr;
    eng::Sprite* gear3 = nullptr;
    eng::Sprite* belt = nullptr;
    eng::Sprite* rack = nullptr;
    eng::Sprite* pressBody = nullptr;
    eng::Sprite* pressIdle = nullptr;  // pressIdle and pressDown are children of pressBody
    eng::Sprite* pressDown = nullptr;
    eng::Sprite* switchBase = nullptr;
    eng::ImageButton* startSwitch = nullptr;
    eng::ImageButton* stopSwitch = nullptr;
    eng::Sprite* indicationHand = nullptr;
    eng::Sprite* milkPack1 = nullptr;
    eng::Sprite* milkPack2 = nullptr;
    eng::Sprite* milkPack3 = nullptr;
    eng::Sprite* box = nullptr;
    // A pack standing in the box, hidden until its pack is dropped; its box is the drop target.
    eng::Sprite* boxSlot1 = nullptr;
    eng::Sprite* boxSlot2 = nullptr;
    eng::Sprite* boxSlot3 = nullptr;
    Conveyor line;  // turns gear1, gear2 and gear3
    PressLine press;

    // Progress. Start presses are counted; press k seals pack k, since the start switch works only
    // while a pack waits under the press.
    int pressCount = 0;
    bool pack1Arrived = false;
    bool pack2Arrived = false;
    bool pack3Arrived = false;
    bool pack1Sealed = false;
    bool pack2Sealed = false;
    bool pack3Sealed = false;
    bool boxingAllowed = false;
    // A picked pack follows every later movement until it is boxed: lifting the finger keeps it.
    bool pack1Picked = false;
    bool pack2Picked = false;
    bool pack3Picked = false;
    bool pack1Boxed = false;
    bool pack2Boxed = false;
    bool pack3Boxed = false;

    Drag packDrags[3];  // each pack into its own slot
};
