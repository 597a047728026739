#include "SeprationScene.h"

#include "BoilingScene.h"
#include "FillingScene.h"
#include "Layout.h"
#include "Switches.h"

using namespace eng;

bool SeprationScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    // clang-format off
    build(this, canvasSize, {
        // field            name               picture                                     parent       place                    z   look   scale x, y  rot
        {&background,     "background",     "factory scene/separation scene/bg.png",    nullptr,     kCentre,                 0},
        {&switchBase,     "switchBase",     switches::kBase,                            nullptr,     {471.5493f, 356},        1},
        {&indicationHand, "indicationHand", "indication-hand.png",                      nullptr,     {471.39438f, 340},       21, Shown, 0.5f, 0.5f,  90},
        {&rightMotor,     "rightMotor",     "factory scene/separation scene/motor.png", nullptr,     {856.90125f, 484},       3},
        {&leftMotor,      "leftMotor",      "factory scene/separation scene/motor.png", nullptr,     {113.23947f, 480},       3},
        // Each drum hangs in its motor's own picture space; mirroring the motor leaves it in place.
        {&rightSeparator, "rightSeparator", "factory scene/separation scene/1.png",     &rightMotor, {38.873474f, 66},        4},
        {&leftSeparator,  "leftSeparator",  "factory scene/separation scene/1.png",     &leftMotor,  {349.85907f, 66},        4},
    });
    // clang-format on
    indicationHand->runAction(hint::pulse(0.6f, 0.5f));
    leftMotor->setFlippedX(true);

    Menu* menu = addNextBack(20, [this](Ref* sender) { menuNextBack(sender); }, {890.63995f, 580.3299f},
                             {70.19997f, 580.3299f});
    startSwitch = switches::makeStart({471.5493f, 356}, [this](Ref* sender) { menuNextBack(sender); });
    stopSwitch = switches::makeStop({471.5493f, 356}, [this](Ref* sender) { menuNextBack(sender); });
    menu->addChild(startSwitch);
    menu->addChild(stopSwitch);

    setTouchEnabled(true);
    return true;
}

void SeprationScene::animation1() {
    changetexture(rightSeparator, "factory scene/separation scene/1.png");
    changetexture(leftSeparator, "factory scene/separation scene/1.png");
}

void SeprationScene::animation2() {
    changetexture(rightSeparator, "factory scene/separation scene/2.png");
    changetexture(leftSeparator, "factory scene/separation scene/2.png");
}

// Each sender test stands on its own, in the order Next, Back, start, stop.
void SeprationScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) leaveTo(&FillingScene::scene, true);
    if (sender == backButton) leaveTo(&BoilingScene::scene, true);
    if (sender == startSwitch) {
        // Every start bursts again, not only the first.
        showParitcles();
        startSwitch->setEnabled(false);
        click();
        switches::showStop(startSwitch, stopSwitch);
        indicationHand->setVisible(false);
        nextButton->setVisible(true);
        AudioEngine::get().playEffect("machine.mp3", true);
        rightSeparator->runAction(repeatForever(sequence(call(this, &SeprationScene::animation1), delay(0.2),
                                                         call(this, &SeprationScene::animation2), delay(0.2))));
        // The swing is about wherever a motor stands now: one stopped mid-swing swings about that spot.
        const Vec2 r = rightMotor->getPosition();
        rightMotor->runAction(repeatForever(sequence(moveTo(1, {r.x - 20, r.y}), moveTo(1, r),
                                                     moveTo(1, {r.x + 20, r.y}), moveTo(1, r))));
        const Vec2 l = leftMotor->getPosition();
        leftMotor->runAction(repeatForever(sequence(moveTo(1, {l.x + 20, l.y}), moveTo(1, l),
                                                    moveTo(1, {l.x - 20, l.y}), moveTo(1, l))));
    }
    if (sender == stopSwitch) {
        startSwitch->setEnabled(true);
        click();
        switches::showStart(startSwitch, stopSwitch);
        for (Node* n : {static_cast<Node*>(rightSeparator), static_cast<Node*>(leftSeparator),
                        static_cast<Node*>(rightMotor), static_cast<Node*>(leftMotor)})
            n->stopAllActions();
        // The machine's hum ends here, and so does the click just started.
        AudioEngine::get().stopAllEffects();
    }
}

VELLOMAR_REGISTER_SCENE(SeprationScene);
