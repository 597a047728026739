#pragma once
// The milk hall: the belt brings three empty packs, one after the other, under three filling
// stations; a tap on a station's lever fills its pack with milk, then the pack rides off and the
// next one comes in.
#include "Conveyor.h"
#include "SceneFrame.h"

class MilkFillingScene : public SceneFrame<MilkFillingScene> {
public:
    static constexpr const char* kName = "MilkFillingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // A pack has stopped under its station: the hand shows the lever, the belt stands still.
    void milk1Placed();
    void milk2Placed();
    void milk3Placed();
    // A pack is full, 3 s after its lever was pulled.
    void stopPack1();
    void stopPack2();
    void stopPack3();
    // Both pictures of the pouring milk, on all three streams at once.
    void MilkAnimation1();
    void MilkAnimation2();

    void menuNextBack(eng::Ref* sender);

private:
    // One filling station's nodes, flags and points, left to right.
    struct Station;
    static const Station kStations[3];

    // A lever tap at `p` for one station.
    void pullLever(int station, eng::Vec2 p);

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* milkPack1 = nullptr;
    eng::Sprite* milkPack2 = nullptr;
    eng::Sprite* milkPack3 = nullptr;
    eng::Sprite* milkStream1 = nullptr;
    eng::Sprite* milkStream2 = nullptr;
    eng::Sprite* milkStream3 = nullptr;
    eng::Sprite* handle1 = nullptr;
    eng::Sprite* handle2 = nullptr;
    eng::Sprite* handle3 = nullptr;
    eng::Sprite* indicationHand = nullptr;
    eng::Sprite* milkLevels[3] = {};  // children of the packs: the milk in each open top
    Conveyor line;  // the belt's nodes

    // Progress: a station's lever works once its pack stands under it, and only once.
    bool pack1Placed = false;
    bool pack2Placed = false;
    bool pack3Placed = false;
    bool pack1Filling = false;
    bool pack2Filling = false;
    bool pack3Filling = false;
};
