#pragma once
// The vet's room: the chosen cow gets cream, bandages and an injection, then the doctor's box is put
// away and the germ game opens.
#include "CowRig.h"
#include "SceneFrame.h"

class VeternaityScene : public SceneFrame<VeternaityScene> {
public:
    static constexpr const char* kName = "VeternaityScene";
    bool init();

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

private:
    void buildLayout();

    // Every node below is owned by the scene graph; the fields only point at them.
    eng::Sprite* background;
    eng::Sprite* doctor;
    eng::Sprite* doctorClosedEyes;  // doctorClosedEyes, doctorMouth and doctorArm are children of doctor
    eng::Sprite* doctorMouth;
    eng::Sprite* doctorArm;
    eng::Sprite* boxBase;
    eng::Sprite* lowerWound;
    eng::Sprite* upperWound;
    eng::Sprite* closedBox;
    eng::Sprite* creamTube;
    eng::Sprite* upperCreamBlob;
    eng::Sprite* lowerCreamBlob;
    eng::Sprite* upperCreamSpread;
    eng::Sprite* lowerCreamSpread;
    eng::Sprite* injectionBox;
    eng::Sprite* bandageBox;
    eng::Sprite* firstBandage;
    eng::Sprite* secondBandage;
    eng::Sprite* injection;
    eng::Sprite* filler;
    eng::Sprite* fillerLiquid;  // a child of filler
    eng::Sprite* injectionHand;
    eng::Sprite* finalBox;
    eng::Sprite* boxHand;
    eng::Sprite* lowerWoundHand;

    bool tubeDragging;
    bool creamDone;
    bool lowerCreamed, upperCreamed;
    bool bandagesOut;
    bool upperSpread;
    bool lowerSpread;
    bool firstBandageDragging, firstBandagePlaced;
    bool secondBandageDragging, secondBandagePlaced;
    bool injectionDragging;
    bool injectionBusy;  // stays set once the injection has been given
    bool injectionFilled;
    bool injectionGiven;
    bool finalBoxDragging, finalBoxPlaced;
    int injectionPhase;  // 1 until the injection is filled, then 10

    eng::Sprite* cow;
    cowrig::Parts cowParts;  // leftEar, rightEar, nose, tail, tailHairs, leftLens, rightLens
    eng::Sprite* upperWoundHand;
    bool lowerBandaged, upperBandaged;
};
