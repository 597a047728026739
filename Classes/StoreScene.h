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
    // The trolley behind a raised shutter, else the up buttons that can be pressed; Next once shown.
    std::vector<eng::Node*> waitingFor() override;

private:
    // One storage room: its shutter and inside, the trolley with its handle and four boxes
    // (children of the trolley; the fourth is the top right box), the panel and the shutter's two
    // buttons.
    struct Room {
        eng::Sprite* shutter = nullptr;
        eng::Sprite* inside = nullptr;
        eng::Sprite* trolley = nullptr;
        eng::Sprite* handle = nullptr;
        eng::Sprite* boxes[4] = {};
        eng::Sprite* controlPanel = nullptr;
        eng::ImageButton* up = nullptr;
        eng::ImageButton* down = nullptr;
        bool shutterUp = false;  // sent up by its up button, cleared by its down button
        bool chosen = false;     // its trolley was tapped
    };
    // Sends room r's shutter up or down over 5 s, its buttons disabled until it stops.
    void moveShutter(size_t r, bool up);
    static void setButtons(Room& room, bool enabled);

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    Room rooms[2];                          // left and right
    vehicles::Lifter forklift;              // lifter, liftPlatform and its two wheels
    eng::Sprite* platformBox = nullptr;     // a child of the platform, shown when the lifter leaves

    // Progress.
    bool trolleyChosen = false;
    bool boxLifted = false;
};
