#pragma once
// The warehouse: two storage rooms behind roller shutters, a trolley of boxes in each. The player
// raises one shutter, taps its trolley, and the forklift comes for the top right box.
#include "SceneFrame.h"
#include "Vehicles.h"

class StoreScene : public SceneFrame<StoreScene> {
public:
    static constexpr const char* kName = "StoreScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // A shutter has stopped: its own two buttons take touches again.
    void upDownEnabled();
    void upDown2Enabled();
    // The forklift's visit: it drives in, stops, lifts the box over and drives off with it.
    void lifterCome();
    void StopWheelAction();
    void boxMove();
    void lifterGone();

    // Next, Back and the four shutter buttons.
    void menuNextBack(eng::Ref* sender);

private:
    // Moves a shutter to `y` over 5 s, its buttons disabled until `done` enables them.
    void runShutter(eng::Sprite* shutter, float x, float y, void (StoreScene::*done)());

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* shutter1 = nullptr;
    eng::Sprite* shutter2 = nullptr;
    eng::Sprite* storeRoom1 = nullptr;
    eng::Sprite* storeRoom2 = nullptr;
    eng::Sprite* trolley1 = nullptr;
    eng::Sprite* trolley2 = nullptr;
    eng::Sprite* trolleyHandle1 = nullptr;  // handles and boxes are children of their trolley
    eng::Sprite* trolleyHandle2 = nullptr;
    eng::Sprite* trolleyBoxes1[4] = {};     // the fourth is the top right box
    eng::Sprite* trolleyBoxes2[4] = {};
    eng::Sprite* controlPanel1 = nullptr;
    eng::Sprite* controlPanel2 = nullptr;
    eng::ImageButton* upButton1 = nullptr;
    eng::ImageButton* downButton1 = nullptr;
    eng::ImageButton* upButton2 = nullptr;
    eng::ImageButton* downButton2 = nullptr;
    vehicles::Lifter forklift;             // lifter, liftPlatform and its two wheels
    eng::Sprite* platformBox = nullptr;     // a child of the platform, shown when the lifter leaves

    // Progress.
    bool shutter1Up = false;  // sent up by its up button, cleared by its down button
    bool shutter2Up = false;
    bool trolleyChosen = false;
    bool trolley1Chosen = false;
    bool trolley2Chosen = false;
    bool boxLifted = false;
};
