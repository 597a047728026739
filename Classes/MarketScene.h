#pragma once
// The drive to market: the loaded truck rolls in along the market street and stops. Nothing to
// do but Next or Back.
#include "SceneFrame.h"
#include "Vehicles.h"

class MarketScene : public SceneFrame<MarketScene> {
public:
    static constexpr const char* kName = "MarketScene";
    bool init() override;

    // The truck has stopped: the tyres stand at whatever angle they reached.
    void StopWheelAction();
    void menuNextBack(eng::Ref* sender);

private:
    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    vehicles::Truck truck;  // truck, trolley and the two tyres; no gate here
    eng::Sprite* cargoBox1 = nullptr;  // children of the truck, behind its load bed's wall
    eng::Sprite* cargoBox2 = nullptr;
};
