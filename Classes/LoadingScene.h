#pragma once
// The farmyard where the four milk drums go onto the tractor's trolley: the gate handle is tapped,
// the drums are dragged onto the open gate from left to right, and the tractor drives off.
#include "Drag.h"
#include "SceneFrame.h"
#include "Vehicles.h"

class LoadingScene : public SceneFrame<LoadingScene> {
public:
    static constexpr const char* kName = "LoadingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // The fourth drum has rolled in: the gate closes and the tractor drives off with the drums.
    void canDone();
    // The tractor has left: on to the village drive.
    void move();
    void menuNextBack(eng::Ref* sender);

private:
    // Every node is owned by the scene graph; the fields only point at them.
    eng::Sprite* background = nullptr;
    eng::Sprite* farmer = nullptr;
    eng::Sprite* farmerEyes = nullptr;  // farmerEyes and farmerArm are children of farmer
    eng::Sprite* farmerArm = nullptr;
    eng::Sprite* fence = nullptr;
    vehicles::Tractor tractor;  // trolley and its four wheels
    // The drums, the gates and the handle stand on the layer and are moved along with the trolley.
    eng::Sprite* drum1 = nullptr;
    eng::Sprite* drum2 = nullptr;
    eng::Sprite* drum3 = nullptr;
    eng::Sprite* drum4 = nullptr;
    eng::Sprite* closedGate = nullptr;
    eng::Sprite* openGate = nullptr;  // the drums' drop target, hidden or not
    eng::Sprite* handle = nullptr;
    eng::Sprite* indicationHand = nullptr;   // points at the handle
    eng::Sprite* indicationHand2 = nullptr;  // shows the way from the first drum to the gate
    eng::Sprite* fan = nullptr;
    eng::Sprite* clouds[3] = {};

    bool gateOpen = false;
    bool drum1Dragging = false;
    bool drum2Dragging = false;
    bool drum3Dragging = false;
    bool drum4Dragging = false;
    bool drum1Placed = false;
    bool drum2Placed = false;
    bool drum3Placed = false;
    bool drum4Placed = false;

    Drag drums[4];
};
