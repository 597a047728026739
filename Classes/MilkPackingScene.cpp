#include "MilkPackingScene.h"

#include "Conveyor.h"
#include "Layout.h"
#include "MilkFillingScene.h"
#include "PressLine.h"
#include "StoreScene.h"
#include "Switches.h"

using namespace eng;

using M = MilkPackingScene;

struct MilkPackingScene::Pack {
    Sprite* M::*pack;
    bool M::*arrivedFlag;
    bool M::*sealedFlag;
    bool M::*pickedFlag;
    bool M::*boxedFlag;
    Vec2 leave;  // where the belt carries it from the press, left of the box
    double leaveTime;
    Sprite* M::*slot;
};

// clang-format off
const MilkPackingScene::Pack MilkPackingScene::kPacks[3] = {
    {&M::milkPack1, &M::pack1Arrived, &M::pack1Sealed, &M::pack1Picked, &M::pack1Boxed, {700.1971f, 147.99995f}, 4, &M::boxSlot1},
    {&M::milkPack2, &M::pack2Arrived, &M::pack2Sealed, &M::pack2Picked, &M::pack2Boxed, {600.1971f, 147.99995f}, 3, &M::boxSlot2},
    {&M::milkPack3, &M::pack3Arrived, &M::pack3Sealed, &M::pack3Picked, &M::pack3Boxed, {500.1971f, 147.99995f}, 2, &M::boxSlot3},
};
// clang-format on

namespace {
// Every pack stops here, under the press, 2 s after it sets off.
constexpr Vec2 kUnderPress{326.1971f, 147.99995f};
}  // namespace

bool MilkPackingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    // clang-format off
    build(this, canvasSize, {
        {&background,    "background",    "factory scene/butter storing scene/bg.png",           nullptr,    kCentre,                  0},
        {&beltMechanism, "beltMechanism", conveyor::kMechanism,                                  nullptr,    {478.30988f, 20},         2},
        {&gear1,         "gear1",         conveyor::kGear,                                       nullptr,    {248.45071f, 20},         3},
        {&gear2,         "gear2",         conveyor::kGear,                                       nullptr,    {579.71826f, 20},         3},
        {&gear3,         "gear3",         conveyor::kGear,                                       nullptr,    {904.22534f, 20},         3},
        {&belt,          "belt",          conveyor::kBelt,                                       nullptr,    {479.99997f, 80},         4},
        {&rack,          "rack",          "factory scene/butter storing scene/machine/rack.png", nullptr,    halfWidth(0, 510),        1},
        {&pressBody,     "pressBody",     "factory scene/butter storing scene/machine/1.png",    nullptr,    {327.88727f, 342},        2},
        {&pressIdle,     "pressIdle",     "factory scene/butter storing scene/machine/2.png",    &pressBody, {65.91547f, 136},         2},
        {&pressDown,     "pressDown",     "factory scene/butter storing scene/machine/3.png",    &pressBody, {65.91547f, 136},         2, Hidden},
        {&milkPack1,     "milkPack1",     "milk filling scene/milk-pack1.png",                   nullptr,    {-100.36612f, 140},       5},
        {&milkPack2,     "milkPack2",     "milk filling scene/milk-pack1.png",                   nullptr,    {-100.09848f, 140},       5},
        {&milkPack3,     "milkPack3",     "milk filling scene/milk-pack1.png",                   nullptr,    {-100.7605f, 140},        5},
        {&box,           "box",           "milk packing/box.png",                                nullptr,    {802.16895f, 147.99998f}, 1},
        {&boxSlot1,      "boxSlot1",      "milk packing/milk-in-box.png",                        nullptr,    {781.2675f, 150},         5, Hidden},
        {&boxSlot2,      "boxSlot2",      "milk packing/milk-in-box.png",                        nullptr,    {826.90137f, 153.99998f}, 5, Hidden},
        {&boxSlot3,      "boxSlot3",      "milk packing/milk-in-box.png",                        nullptr,    {874.2253f, 159.99998f},  5, Hidden},
    });
    // clang-format on
    milkPack1->runAction(sequence(moveTo(2, kUnderPress), call(this, &M::Pack1CallBack)));

    auto handler = [this](Ref* s) { menuNextBack(s); };
    Menu* menu = addNextBack(20, handler);
    nextButton->setName("nextButton");
    backButton->setName("backButton");
    stopSwitch = switches::makeStop({471.5493f, 356}, handler);
    startSwitch = switches::makeStart({471.5493f, 356}, handler, false);  // until a pack waits under the press
    menu->addChild(stopSwitch);
    menu->addChild(startSwitch);

    // clang-format off
    build(this, canvasSize, {
        {&switchBase,     "switchBase",     switches::kBase,       nullptr, {471.5493f, 356},  1},
        {&indicationHand, "indicationHand", "indication-hand.png", nullptr, {471.39438f, 340}, 21, Hidden, 0.5f, 0.5f, 90},
    });
    // clang-format on
    indicationHand->runAction(pulse(0.6f, 0.5f));
    line = Conveyor(gear1, gear2, gear3);
    line.run(0.4f);
    press = PressLine(pressIdle, pressDown, startSwitch, stopSwitch, indicationHand, &line, kUnderPress, 2);

    for (int i = 0; i < 3; ++i) {
        const Pack& k = kPacks[i];
        // The slot is hidden, but its box counts all the same.
        Drag::Def d = PressLine::carry(this->*k.pack, this->*k.slot, &(this->*k.pickedFlag), &(this->*k.boxedFlag),
                                       [this] { return boxingAllowed; });
        d.onPlaced = [pack = d.node, slot = d.target] {
            pack->setVisible(false);
            slot->setVisible(true);
        };
        packDrags[i] = Drag(std::move(d));
    }

    setTouchEnabled(true);
    return true;
}

// --- touches ------------------------------------------------------------------------------------

void MilkPackingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = touches[0]->getLocation();
    // Each pack on its own: a touch where two overlap picks up both.
    for (Drag& d : packDrags) d.began(p);
}

void MilkPackingScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = touches[0]->getLocation();
    Vec2 previous = touches[0]->getPreviousLocation();
    for (Drag& d : packDrags) d.moved(p, previous);
    if (pack1Boxed && pack2Boxed && pack3Boxed) nextButton->setVisible(true);
}

// --- the press ----------------------------------------------------------------------------------

void MilkPackingScene::pressStart() {
    int i = press.started(pressCount);
    if (i < 0) return;
    const Pack& k = kPacks[i];
    if (!(this->*k.arrivedFlag)) return;
    showParitcles();
    press.pressDown();
    changetexture(this->*k.pack, "milk filling scene/milk-pack2.png");
    this->*k.sealedFlag = true;
}

void MilkPackingScene::pressStop() {
    int i = press.stopped(pressCount);
    if (i < 0) return;
    const Pack& k = kPacks[i];
    if (!(this->*k.sealedFlag)) return;
    press.lift();
    Sprite* pack = this->*k.pack;
    if (i < 2) {
        press.sendOn(pack, k.leave, k.leaveTime, this->*kPacks[i + 1].pack,
                     call(this, i == 0 ? &M::Pack2CallBack : &M::Pack3CallBack));
        line.run(0.4f);
    } else {
        // The last pack: the press is done for good, the belt stays still, boxing begins.
        press.finish(pack, k.leave, k.leaveTime);
        boxingAllowed = true;
    }
}

void MilkPackingScene::Pack1CallBack() { press.arrived(pack1Arrived); }
void MilkPackingScene::Pack2CallBack() { press.arrived(pack2Arrived); }
void MilkPackingScene::Pack3CallBack() { press.arrived(pack3Arrived); }


// --- buttons and leaving ------------------------------------------------------------------------

void MilkPackingScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) {
        leaveTo(&StoreScene::scene);
    } else if (sender == backButton) {
        leaveTo(&MilkFillingScene::scene);
    } else if (sender == startSwitch) {
        pressStart();
    } else if (sender == stopSwitch) {
        pressStop();
    }
}

VELLOMAR_REGISTER_SCENE(MilkPackingScene);
