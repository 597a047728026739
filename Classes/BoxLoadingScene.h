#pragma once
// The loading yard: the forklift brings a stack of boxes, lifts it onto the truck, the gate shuts
// and the truck drives off. It plays by itself; the player only chooses Next or Back.
#include "SceneFrame.h"
#include "Vehicles.h"

class BoxLoadingScene : public SceneFrame<BoxLoadingScene> {
public:
    static constexpr const char* kName = "BoxLoadingScene";
    bool init() override;

    // The forklift has arrived: its wheels stop and it lifts the boxes over onto the truck.
    void StopWheelAction();
    // The boxes are on the truck: the gate shuts and the truck leaves.
    void boxDone();
    void menuNextBack(eng::Ref* sender);

private:
    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    vehicles::Lifter forklift;       // lifter, liftPlatform, frontWheel, backWheel
    eng::Sprite* boxStack = nullptr;  // a node of the layer, moved alongside the forklift and the truck
    vehicles::Truck truck;           // truck, trolley, tyres, both gate pictures and the handle
    eng::ParticleSystem* smokeLeft = nullptr;
    eng::ParticleSystem* smokeRight = nullptr;
};
