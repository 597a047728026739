/*
 * Works three items through a press as a loop of switch presses and timed moves. startLine sends
 * the first item off, and its callback ends in arrived, which makes the start switch live.
 * pressStart then lowers the press, and pressStop lifts it and sends the next item in, whose own
 * callback begins the next round. Both switch handlers turn the same running count into an item
 * index, so they agree on the item. PressLine handles switches, pictures and moves, while
 * PressScene keeps the flags and calls the scene's hooks. A scene has to build its items before
 * startLine and the switch hand before startBelt.
 */
#include "PressLine.h"

#include "Layout.h"
#include "Switches.h"

using namespace eng;

namespace {
const char* const kClick = "CowSoundParticels/click.mp3";

// Counts begin at 1 and items at 0, so count 3 gives item 2, while 0 and 4 give -1; callers must
// test for that before indexing.
int itemOf(int count) { return count >= 1 && count <= 3 ? count - 1 : -1; }
}  // namespace

PressLine::PressLine(Sprite* idle, Sprite* down, ImageButton* start, ImageButton* stop, Sprite* hand,
                     Conveyor* line, Vec2 under, double rideTime)
    : idle_(idle), down_(down), start_(start), stop_(stop), hand_(hand), line_(line), under_(under),
      rideTime_(rideTime) {}

int PressLine::started(int& count) {
    AudioEngine::get().playEffect(kClick);
    // Raised before the index is taken: the first press turns 0 into 1 and so returns item 0.
    ++count;
    start_->setEnabled(false);
    stop_->setEnabled(true);
    return itemOf(count);
}

void PressLine::pressDown() {
    switches::showStop(start_, stop_);
    idle_->setVisible(false);
    down_->setVisible(true);
}

int PressLine::stopped(int count) {
    AudioEngine::get().playEffect(kClick);
    hand_->setVisible(false);
    stop_->setEnabled(false);
    return itemOf(count);
}

void PressLine::lift() {
    down_->setVisible(false);
    idle_->setVisible(true);
    switches::showStart(start_, stop_);
}

void PressLine::sendOn(Sprite* item, Vec2 leave, double leaveTime, Sprite* next, ActionPtr then) {
    item->runAction(moveTo(leaveTime, leave));
    // `then` waits for the ride to end, so the next item is not marked as arrived while still
    // moving.
    next->runAction(sequence(moveTo(rideTime_, under_), std::move(then)));
}

// started left the start switch inert, and with no further arrival nothing turns it on again.
void PressLine::finish(Sprite* item, Vec2 leave, double leaveTime) {
    stop_->setEnabled(false);
    item->runAction(moveTo(leaveTime, leave));
}

void PressLine::arrived(bool& flag) {
    flag = true;
    hand_->setVisible(true);
    line_->stop();
    start_->setEnabled(true);
}

Drag::Def PressLine::carry(Sprite* item, Sprite* target, bool* placed, std::function<bool()> open) {
    Drag::Def d;
    d.node = item;
    d.target = target;
    d.placed = placed;
    d.open = std::move(open);
    d.click = nullptr;
    d.release = Drag::Stay;
    // A scene that assigns its own onPicked replaces this one and must stop the item's actions
    // itself.
    d.onPicked = [item] { item->stopAllActions(); };
    return d;
}

// --- PressScene ---------------------------------------------------------------------------------

void PressScene::buildRoom(int rackZ, int pressZ) {
    using namespace layout;
    // clang-format off
    build(this, canvasSize, {
        {&background,    "background",    "factory scene/butter storing scene/bg.png",           nullptr,    kCentre,           0},
        {&line.mechanism, "beltMechanism", conveyor::kMechanism,                                  nullptr,    {478.30988f, 20},  2},
        {&line.gear1,    "gear1",         conveyor::kGear,                                       nullptr,    {248.45071f, 20},  3},
        {&line.gear2,    "gear2",         conveyor::kGear,                                       nullptr,    {579.71826f, 20},  3},
        {&line.gear3,    "gear3",         conveyor::kGear,                                       nullptr,    {904.22534f, 20},  3},
        {&line.belt,     "belt",          conveyor::kBelt,                                       nullptr,    {479.99997f, 80},  4},
        {&rack,          "rack",          "factory scene/butter storing scene/machine/rack.png", nullptr,    halfWidth(0, 510), rackZ},
        // The press's rails go on down to the floor behind the belt.
        {&pressLegs,     "pressLegs",     "factory scene/butter storing scene/machine/legs.png", nullptr,    {327.88727f, 140}, pressZ},
        {&pressBody,     "pressBody",     "factory scene/butter storing scene/machine/1.png",    nullptr,    {327.88727f, 342}, pressZ},
        {&pressIdle,     "pressIdle",     "factory scene/butter storing scene/machine/2.png",    &pressBody, {65.91547f, 136},  pressZ},
        {&pressDown,     "pressDown",     "factory scene/butter storing scene/machine/3.png",    &pressBody, {65.91547f, 136},  pressZ, Hidden},
    });
    // clang-format on
}

Menu* PressScene::startLine(const Def& def, std::function<void(Ref*)> handler) {
    // Only the address is kept, so `def` must live as long as the scene uses the press.
    def_ = &def;
    packs[0].node->runAction(sequence(moveTo(def.rideTime, def.under), call(this, &PressScene::Pack1CallBack)));
    Menu* menu = addNextBack(20, handler);
    stopSwitch = switches::makeStop(def.switches, [this](Ref*) { pressStop(); });
    startSwitch = switches::makeStart(def.switches, [this](Ref*) { pressStart(); }, false);
    menu->addChild(stopSwitch);
    menu->addChild(startSwitch);
    return menu;
}

void PressScene::startBelt() {
    line.run(def_->halfTurn);
    // The pointers are copied as they stand now, so the switches and the hand must already exist.
    // This must also happen before the first ride ends, because arrived uses them.
    press = PressLine(pressIdle, pressDown, startSwitch, stopSwitch, indicationHand, &line, def_->under, def_->rideTime);
}

void PressScene::pressStart() {
    int k = press.started(pressCount);
    counted();
    // By now the count and the switches have changed even if no item gets pressed.
    if (k < 0 || !packs[k].arrived) return;
    showParitcles();
    press.pressDown();
    changetexture(packs[k].node, def_->rides[k].pressed);
    packs[k].pressed = true;
    pressedOn(k);
}

void PressScene::pressStop() {
    int k = press.stopped(pressCount);
    if (k < 0 || !packs[k].pressed) return;
    press.lift();
    const Ride& ride = def_->rides[k];
    if (k < 2) {
        sentOn(k);
        if (def_->beltFirst) line.run(def_->halfTurn);
        press.sendOn(packs[k].node, ride.leave, ride.leaveTime, packs[k + 1].node,
                     call(this, k == 0 ? &PressScene::Pack2CallBack : &PressScene::Pack3CallBack));
        if (!def_->beltFirst) line.run(def_->halfTurn);
    } else {
        // The last item: the press is done for good and the belt stays still.
        press.finish(packs[k].node, ride.leave, ride.leaveTime);
        // Called as the third item sets off, not when its move ends, so it may still be riding
        // when the scene reacts.
        lastLeft();
    }
}

void PressScene::Pack1CallBack() { press.arrived(packs[0].arrived); }
void PressScene::Pack2CallBack() { press.arrived(packs[1].arrived); }
void PressScene::Pack3CallBack() { press.arrived(packs[2].arrived); }
