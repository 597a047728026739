#include "PackingScene.h"

#include "FillingScene.h"
#include "Conveyor.h"
#include "Layout.h"
#include "MilkFillingScene.h"
#include "PressLine.h"
#include "Switches.h"

using namespace eng;

using P = PackingScene;

struct PackingScene::Tub {
    Sprite* P::*package;
    bool P::*arrivedFlag;
    bool P::*liddedFlag;
    bool P::*pickedFlag;
    bool P::*storedFlag;
    const char* lidded;   // the tub's picture once it has its lid
    const char* lidsLeft; // the lid supply after its release; null: unchanged
    Vec2 leave;           // where the belt carries it from the press
    double leaveTime;
    Vec2 fridgePlace;
    Sprite* P::*dropBox;
};

// clang-format off
const PackingScene::Tub PackingScene::kTubs[3] = {
    {&P::creamPackage, &P::creamArrived, &P::creamLidded, &P::creamPicked, &P::creamStored,
     "factory scene/butter storing scene/packges/1.png", "factory scene/butter storing scene/lids/1.png",
     {900.1971f, 147.99995f}, 5, {668.94354f, 318}, &P::storedTub2},
    {&P::butterPackage, &P::butterArrived, &P::butterLidded, &P::butterPicked, &P::butterStored,
     "factory scene/butter storing scene/packges/2.png", "factory scene/butter storing scene/lids/3.png",
     {800.1971f, 147.99995f}, 5, {616.94354f, 268}, &P::storedTub3},
    {&P::yogurtPackage, &P::yogurtArrived, &P::yogurtLidded, &P::yogurtPicked, &P::yogurtStored,
     "factory scene/butter storing scene/packges/3.png", nullptr,
     {700.1971f, 147.99995f}, 2, {668.94354f, 220}, &P::storedTub2},
};
// clang-format on

namespace {
// Every tub stops here, under the press, 2 s after it sets off.
constexpr Vec2 kUnderPress{326.1971f, 147.99995f};
}  // namespace

bool PackingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    // clang-format off
    build(this, canvasSize, {
        {&background,    "background",    "factory scene/butter storing scene/bg.png",           nullptr,    kCentre,            0},
        {&beltMechanism, "beltMechanism", conveyor::kMechanism,                                  nullptr,    {478.30988f, 20},   2},
        {&gear1,         "gear1",         conveyor::kGear,                                       nullptr,    {248.45071f, 20},   3},
        {&gear2,         "gear2",         conveyor::kGear,                                       nullptr,    {579.71826f, 20},   3},
        {&gear3,         "gear3",         conveyor::kGear,                                       nullptr,    {904.22534f, 20},   3},
        {&belt,          "belt",          conveyor::kBelt,                                       nullptr,    {479.99997f, 80},   4},
        {&rack,          "rack",          "factory scene/butter storing scene/machine/rack.png", nullptr,    halfWidth(0, 510),  2},
        {&pressBody,     "pressBody",     "factory scene/butter storing scene/machine/1.png",    nullptr,    {327.88727f, 342},  3},
        {&pressIdle,     "pressIdle",     "factory scene/butter storing scene/machine/2.png",    &pressBody, {65.91547f, 136},   3},
        {&pressDown,     "pressDown",     "factory scene/butter storing scene/machine/3.png",    &pressBody, {65.91547f, 136},   3, Hidden},
        {&creamPackage,  "creamPackage",  "factory scene/butter packing scene/packages/1.png",   nullptr,    {-100.36612f, 140}, 5},
        {&butterPackage, "butterPackage", "factory scene/butter packing scene/packages/2.png",   nullptr,    {-100.09848f, 140}, 5},
        {&yogurtPackage, "yogurtPackage", "factory scene/butter packing scene/packages/3.png",   nullptr,    {-100.7605f, 140},  5},
    });
    // clang-format on
    creamPackage->runAction(sequence(moveTo(2, kUnderPress), call(this, &P::Pack1CallBack)));

    auto handler = [this](Ref* s) { menuNextBack(s); };
    Menu* menu = addNextBack(20, handler);
    nextButton->setName("nextButton");
    backButton->setName("backButton");
    stopSwitch = switches::makeStop({471.5493f, 356}, handler);
    startSwitch = switches::makeStart({471.5493f, 356}, handler, false);  // until a tub waits under the press
    menu->addChild(stopSwitch);
    menu->addChild(startSwitch);

    // clang-format off
    build(this, canvasSize, {
        {&switchBase,     "switchBase",     switches::kBase,                                        nullptr, {471.5493f, 356},  1},
        {&indicationHand, "indicationHand", "indication-hand.png",                                  nullptr, {471.39438f, 340}, 21, Hidden, 0.5f, 0.5f, 90},
        {&lidStack,       "lidStack",       "factory scene/butter storing scene/lids/2.png",        nullptr, {327.23938f, 518}, 1},
        {&fridge,         "fridge",         "factory scene/butter storing scene/fridge/fridge.png", nullptr, {643.2957f, 270},  1},
        {&fridgeDoor,     "fridgeDoor",     "factory scene/butter storing scene/fridge/door-1.png", nullptr, {643.2957f, 274},  3},
        // Tubs already in the fridge, behind the closed door.
        {&storedTub1, "storedTub1", "factory scene/butter storing scene/packges/1.png", nullptr, {616.25336f, 318},       2,  Shown,  0.4f, 0.4f},
        {&storedTub2, "storedTub2", "factory scene/butter storing scene/packges/2.png", nullptr, {668.94354f, 268},       2,  Shown,  0.4f, 0.4f},
        {&storedTub3, "storedTub3", "factory scene/butter storing scene/packges/3.png", nullptr, {618.2393f, 220},        2,  Shown,  0.4f, 0.4f},
        {&doorHand,   "doorHand",   "indication-hand.png",                              nullptr, {588.0139f, 258.00003f}, 21, Hidden, 0.5f, 0.5f, 90},
        {&sideFridge, "sideFridge", "fridge.png",                                       nullptr, {800.4788f, 268},        1},
    });
    // clang-format on
    indicationHand->runAction(pulse(0.6f, 0.5f));
    doorHand->runAction(pulse(0.6f, 0.5f));
    line = Conveyor(gear1, gear2, gear3);
    line.run(0.4f);
    press = PressLine(pressIdle, pressDown, startSwitch, stopSwitch, indicationHand, &line, kUnderPress, 2);

    for (int i = 0; i < 3; ++i) {
        const Tub& t = kTubs[i];
        Drag::Def d = PressLine::carry(this->*t.package, this->*t.dropBox, &(this->*t.pickedFlag),
                                       &(this->*t.storedFlag), [this] { return !dragLocked && doorOpened; });
        d.snapTo = t.fridgePlace;
        d.onPlaced = [tub = d.node] {
            tub->setScale(0.4f);
            tub->setLocalZOrder(2);
        };
        tubDrags[i] = Drag(std::move(d));
    }

    setTouchEnabled(true);
    return true;
}

// --- touches ------------------------------------------------------------------------------------

void PackingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = touches[0]->getLocation();
    if (fridgeDoor->getBoundingBox().containsPoint(p) && fridgeReady && !doorOpened) {
        doorOpened = true;
        fridgeDoor->runAction(sequence(delay(1), call(this, &P::doorAnimation), delay(2), call(this, &P::doorAnimation1)));
        dragLocked = false;
        // The hand sweeps from the belt up to the fridge, over and over.
        doorHand->runAction(repeatForever(sequence(moveTo(2, {642.09845f, 282}), moveTo(0, {718.15485f, 72.000015f}))));
    }
    // Each tub on its own: a touch where two overlap picks up both.
    for (Drag& d : tubDrags) d.began(p);
}

void PackingScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = touches[0]->getLocation();
    Vec2 previous = touches[0]->getPreviousLocation();
    for (Drag& d : tubDrags) {
        if (d.isDragging() && !d.isPlaced()) doorHand->setVisible(false);
        d.moved(p, previous);
    }
    if (creamStored && butterStored && yogurtStored && !dragLocked) {
        dragLocked = true;
        // The door stays open 3 s in all, then closes on the full fridge.
        fridgeDoor->runAction(sequence(delay(1), call(this, &P::doorAnimation1), delay(2), call(this, &P::doorAnimation2)));
        nextButton->setVisible(true);
    }
}

// --- the press ----------------------------------------------------------------------------------

void PackingScene::pressStart() {
    int k = press.started(pressCount);
    log("count in  %d", pressCount);
    if (k < 0) return;
    const Tub& t = kTubs[k];
    if (!(this->*t.arrivedFlag)) return;
    showParitcles();
    press.pressDown();
    changetexture(this->*t.package, t.lidded);
    this->*t.liddedFlag = true;
}

void PackingScene::pressStop() {
    int k = press.stopped(pressCount);
    if (k < 0) return;
    const Tub& t = kTubs[k];
    if (!(this->*t.liddedFlag)) return;
    press.lift();
    Sprite* tub = this->*t.package;
    if (k < 2) {
        changetexture(lidStack, t.lidsLeft);
        line.run(0.4f);
        press.sendOn(tub, t.leave, t.leaveTime, this->*kTubs[k + 1].package,
                     call(this, k == 0 ? &P::Pack2CallBack : &P::Pack3CallBack));
    } else {
        // The last tub: the press is done for good and the belt stays still.
        press.finish(tub, t.leave, t.leaveTime);
        fridgeReady = true;
        doorHand->setVisible(true);
    }
}

void PackingScene::Pack1CallBack() { press.arrived(creamArrived); }
void PackingScene::Pack2CallBack() { press.arrived(butterArrived); }
void PackingScene::Pack3CallBack() { press.arrived(yogurtArrived); }


// --- the fridge door ----------------------------------------------------------------------------

void PackingScene::doorAnimation() { changetexture(fridgeDoor, "factory scene/butter storing scene/fridge/door-2.png"); }
void PackingScene::doorAnimation1() { changetexture(fridgeDoor, "factory scene/butter storing scene/fridge/door-3.png"); }
void PackingScene::doorAnimation2() { changetexture(fridgeDoor, "factory scene/butter storing scene/fridge/door-1.png"); }

// --- buttons and leaving ------------------------------------------------------------------------

void PackingScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) {
        leaveTo(&MilkFillingScene::scene);
    } else if (sender == backButton) {
        leaveTo(&FillingScene::scene);
    } else if (sender == startSwitch) {
        pressStart();
    } else if (sender == stopSwitch) {
        pressStop();
    }
}

VELLOMAR_REGISTER_SCENE(PackingScene);
