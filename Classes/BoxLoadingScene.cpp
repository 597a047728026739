/*
 * Plays a timed film with no touch steps: init starts the forklift and the boxes, the forklift's
 * arrival calls StopWheelAction, and the boxes' own sequence then calls boxDone, 5 + 6 = 11 s
 * after the start. The box stack is a child of neither vehicle, so whenever one seems to carry it,
 * it gets its own move of the same duration; change one and the other must follow.
 */
#include "BoxLoadingScene.h"

#include "Layout.h"
#include "MarketScene.h"
#include "MilkPackingScene.h"
#include "TractorSmoke.h"

using namespace eng;
using vehicles::Turn;

bool BoxLoadingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    // The boxes (7) pass behind the truck (10) once they reach it; the forklift (25) is in front.
    layout::build(this, canvasSize, {
        {&background, "background", "loading scene/bg.png", nullptr, layout::kCentre, 0},
        {&forklift.lifter, "lifter", "loading scene/lifter/lifter.png", nullptr, {1600.3379f, 135.99998f}, 25},
        {&forklift.liftPlatform, "liftPlatform", "loading scene/lifter/lift-plat.png", &forklift.lifter,
         {-86.197266f, 137.99997f}, 25},
        {&forklift.frontWheel, "frontWheel", "loading scene/lifter/front-wheel.png", &forklift.lifter,
         {52.394196f, 23.999985f}, 26},
        {&forklift.backWheel, "backWheel", "loading scene/lifter/back-wheel.png", &forklift.lifter, {251.8309f, 23}, 26},
        {&boxStack, "boxStack", "store scene/1.png", nullptr, {1340.845f, 151}, 7},
        {&truck.truck, "truck", "store scene/box loading/truck.png", nullptr, {186.4785f, 279.00003f}, 10},
        {&truck.trolley, "trolley", "store scene/box loading/trolley.png", &truck.truck, {490.7044f, 223}, 10},
        {&truck.rightTyre, "rightTyre", "store scene/box loading/tyre.png", &truck.truck, {570.14087f, 33}, 11},
        {&truck.leftTyre, "leftTyre", "store scene/box loading/tyre.png", &truck.truck, {164.50726f, 33.000015f}, 11},
        {&truck.openGate, "openGate", "store scene/box loading/open-gate.png", &truck.truck,
         {800.0002f, 197.00002f}, 11},
        {&truck.closedGate, "closedGate", "store scene/box loading/close-gate.png", &truck.truck,
         {732.3946f, 221.00003f}, 11, layout::Hidden},
        {&truck.gateHandle, "gateHandle", "store scene/box loading/handle.png", &truck.truck,
         {744.2256f, 265.00006f}, 11, layout::Shown, 1.3f, 1.3f},
    });
    addNextBack(20, [this](Ref* s) { menuNextBack(s); });

    // Two plumes from the chimneys: black puffs greying as they rise.
    SmokeLook plume{0.45f, 1, {0, 0, 0, 1}, {166 / 255.f, 166 / 255.f, 166 / 255.f, 1}};
    smokeLeft = addSmoke(this, {108.183136f, 536}, 20, plume);
    smokeLeft->setName("smokeLeft");
    smokeRight = addSmoke(this, {736.9155f, 592}, 20, plume);
    smokeRight->setName("smokeRight");

    // The table above has to come first, as it fills the forklift's sprite fields. StopWheelAction
    // is the callback for the end of the drive and also ends the wheel spin begun below.
    forklift.driveTo(5, {1000.3378f, 135.99998f}, [this] { StopWheelAction(); });
    forklift.spinWheels(Turn::Anticlockwise);
    // The same 600 points in the same time as the forklift, so the boxes ride on its forks.
    boxStack->runAction(moveTo(5, {740.845f, 151}));

    setTouchEnabled(true);
    return true;
}

void BoxLoadingScene::StopWheelAction() {
    forklift.stopWheels();
    // The platform rises 140 points in the lifter's space (138 to 278) and the boxes 140 in the
    // layer's (151 to 291), both in 1 s, so they stay together.
    forklift.movePlatform(0, 1, {-86.197266f, 277.99997f});
    boxStack->runAction(moveTo(1, {740.845f, 291}));
    // Runs beside the lift above, so its first delay keeps two moves from pulling on the boxes at
    // once. Then come 1 s and 2 s of moving and 2 s of rest, which puts boxDone 6 s after the
    // arrival.
    boxStack->runAction(sequence(delay(1), moveTo(1, {644.59155f, 310}), moveTo(2, {370.7887f, 316}), delay(2),
                                 call(this, &BoxLoadingScene::boxDone)));
}

void BoxLoadingScene::boxDone() {
    truck.closeGate();
    // Next appears as the 2 s departure begins, so the player need not wait for the truck to be
    // gone.
    nextButton->setVisible(true);
    truck.driveTo(2, {-486.4785f, 279.00003f});
    boxStack->runAction(moveTo(2, {-370.7887f, 316}));
    truck.spinWheels(Turn::Anticlockwise);
}

void BoxLoadingScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) leaveTo(&MarketScene::scene);
    if (sender == backButton) leaveTo(&MilkPackingScene::scene);
}

VELLOMAR_REGISTER_SCENE(BoxLoadingScene);
