#pragma once
// The vet's room: the chosen cow gets cream, bandages and an injection, then the doctor's box is put
// away and the germ game opens.
#include "CowRig.h"
#include "Drag.h"
#include "Layout.h"
#include "SceneFrame.h"

class VeternaityScene : public SceneFrame<VeternaityScene> {
public:
    static constexpr const char* kName = "VeternaityScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Injection pictures: filled halfway, full, empty.
    void injectionAnimation1();
    void injectionAnimation2();
    void injectionAnimation3();
    // End of the filling: the injection may go to the cow.
    void injectionCallBack();
    // End of the injection: the box may be put away.
    void injectionFalse();

    void menuNextBack(eng::Ref* sender);
    // The box with the tube, each bandage, the injection, the box to put away: whichever the step
    // needs and no pointing hand shows.
    std::vector<eng::Node*> waitingFor() override;

private:
    void buildLayout();
    void buildDrags();

    // Every node below is owned by the scene graph; the fields only point at them.
    eng::Sprite* background = nullptr;
    eng::Sprite* doctor = nullptr;
    eng::Sprite* doctorClosedEyes = nullptr;  // doctorClosedEyes, doctorMouth and doctorArm are children of doctor
    eng::Sprite* doctorMouth = nullptr;
    eng::Sprite* doctorArm = nullptr;
    eng::Sprite* boxBase = nullptr;
    eng::Sprite* lowerWound = nullptr;
    eng::Sprite* upperWound = nullptr;
    eng::Sprite* closedBox = nullptr;
    eng::Sprite* creamTube = nullptr;
    eng::Sprite* upperCreamBlob = nullptr;
    eng::Sprite* lowerCreamBlob = nullptr;
    eng::Sprite* upperCreamSpread = nullptr;
    eng::Sprite* lowerCreamSpread = nullptr;
    eng::Sprite* injectionBox = nullptr;
    eng::Sprite* bandageBox = nullptr;
    eng::Sprite* firstBandage = nullptr;
    eng::Sprite* secondBandage = nullptr;
    eng::Sprite* injection = nullptr;
    eng::Sprite* filler = nullptr;
    eng::Sprite* fillerLiquid = nullptr;  // a child of filler
    eng::Sprite* vialHolder = nullptr;    // on the wall, where the bottle hangs
    eng::Sprite* injectionHand = nullptr;
    eng::Sprite* finalBox = nullptr;
    eng::Sprite* boxHand = nullptr;
    eng::Sprite* lowerWoundHand = nullptr;

    bool creamDone = false;
    bool lowerCreamed = false, upperCreamed = false;
    bool bandagesOut = false;
    bool upperSpread = false;
    bool lowerSpread = false;
    bool firstBandagePlaced = false;
    bool secondBandagePlaced = false;
    bool injectionBusy = false;  // stays set once the injection has been given
    bool injectionFilled = false;
    bool injectionGiven = false;
    bool finalBoxPlaced = false;
    int injectionPhase = 0;  // 1 from creation until the injection is filled, then 10

    eng::Sprite* cow = nullptr;
    cowrig::Parts cowParts;  // leftEar, rightEar, nose, tail, tailHairs, leftLens, rightLens
    eng::Sprite* upperWoundHand = nullptr;
    bool lowerBandaged = false, upperBandaged = false;

    layout::Rests rests;  // the rows' places: where a let-go object goes back to
    Drag tubeDrag;          // the cream tube over the wounds
    Drag bandageDrags[2];   // the first and the second bandage onto a free wound
    Drag injectionDrag;     // the injection onto the filler, then onto injectionHand
    Drag finalBoxDrag;      // the doctor's box, put away onto boxHand
};
