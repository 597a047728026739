#pragma once
// A factory press over the conveyor: items ride in one after another to a spot under the press and
// stop there; the start switch brings the press down on the waiting item, the stop switch lifts it
// and sends the item on along the belt. What the press does to an item (its new picture), and where
// each item goes, stay with the scene; so does the press counter, which the scene owns.
#include <functional>

#include "Conveyor.h"
#include "Drag.h"
#include "SceneFrame.h"
#include "engine/Engine.h"

class PressLine {
public:
    PressLine() = default;
    // The press's idle and pressed pictures, the switch pair, the hand pointing at the switches and
    // the belt, as the scene's layout made them (owned by the scene graph); `under` is where the items
    // stop, `rideTime` the seconds they take to get there.
    PressLine(eng::Sprite* idle, eng::Sprite* down, eng::ImageButton* start, eng::ImageButton* stop,
              eng::Sprite* hand, Conveyor* line, eng::Vec2 under, double rideTime);

    // The start switch was pressed: a click, `count` counted, the start switch inert and the stop
    // switch live. Returns the item the press is for (0, 1 or 2), or -1 past the third.
    int started(int& count);
    // The press comes down: the stop switch shows.
    void pressDown();
    // The stop switch was pressed: a click, the hand gone, the stop switch inert. Returns the item
    // under the press (0, 1 or 2), or -1.
    int stopped(int count);
    // The press goes up: the start switch shows (still inert until the next item arrives).
    void lift();
    // `item` leaves for `leave` over `leaveTime` s; `next` rides in under the press, then `then` runs.
    // Starting the belt stays with the caller, before or after this (PressScene::Def::beltFirst).
    void sendOn(eng::Sprite* item, eng::Vec2 leave, double leaveTime, eng::Sprite* next, eng::ActionPtr then);
    // The last item leaves for `leave`: the switches stay inert for good.
    void finish(eng::Sprite* item, eng::Vec2 leave, double leaveTime);
    // An item has stopped under the press: the belt stops, the hand shows, the start switch works.
    void arrived(bool& flag);

    // Carrying a pressed item off the belt into its target: a pick keeps it until it is placed
    // (lifting the finger does not drop it), and the hand takes it off the belt, so an item picked
    // while it still rides must not ride on. The scene adds the rest (snap, placing, its own gate).
    static Drag::Def carry(eng::Sprite* item, eng::Sprite* target, bool* placed, std::function<bool()> open);

private:
    eng::Sprite* idle_ = nullptr;
    eng::Sprite* down_ = nullptr;
    eng::ImageButton* start_ = nullptr;
    eng::ImageButton* stop_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    Conveyor* line_ = nullptr;
    eng::Vec2 under_;
    double rideTime_ = 0;
};

// A factory room whose press works through three items (the cold store, the milk box packing): the
// room, the belt and the press, the switches, the items with their flags, and the switches'
// handling. Each scene gives its own numbers (a Def), lays out its items and the rest of its room,
// and carries the pressed items off to its own targets.
class PressScene : public SceneFrameBase {
public:
    // One item's ride: its picture once pressed, and where the belt then takes it, over how long.
    struct Ride {
        const char* pressed;
        eng::Vec2 leave;
        double leaveTime;
    };
    struct Def {
        eng::Vec2 under;     // where the items stop, under the press
        double rideTime;     // seconds each takes to get there
        eng::Vec2 switches;  // where the start and stop switches stand
        float halfTurn;      // the gears' half turn while the belt runs, in seconds
        // Whether the belt starts before the items move (else after): actions step in the order
        // their nodes first got one, which decides whether the gears turn once more in the frame an
        // item stops.
        bool beltFirst;
        Ride rides[3];
    };

    // Item 1, 2 or 3 has stopped under the press: the start switch may be pressed.
    void Pack1CallBack();
    void Pack2CallBack();
    void Pack3CallBack();

protected:
    struct Pack {
        eng::Sprite* node = nullptr;  // owned by the scene graph
        bool arrived = false;         // it has stopped under the press
        bool pressed = false;         // the press came down on it
        bool placed = false;
    };

    // The room, the belt and the press, first of the scene's nodes: the rack at z `rackZ`, the
    // press body and its head pictures at `pressZ`.
    void buildRoom(int rackZ, int pressZ);
    // After the scene's first layout rows: item 1 sets off for the press, and Next and Back (calling
    // `handler`) and the two switches (pressStart, pressStop; the start switch inert until an item
    // waits) go into one menu at z 20. Returns the menu.
    eng::Menu* startLine(const Def& def, std::function<void(eng::Ref*)> handler);
    // After the rest of the layout: the belt runs and the press is ready.
    void startBelt();
    // The start switch: counts the press and presses the waiting item the count names.
    void pressStart();
    // The stop switch: lifts the press off the pressed item and sends it on, and the next item in;
    // after the third, the line is done.
    void pressStop();
    bool allPlaced() const { return packs[0].placed && packs[1].placed && packs[2].placed; }

    // The scene's own parts of the switches' handling.
    virtual void counted() {}                  // a start press was counted
    virtual void pressedOn(int /*item*/) {}     // item 0, 1 or 2 was pressed (its new picture is on)
    virtual void sentOn(int /*item*/) {}        // item 0 or 1 left the press, the next rides in
    virtual void lastLeft() = 0;               // the third item left the press

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* rack = nullptr;
    eng::Sprite* pressLegs = nullptr;  // the rails' lower ends, behind the belt
    eng::Sprite* pressBody = nullptr;
    eng::Sprite* pressIdle = nullptr;  // pressIdle and pressDown are children of pressBody
    eng::Sprite* pressDown = nullptr;
    eng::Sprite* switchBase = nullptr;
    eng::ImageButton* startSwitch = nullptr;
    eng::ImageButton* stopSwitch = nullptr;
    eng::Sprite* indicationHand = nullptr;
    Pack packs[3];       // in the order they ride in
    Drag packDrags[3];   // each carried off to its target
    Conveyor line;       // the belt's nodes
    PressLine press;
    // Start presses are counted; press k presses item k, since the start switch works only while an
    // item waits under the press.
    int pressCount = 0;

private:
    const Def* def_ = nullptr;
};
