#pragma once
// The cold store: the three filled tubs ride in under the lidding press one at a time; the start
// switch lids the waiting tub, the stop switch sends it on and brings the next. Then the fridge door
// is tapped open and the tubs are carried into the fridge.
#include "Drag.h"
#include "Conveyor.h"
#include "PressLine.h"
#include "SceneFrame.h"

class PackingScene : public SceneFrame<PackingScene> {
public:
    static constexpr const char* kName = "PackingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Tub 1, 2 or 3 has stopped under the press: the start switch may be pressed.
    void Pack1CallBack();
    void Pack2CallBack();
    void Pack3CallBack();
    // The fridge door's pictures: half open, open, closed.
    void doorAnimation();
    void doorAnimation1();
    void doorAnimation2();

    // Next, Back, and the start and stop switches.
    void menuNextBack(eng::Ref* sender);

private:
    // One tub's nodes, flags and values, in the order cream, butter, yogurt.
    struct Tub;
    static const Tub kTubs[3];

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
    eng::Sprite* lidStack = nullptr;
    eng::Sprite* switchBase = nullptr;
    eng::ImageButton* startSwitch = nullptr;
    eng::ImageButton* stopSwitch = nullptr;
    eng::Sprite* indicationHand = nullptr;
    eng::Sprite* doorHand = nullptr;
    eng::Sprite* creamPackage = nullptr;
    eng::Sprite* butterPackage = nullptr;
    eng::Sprite* yogurtPackage = nullptr;
    eng::Sprite* fridge = nullptr;
    eng::Sprite* fridgeDoor = nullptr;
    eng::Sprite* storedTub1 = nullptr;
    eng::Sprite* storedTub2 = nullptr;
    eng::Sprite* storedTub3 = nullptr;
    eng::Sprite* sideFridge = nullptr;
    Conveyor line;  // turns gear1, gear2 and gear3
    PressLine press;

    // Progress. Start presses are counted; press k lids tub k, since the start switch works only
    // while a tub waits under the press.
    int pressCount = 0;
    bool creamArrived = false;
    bool butterArrived = false;
    bool yogurtArrived = false;
    bool creamLidded = false;
    bool butterLidded = false;
    bool yogurtLidded = false;
    bool fridgeReady = false;
    bool doorOpened = false;
    // A picked tub follows every later movement until it is stored: lifting the finger keeps it.
    bool creamPicked = false;
    bool butterPicked = false;
    bool yogurtPicked = false;
    bool creamStored = false;
    bool butterStored = false;
    bool yogurtStored = false;
    bool dragLocked = true;

    Drag tubDrags[3];  // cream, butter, yogurt into the fridge
};
