#pragma once
// A factory press over the conveyor: items ride in one after another to a spot under the press and
// stop there; the start switch brings the press down on the waiting item, the stop switch lifts it
// and sends the item on along the belt. What the press does to an item (its new picture), and where
// each item goes, stay with the scene; so does the press counter, which the scene owns.
#include "Conveyor.h"
#include "Drag.h"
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
    // Starting the belt stays with the scene, before or after this: actions step in the order their
    // nodes first got one, which decides whether the gears turn once more in the frame `next` stops.
    void sendOn(eng::Sprite* item, eng::Vec2 leave, double leaveTime, eng::Sprite* next, eng::ActionPtr then);
    // The last item leaves for `leave`: the switches stay inert for good.
    void finish(eng::Sprite* item, eng::Vec2 leave, double leaveTime);
    // An item has stopped under the press: the belt stops, the hand shows, the start switch works.
    void arrived(bool& flag);

    // Carrying a pressed item off the belt into its target: a pick keeps it until it is placed
    // (lifting the finger does not drop it), and the hand takes it off the belt, so an item picked
    // while it still rides must not ride on. The scene adds the rest (snap, placing, its own gate).
    static Drag::Def carry(eng::Sprite* item, eng::Sprite* target, bool* picked, bool* placed,
                           std::function<bool()> open);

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
