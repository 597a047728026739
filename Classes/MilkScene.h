#pragma once
// The milking shed: the chosen cow stands still while three milking machines are dragged under it,
// one after the other.
#include "CowRig.h"
#include "Drag.h"
#include "SceneFrame.h"

class MilkScene : public SceneFrame<MilkScene> {
public:
    static constexpr const char* kName = "MilkScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    void menuNextBack(eng::Ref* sender);
    // Once the moving hand has gone: the machine on top of the stack; Next once all three hang.
    std::vector<eng::Node*> waitingFor() override;

private:
    // Every node is owned by the scene graph; the fields only point at them.
    eng::Sprite* background = nullptr;
    eng::Sprite* cow = nullptr;
    cowrig::Parts parts;  // children of cow (tailHairs of tail), idling from creation
    eng::Sprite* milkCan = nullptr;
    eng::Sprite* milkDrum = nullptr;
    eng::Sprite* pipe1 = nullptr;
    eng::Sprite* pipe2 = nullptr;
    eng::Sprite* machine1 = nullptr;
    eng::Sprite* machine2 = nullptr;
    eng::Sprite* machine3 = nullptr;
    // Points the way until machine1 is first touched; from then on, hidden, it is the drop target.
    eng::Sprite* indicationHand = nullptr;

    bool machine1Dragging = false;
    bool machine2Dragging = false;
    bool machine3Dragging = false;
    bool machine1Placed = false;
    bool machine2Placed = false;
    bool machine3Placed = false;

    Drag machines[3];
};
