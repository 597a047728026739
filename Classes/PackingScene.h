#pragma once
// The cold store: the three filled tubs ride in under the lidding press one at a time; the start
// switch lids the waiting tub, the stop switch sends it on and brings the next. Then the fridge door
// is tapped open and the tubs are carried into the fridge.
#include "PressLine.h"
#include "SceneFrame.h"

class PackingScene : public SceneFrame<PackingScene, PressScene> {
public:
    static constexpr const char* kName = "PackingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // The fridge door's pictures: half open, open, closed.
    void doorAnimation();
    void doorAnimation1();
    void doorAnimation2();

    // Next, Back, and the start and stop switches.
    void menuNextBack(eng::Ref* sender);

private:
    void counted() override;
    void pressedOn(int item) override;
    void sentOn(int item) override;
    void lastLeft() override;

    // Nodes, owned by the scene graph; the room, the belt, the press and the tubs (cream, butter,
    // yogurt) are the skeleton's.
    eng::Sprite* lidStack = nullptr;
    eng::Sprite* doorHand = nullptr;
    eng::Sprite* fridge = nullptr;
    eng::Sprite* fridgeDoor = nullptr;
    eng::Sprite* storedTub1 = nullptr;
    eng::Sprite* storedTub2 = nullptr;
    eng::Sprite* storedTub3 = nullptr;
    eng::Sprite* sideFridge = nullptr;
    // What each open tub holds (children of the tubs); the lid covers it.
    eng::Sprite* tubContents[3] = {};

    // Progress.
    bool fridgeReady = false;
    bool doorOpened = false;
    bool dragLocked = true;
};
