#pragma once
// The boiler room: the lid opens, the milk can pours into the boiler, the lid shuts, the left valve
// turns, the boiler heats up and the right valve lets the milk on to the separator.
#include "Drag.h"
#include "SceneFrame.h"

class BoilingScene : public SceneFrame<BoilingScene> {
public:
    static constexpr const char* kName = "BoilingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // The can has tilted: the stream grows down from the can's mouth and the water sound loops.
    void milkAnimation();
    // The pour has ended: sound off, stream gone, the lid may be closed.
    void milkAnimation1();
    void menuNextBack(eng::Ref* sender);
    // The step's own button, valve or can while its pointing hand does not show; Next at the end.
    std::vector<eng::Node*> waitingFor() override;

private:
    // The boiler is started: its fire, bubbles and steam come on.
    void light();
    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* lidButton1 = nullptr;  // base, pressed picture, raised picture
    eng::Sprite* lidButton2 = nullptr;
    eng::Sprite* lidButton3 = nullptr;
    eng::Sprite* boilerButton1 = nullptr;
    eng::Sprite* boilerButton2 = nullptr;
    eng::Sprite* boilerButton3 = nullptr;
    eng::Sprite* boilerLid = nullptr;
    eng::Sprite* milkStream = nullptr;
    eng::Sprite* milkCan = nullptr;
    eng::Sprite* indicationHand = nullptr;
    eng::Sprite* canHand = nullptr;
    eng::Sprite* pressureNeedle1 = nullptr;
    eng::Sprite* pressureNeedle2 = nullptr;
    eng::Sprite* temperatureNeedle1 = nullptr;
    eng::Sprite* temperatureNeedle2 = nullptr;
    eng::Sprite* valve1 = nullptr;
    eng::Sprite* valve2 = nullptr;
    eng::Sprite* valveHand1 = nullptr;
    eng::Sprite* valveHand2 = nullptr;
    eng::Sprite* boilerHand = nullptr;
    eng::Sprite* fire = nullptr;     // in the fire window, once the boiler is started
    eng::Sprite* bubbles = nullptr;  // in the sight glass, from then on
    eng::Sprite* steam[3] = {};      // puffs from the vent, from then on
    // The can, once the lid is open, until it reaches the lid: it stays picked when let go.
    Drag canDrag{};

    // Where the scene is: the steps in their order, each prompted by its pointing hand.
    enum class Stage {
        LidShut,    // the lid button waits
        LidOpen,    // the can waits to be dragged onto the open lid
        Pouring,    // the can pours; nothing reacts
        Poured,     // the lid button waits again, to close the lid
        LidClosed,  // the left valve waits
        ValveOpen,  // the boiler button waits
        Boiling,    // the right valve waits
        Done,       // Next is shown
    };
    Stage stage = Stage::LidShut;
};
