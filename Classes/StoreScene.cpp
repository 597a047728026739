#include "StoreScene.h"

#include "BoxLoadingScene.h"
#include "Layout.h"
#include "MilkPackingScene.h"

using namespace eng;
using vehicles::Turn;

namespace {

void click() { AudioEngine::get().playEffect("CowSoundParticels/click.mp3"); }

}  // namespace

bool StoreScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    // The wall (10) is in front of the shutters (9), which hide the trolleys (5) and the rooms'
    // insides (3): a trolley shows once its shutter has risen.
    layout::build(this, canvasSize, {
        {&background, "background", "store scene/bg/bg.png", nullptr, layout::kCentre, 10},
        {&shutter1, "shutter1", "store scene/bg/shutter.png", nullptr, {223.59863f, 382}, 9},
        {&shutter2, "shutter2", "store scene/bg/shutter.png", nullptr, {617.5014f, 378}, 9},
        {&storeRoom1, "storeRoom1", "store scene/bg/store.png", nullptr, {221.40845f, 380}, 3},
        {&storeRoom2, "storeRoom2", "store scene/bg/store.png", nullptr, {618.59155f, 378}, 3},
        {&trolley1, "trolley1", "store scene/trolley.png", nullptr, {234.92961f, 280}, 5, layout::Shown, 0.4f, 0.4f},
        {&trolleyHandle1, "trolleyHandle1", "store scene/handle.png", &trolley1, {199.43665f, 132}, 6},
        {&trolleyBoxes1[0], "trolleyBox1_1", "store scene/1.png", &trolley1, {126.239426f, 126.000015f}, 5},
        {&trolleyBoxes1[1], "trolleyBox1_2", "store scene/1.png", &trolley1, {282.2535f, 126}, 5},
        {&trolleyBoxes1[2], "trolleyBox1_3", "store scene/1.png", &trolley1, {126.760666f, 252}, 5},
        {&trolleyBoxes1[3], "trolleyBox1_4", "store scene/1.png", &trolley1, {282.2535f, 252}, 5},
        {&trolley2, "trolley2", "store scene/trolley.png", nullptr, {633.8028f, 280}, 5, layout::Shown, 0.4f, 0.4f},
        {&trolleyHandle2, "trolleyHandle2", "store scene/handle.png", &trolley2, {199.43665f, 132}, 6},
        {&trolleyBoxes2[0], "trolleyBox2_1", "store scene/1.png", &trolley2, {126.239426f, 126.000015f}, 5},
        {&trolleyBoxes2[1], "trolleyBox2_2", "store scene/1.png", &trolley2, {282.2535f, 126}, 5},
        {&trolleyBoxes2[2], "trolleyBox2_3", "store scene/1.png", &trolley2, {126.760666f, 252}, 5},
        {&trolleyBoxes2[3], "trolleyBox2_4", "store scene/1.png", &trolley2, {282.2535f, 252}, 5},
    });

    Menu* menu = addNextBack(20, [this](Ref* s) { menuNextBack(s); });
    auto button = [&](ImageButton*& b, const char* name, const char* pic, Vec2 at, bool enabled) {
        b = ImageButton::create(pic, pic, [this](Ref* s) { menuNextBack(s); });
        b->setName(name);
        b->setPosition(at);
        b->setEnabled(enabled);
        menu->addChild(b);
    };
    button(upButton1, "upButton1", "store scene/bg/up.png", {402.25354f, 450}, true);
    button(downButton1, "downButton1", "store scene/bg/down.png", {402.25354f, 400}, false);
    button(upButton2, "upButton2", "store scene/bg/up.png", {803.36615f, 450}, true);
    button(downButton2, "downButton2", "store scene/bg/down.png", {803.36615f, 400}, false);

    layout::build(this, canvasSize, {
        {&controlPanel1, "controlPanel1", "store scene/bg/1.png", nullptr, {405.07025f, 424}, 10},
        {&controlPanel2, "controlPanel2", "store scene/bg/1.png", nullptr, {803.94354f, 424}, 10},
        {&forklift.lifter, "lifter", "loading scene/lifter/lifter.png", nullptr, {1616.3379f, 135.99998f}, 25},
        {&forklift.liftPlatform, "liftPlatform", "loading scene/lifter/lift-plat.png", &forklift.lifter,
         {-86.197266f, 137.99997f}, 25},
        {&forklift.frontWheel, "lifterFrontWheel", "loading scene/lifter/front-wheel.png", &forklift.lifter,
         {52.394196f, 23.999985f}, 26},
        {&forklift.backWheel, "lifterBackWheel", "loading scene/lifter/back-wheel.png", &forklift.lifter,
         {251.8309f, 23}, 26},
        {&platformBox, "platformBox", "store scene/1.png", &forklift.liftPlatform, {83.408264f, 65.999985f}, 26,
         layout::Hidden, 0.8f, 0.8f},
    });

    setTouchEnabled(true);
    return true;
}

void StoreScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = touches[0]->getLocation();
    // The flag is set the moment the up button is pressed, so a trolley can be taken while its
    // shutter is still rising.
    if (trolley1->getBoundingBox().containsPoint(p) && shutter1Up && !trolleyChosen) {
        showParitcles();
        trolley1Chosen = true;
        trolleyChosen = true;
        trolley1->setLocalZOrder(20);
        trolley1->runAction(sequence(spawn(moveTo(2, {240.00006f, 72.000015f}), scaleTo(2, 0.8f)),
                                     call(this, &StoreScene::lifterCome)));
    }
    if (trolley2->getBoundingBox().containsPoint(p) && shutter2Up && !trolleyChosen) {
        showParitcles();
        trolley2Chosen = true;
        trolleyChosen = true;
        trolley2->setLocalZOrder(20);
        trolley2->runAction(sequence(spawn(moveTo(3, {240.00006f, 72.000015f}), scaleTo(3, 0.8f)),
                                     call(this, &StoreScene::lifterCome)));
    }
}

void StoreScene::runShutter(Sprite* shutter, float x, float y, void (StoreScene::*done)()) {
    shutter->runAction(sequence(moveTo(5, {x, y}), call(this, done)));
}

void StoreScene::upDownEnabled() {
    upButton1->setEnabled(true);
    downButton1->setEnabled(true);
}

void StoreScene::upDown2Enabled() {
    upButton2->setEnabled(true);
    downButton2->setEnabled(true);
}

void StoreScene::lifterCome() {
    forklift.driveTo(5, {640.3378f, 135.99998f}, [this] {
        StopWheelAction();
        boxMove();
    });
    // Anticlockwise while it drives left.
    forklift.spinWheels(Turn::Anticlockwise);
}

void StoreScene::StopWheelAction() { forklift.stopWheels(); }

void StoreScene::boxMove() {
    if (boxLifted || !(trolley1Chosen || trolley2Chosen)) return;
    boxLifted = true;
    forklift.liftPlatform->runAction(sequence(moveTo(1, {-86.197266f, 235.99997f}), delay(2),
                                              moveTo(1, {-86.197266f, 135.99997f})));
    // The box moves in its trolley's own coordinates, over to where the platform stands.
    Sprite* topRight = trolley1Chosen ? trolleyBoxes1[3] : trolleyBoxes2[3];
    topRight->runAction(sequence(delay(2), moveTo(1, {400, 250}), moveTo(1, {400, 125}),
                                 call(this, &StoreScene::lifterGone)));
    if (!trolley1Chosen) forklift.spinWheels(Turn::Clockwise);
    nextButton->setVisible(true);
}

void StoreScene::lifterGone() {
    forklift.driveTo(7, {1640.3379f, 135.99998f});
    platformBox->setVisible(true);
    // Both rooms lose their top right box, the one left behind as well.
    trolleyBoxes1[3]->setVisible(false);
    trolleyBoxes2[3]->setVisible(false);
    // Clockwise while it drives right.
    forklift.spinWheels(Turn::Clockwise);
}

void StoreScene::menuNextBack(Ref* sender) {
    if (sender == upButton1) {
        // Raising one shutter locks the other room for the rest of the scene: only that
        // shutter's own move would enable its buttons again.
        upButton2->setEnabled(false);
        downButton2->setEnabled(false);
        click();
        shutter1Up = true;
        upButton1->setEnabled(false);
        downButton1->setEnabled(false);
        runShutter(shutter1, 223.59863f, 682, &StoreScene::upDownEnabled);
    }
    if (sender == downButton1) {
        click();
        shutter1Up = false;
        upButton1->setEnabled(false);
        downButton1->setEnabled(false);
        runShutter(shutter1, 223.59863f, 382, &StoreScene::upDownEnabled);
    }
    if (sender == upButton2) {
        upButton1->setEnabled(false);
        downButton1->setEnabled(false);
        click();
        shutter2Up = true;
        upButton2->setEnabled(false);
        downButton2->setEnabled(false);
        runShutter(shutter2, 617.5014f, 678, &StoreScene::upDown2Enabled);
    }
    if (sender == downButton2) {
        click();
        shutter2Up = false;
        upButton2->setEnabled(false);
        downButton2->setEnabled(false);
        runShutter(shutter2, 617.5014f, 378, &StoreScene::upDown2Enabled);
    }
    if (sender == nextButton) leaveTo(&BoxLoadingScene::scene);
    if (sender == backButton) leaveTo(&MilkPackingScene::scene);
}

VELLOMAR_REGISTER_SCENE(StoreScene);
