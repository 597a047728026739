/*
 * Plays the factory yard as a chain of timed moves in which each finished move calls the next
 * step. Both vehicles drive in and StopWheelAction ends their arrival; a tap on the handle then
 * sends the forklift up to the gate. From there canMove and canDone follow through the platform's
 * callbacks without further touches. The flag gateOpen lets that chain start once, and canDone
 * brings up the next button at its end.
 */
#include "Loading2Scene.h"

#include "BoilingScene.h"
#include "Layout.h"
#include "LoadingScene.h"
#include "TractorSmoke.h"

using namespace eng;
using vehicles::Turn;

bool Loading2Scene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    // These hold the addresses of the fields, not the sprites: build has not filled the fields
    // yet, and it reads each one when it reaches a child's row.
    Sprite* const* trolley = &tractor.trolley;
    Sprite* const* lifterBody = &lifter.lifter;
    using namespace layout;
    // A parent's row must stand above its children's: the trolley before its tyres, drums and
    // gates, the lifter before its platform, the platform before its two drums. A child placed
    // higher would be added through a field that is not filled yet.
    build(this, canvasSize,
          {
              // field                name                picture                                         parent              place                        z   look    scale x, y  rot
              {&background,           "background",       "loading scene/bg.png",                         nullptr,            kCentre,                     0},
              {&tractor.trolley,      "trolley",          "loading scene/trolley/1.png",                  nullptr,            {-451.26758f, 222.00006f},   2,  Shown,  0.7f, 0.7f},
              {&tractor.backTyre,     "backTyre",         "loading scene/trolley/tractor-back-tyre.png",  trolley,            {586.4788f, 11.999985f},     3,  Shown,  0.8f, 0.8f},
              {&tractor.frontTyre,    "frontTyre",        "loading scene/trolley/tractor-front-tyre.png", trolley,            {696.9577f, -2},             3,  Shown,  0.8f, 0.8f},
              {&tractor.trolleyTyre1, "trolleyTyre1",     "loading scene/trolley/tractor-front-tyre.png", trolley,            {312.67603f, 7.999985f},     3},
              {&tractor.trolleyTyre2, "trolleyTyre2",     "loading scene/trolley/tractor-front-tyre.png", trolley,            {147.0423f, 7.999969f},      3},
              {&trolleyDrums[0],      "trolleyDrum1",     "loading scene/milk-drum.png",                  trolley,            {398.87335f, 81.999985f},    -6},
              {&trolleyDrums[1],      "trolleyDrum2",     "loading scene/milk-drum.png",                  trolley,            {289.0141f, 81.999954f},     -6},
              {&trolleyDrums[2],      "trolleyDrum3",     "loading scene/milk-drum.png",                  trolley,            {185.91547f, 81.999954f},    -6},
              {&trolleyDrums[3],      "trolleyDrum4",     "loading scene/milk-drum.png",                  trolley,            {81.12669f, 81.999954f},     -6},
              {&closedGate,           "closedGate",       "loading scene/trolley/close-gate.png",         trolley,            {8.450623f, 99.99994f},      4},
              {&handle,               "handle",           "loading scene/trolley/handle.png",             trolley,            {3.380219f, 142},            4,  Shown,  1.5f, 1.5f},
              {&indicationHand,       "indicationHand",   "indication-hand.png",                          nullptr,            {210.59146f, 300},           6,  Hidden, 0.4f, 0.4f, -40},
              {&lifter.lifter,        "lifter",           "loading scene/lifter/lifter.png",              nullptr,            {1616.3379f, 135.99998f},    6},
              {&lifter.liftPlatform,  "liftPlatform",     "loading scene/lifter/lift-plat.png",           lifterBody,         {-86.197266f, 137.99997f},   6},
              {&lifter.frontWheel,    "lifterFrontWheel", "loading scene/lifter/front-wheel.png",         lifterBody,         {52.394196f, 23.999985f},    7},
              {&lifter.backWheel,     "lifterBackWheel",  "loading scene/lifter/back-wheel.png",          lifterBody,         {251.8309f, 23},             7},
              {&openGate,             "openGate",         "loading scene/trolley/open-gate.png",          trolley,            {-64.22534f, 74},            4,  Hidden},
              {&platformDrums[0],     "platformDrum1",    "loading scene/milk-drum.png",                  &lifter.liftPlatform, {103.098724f, 63},         10, Hidden, 0.69f, 0.69f},
              {&platformDrums[1],     "platformDrum2",    "loading scene/milk-drum.png",                  &lifter.liftPlatform, {38.873413f, 61.99997f},   10, Hidden, 0.69f, 0.69f},
          });
    addNextBack(1, [this](Ref* s) { menuNextBack(s); });
    // Dark smoke from the factory's chimneys, drawn narrow and tall.
    const SmokeLook plume{0.45f, 1, {0, 0, 0, 1}, {166 / 255.f, 166 / 255.f, 166 / 255.f, 1}};
    smokePlumes[0] = addSmoke(this, {108.183136f, 536}, 20, plume);
    smokePlumes[1] = addSmoke(this, {736.9155f, 592}, 20, plume);
    smokePlumes[0]->setName("smokePlume1");
    smokePlumes[1]->setName("smokePlume2");

    // The trolley covers about 902 points (from x -451 to 451) and the lifter 816 (from 1616 to
    // 800) in the same 5 s. Both ends call StopWheelAction, so it runs twice at about the same
    // moment; it only sets states, so the second call leaves the same result.
    tractor.driveTo(5, {451.26758f, 252.00006f}, [this] { StopWheelAction(); });
    lifter.driveTo(5, {800.3378f, 135.99998f}, [this] { StopWheelAction(); });
    tractor.spinWheels(Turn::Clockwise);
    lifter.spinWheels(Turn::Anticlockwise);
    // Pulses while hidden too, so it is already pulsing when it appears.
    indicationHand->runAction(hint::pulse(0.6f, 0.5f));

    // Touches are switched on last, once the nodes that the handlers use exist.
    setTouchEnabled(true);
    return true;
}

void Loading2Scene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    // The handle rides on the trolley: the test follows the trolley wherever it is.
    if (!hits(handle, pointOf(touches)) || gateOpen) return;
    click();
    // Nothing sets this back, so the test above turns away later taps and the unloading cannot
    // start twice.
    gateOpen = true;
    openGate->setVisible(true);
    closedGate->setVisible(false);
    indicationHand->setVisible(false);
    // The two leftmost drums now stand outside the open gate.
    trolleyDrums[3]->runAction(moveTo(0, {-40.873352f, 81.999985f}));
    // A move of 0 s is a jump. In the trolley's space the fourth drum goes from x 81 to -41 and
    // the third from 186 to -118, so the third ends up further left than the fourth.
    trolleyDrums[2]->runAction(moveTo(0, {-118.05646f, 77.99997f}));
    // The forklift comes up to the gate without turning its wheels, then raises its platform.
    lifter.lifter->runAction(moveTo(4, {379.49274f, 150.99997f}));
    // The 4 matches the forklift's 4 s approach, so the platform rises only after it has come up;
    // change both together. The platform goes up 90 points, from y 138 to 228, and canMove takes
    // over at the top.
    lifter.movePlatform(4, 2, {-86.197266f, 227.99997f}, [this] { canMove(); });
}

// Moves and releases never move a drum.
void Loading2Scene::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Loading2Scene::onTouchesEnded(const std::vector<Touch*>&, Event*) {}

// Stops both vehicles whichever arrival calls it, so the two drives must last equally long: a
// shorter one would freeze the other's wheels while it still rolls.
void Loading2Scene::StopWheelAction() {
    tractor.stopWheels();
    lifter.stopWheels();
    indicationHand->setVisible(true);
    // This silences every effect that is playing, not just the engines.
    AudioEngine::get().stopAllEffects();
}

// The drums are not handed from parent to parent. The trolley's pair is hidden and a second pair,
// children of the platform since init, is shown in the same step, so the platform carries them
// from here on.
void Loading2Scene::canMove() {
    trolleyDrums[3]->setVisible(false);
    trolleyDrums[2]->setVisible(false);
    platformDrums[0]->setVisible(true);
    platformDrums[1]->setVisible(true);
    // Back to the y of 138 that the platform's row gave it. A change to that row must be repeated
    // here.
    lifter.movePlatform(2, 2, {-86.197266f, 137.99997f}, [this] { canDone(); });
}

void Loading2Scene::canDone() {
    lifter.spinWheels(Turn::Clockwise);
    // No callback this time: nothing waits for the forklift to be gone.
    lifter.driveTo(5, {-200.33783f, 135.99998f});
    // Shown as the forklift starts to leave, so the player need not wait out its 5 s drive.
    nextButton->setVisible(true);
    // These four lines repeat the state canMove left, so they change nothing when reached through
    // it.
    trolleyDrums[2]->setVisible(false);
    trolleyDrums[3]->setVisible(false);
    platformDrums[0]->setVisible(true);
    platformDrums[1]->setVisible(true);
}

// One handler serves both buttons and tells them apart by the sender; another sender does nothing.
void Loading2Scene::menuNextBack(Ref* sender) {
    if (sender == nextButton)
        leaveTo(&BoilingScene::scene);
    else if (sender == backButton)
        leaveTo(&LoadingScene::scene);
}

VELLOMAR_REGISTER_SCENE(Loading2Scene);
