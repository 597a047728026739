#pragma once
// The farmyard where the player chooses the cow the farm chapter follows.
#include "CowRig.h"
#include "SceneFrame.h"

class SelectionScene : public SceneFrame<SelectionScene>, public CowAnimations<SelectionScene> {
public:
    static constexpr const char* kName = "SelectionScene";
    // The chosen cow for the whole farm chapter: 1 black, 2 brown, 3 white. Never reset.
    static int cowSelected;

    bool init() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // The walk-cycle members act on the cow of each colour.
    eng::Sprite* cowSprite(int variant);
    // Stops every cow sprite's actions (their parts keep idling) and stands each on frame 1.
    void CoWStopAction();

    void EagleAnimation1();
    void EagleAnimation2();
    void EagleAnimation3();
    void EagleAnimation4();
    void chickenAnimation1();
    void chickenAnimation2();
    void chickenFlipX();
    void chickenFlipX1();
    void henAnimation1();
    void henAnimation2();
    void henFlipX();
    void henFlipX1();
    void doorAnimation1();
    // The open door drops behind the cow that walks out of it.
    void doorAnimation2();
    // Opens the choice.
    void blackCome();
    // Hands over to the washing scene.
    void next1();
    // The tractor's exhaust, travelling with it.
    void showsSmoke();
    // The buttons are never shown; the handler still routes them.
    void menuNextBack(eng::Ref* sender);
    // The three cows while one may be chosen.
    std::vector<eng::Node*> waitingFor() override;

private:
    void buildYard();
    cowrig::Parts& partsOf(int variant);

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* tractor = nullptr;
    eng::Sprite* backFence = nullptr;
    eng::Sprite* eagle = nullptr;
    eng::Sprite* secondEagle = nullptr;
    eng::Sprite* backdrop1 = nullptr;
    eng::Sprite* backdrop2 = nullptr;
    eng::Sprite* chicken = nullptr;
    eng::Sprite* hen = nullptr;
    eng::Sprite* fan = nullptr;
    eng::Sprite* farmer = nullptr;
    eng::Sprite* farmerArm = nullptr;
    eng::Sprite* farmerBlink = nullptr;
    eng::Sprite* mud = nullptr;
    eng::Sprite* fence = nullptr;
    eng::Sprite* barnDoor = nullptr;
    eng::Sprite* blackCow = nullptr;
    eng::Sprite* brownCow = nullptr;
    eng::Sprite* whiteCow = nullptr;
    cowrig::Parts blackParts, brownParts, whiteParts;
    eng::ParticleSystem* smoke = nullptr;

    // Taps on cows are ignored while set: during the entrance and after a choice.
    bool selectionLocked = false;
};
