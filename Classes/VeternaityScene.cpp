#include "VeternaityScene.h"

#include "GermMiniGameScene.h"
#include "Layout.h"
#include "SelectionScene.h"
#include "WashScene.h"

using namespace eng;

namespace {

// Touches take any one point of the set.
Vec2 pointOf(const std::vector<Touch*>& touches) { return touches[0]->getLocation(); }

void click() { AudioEngine::get().playEffect("CowSoundParticels/click.mp3"); }

}  // namespace

bool VeternaityScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    injectionPhase = 1;

    buildLayout();

    doctorClosedEyes->runAction(repeatForever(sequence(fadeOut(0), delay(2), fadeIn(0), delay(0.2))));
    doctorMouth->runAction(repeatForever(sequence(rotateTo(0.5, 12), rotateTo(0.5, -12), delay(0.2))));
    doctorArm->runAction(repeatForever(sequence(rotateTo(1, 3), rotateTo(1, -3))));

    // The cow stands still here: no walk cycle, only the rig's idling.
    layout::build(this, canvasSize,
                  {{&cow, "cow", nullptr, nullptr, {456.47897f, 262.5f}, 8, layout::Shown, 1, 1, 0, layout::kMiddle, {},
                    [this] { return cowrig::makeCow(SelectionScene::cowSelected, false, cowParts); }}},
                  rests);

    // Put away, the box opens the germ game: the only way forward, with no tap sound and no
    // sounds stopped.
    Drag::Def box;
    box.node = finalBox;
    box.target = boxHand;
    box.dragging = &finalBoxDragging;
    box.placed = &finalBoxPlaced;
    box.open = [this] { return injectionBusy && injectionGiven; };
    box.snapTo = Vec2(310.98566f, 251.99988f);
    box.onPicked = [this] { boxHand->setVisible(true); };
    box.onPlaced = [this] {
        showParitcles();
        boxHand->setVisible(false);
        Director::getInstance()->replaceScene(transitionFade(0.5, GermMiniGameScene::scene()));
    };
    finalBoxDrag = Drag(std::move(box));

    addNextBack(20, [this](Ref* sender) { menuNextBack(sender); });

    setTouchEnabled(true);
    return true;
}

void VeternaityScene::buildLayout() {
    using namespace layout;
    constexpr Vec2 kTopRight{1, 1};
    // clang-format off
    rests = build(this, canvasSize, {
        // field             name                picture                                                  parent     position                   z    look               scale x, y  rot  anchor
        {&background,        "background",       "veternatiy scene/bg.png",                               nullptr,   kCentre,                   0},
        {&doctor,            "doctor",           "veternatiy scene/doctor/1.png",                         nullptr,   {823.09845f, 290},         3},
        {&doctorClosedEyes,  "doctorClosedEyes", "veternatiy scene/doctor/closed-eyes.png",               &doctor,   {74.36627f, 536},          4},
        {&doctorMouth,       "doctorMouth",      "veternatiy scene/doctor/mouth-ani.png",                 &doctor,   {69.29584f, 504},          4},
        {&doctorArm,         "doctorArm",        "veternatiy scene/doctor/arm.png",                       &doctor,   {38.87317f, 466},          -3,  Shown,             1, 1,       0,   kTopRight},
        {&lowerWound,        "lowerWound",       "veternatiy scene/wound.png",                            nullptr,   {466.47882f, 152},         10},
        {&upperWound,        "upperWound",       "veternatiy scene/wound.png",                            nullptr,   {562.81683f, 288},         10},
        {&boxBase,           "boxBase",          "veternatiy scene/doctor box/5.png",                     nullptr,   {126.76053f, 179.99995f},  10},
        {&closedBox,         "closedBox",        "veternatiy scene/doctor box/1.png",                     nullptr,   {125.07037f, 223.99995f},  11},
        {&creamTube,         "creamTube",        "veternatiy scene/screen items/cream-tube.png",          nullptr,   {157.1831f, 247.99994f},   15,  Hidden},
        // The blobs start without height and grow downward from their top-right corner.
        {&upperCreamBlob,    "upperCreamBlob",   "veternatiy scene/screen items/extracting-cream.png",    nullptr,   {576.338f, 317.99994f},    11,  Shown,             1, 0,       0,   kTopRight},
        {&lowerCreamBlob,    "lowerCreamBlob",   "veternatiy scene/screen items/extracting-cream.png",    nullptr,   {479.99994f, 183.99994f},  11,  Shown,             1, 0,       0,   kTopRight},
        {&upperCreamSpread,  "upperCreamSpread", "veternatiy scene/screen items/cream-on-skin.png",       nullptr,   {561.1267f, 299.99994f},   11,  Hidden | FadedOut},
        {&lowerCreamSpread,  "lowerCreamSpread", "veternatiy scene/screen items/cream-on-skin.png",       nullptr,   {464.78864f, 163.99994f},  11,  Hidden | FadedOut},
        {&bandageBox,        "bandageBox",       "veternatiy scene/doctor box/2.png",                     nullptr,   {125.07037f, 215.99995f},  11,  Hidden},
        {&firstBandage,      "firstBandage",     "veternatiy scene/bandage.png",                          nullptr,   {125.07037f, 223.99995f},  12,  Hidden,            1, 1.7f},
        {&secondBandage,     "secondBandage",    "veternatiy scene/bandage.png",                          nullptr,   {125.07037f, 223.99995f},  12,  Hidden,            1, 1.7f},
        {&injectionBox,      "injectionBox",     "veternatiy scene/doctor box/3.png",                     nullptr,   {119.99991f, 213.99994f},  11,  Hidden},
        {&injection,         "injection",        "veternatiy scene/screen items/injection ani/1.png",     nullptr,   {148.73233f, 231.99997f},  12,  Hidden},
        {&filler,            "filler",           "veternatiy scene/screen items/injection filler/3.png",  nullptr,   {206.19699f, 491.99988f},  12,  Hidden,            0.8f, 0.8f},
        {&fillerLiquid,      "fillerLiquid",     "inj/filler-liquid.png",                                 &filler,   {60.844788f, 111.99988f},  11,  Shown,             1, 0,       0,   kTopRight},
        {&injectionHand,     "injectionHand",    "indication-hand.png",                                   nullptr,   {621.97156f, 385.99988f},  11,  Hidden},
        {&finalBox,          "finalBox",         "veternatiy scene/doctor box/4.png",                     nullptr,   {121.689865f, 233.9999f},  11,  Hidden},
        {&boxHand,           "boxHand",          "indication-hand.png",                                   nullptr,   {344.78857f, 213.99985f},  11,  Hidden,            0.6f, 0.6f, 90},
        {&lowerWoundHand,    "lowerWoundHand",   "indication-hand.png",                                   nullptr,   {464.78848f, 130.99988f},  11,  Hidden,            0.5f, 0.5f, 90},
        {&upperWoundHand,    "upperWoundHand",   "indication-hand.png",                                   nullptr,   {562.8167f, 257.99982f},   11,  Hidden,            0.5f, 0.5f, 90},
    });
    // clang-format on
    injectionHand->runAction(pulse(0.9f, 1.0f));
    boxHand->runAction(pulse(0.6f, 0.5f));
    lowerWoundHand->runAction(pulse(0.5f, 0.6f));
    upperWoundHand->runAction(pulse(0.5f, 0.6f));
}

// --- touches ------------------------------------------------------------------------------------

void VeternaityScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    Vec2 p = pointOf(touches);
    if (creamTube->getBoundingBox().containsPoint(p) && !creamDone) {
        click();
        tubeDragging = true;
        lowerWoundHand->setVisible(true);
        upperWoundHand->setVisible(true);
    }
    if (upperCreamBlob->getBoundingBox().containsPoint(p) && upperCreamed && !upperSpread) {
        click();
        upperWoundHand->setVisible(false);
        upperSpread = true;
        upperCreamSpread->setVisible(true);
        upperCreamSpread->runAction(fadeIn(2));
        upperCreamBlob->runAction(fadeOut(1));
    }
    if (lowerCreamBlob->getBoundingBox().containsPoint(p) && lowerCreamed && !lowerSpread) {
        click();
        lowerWoundHand->setVisible(false);
        lowerSpread = true;
        lowerCreamSpread->setVisible(true);
        lowerCreamSpread->runAction(fadeIn(2));
        lowerCreamBlob->runAction(fadeOut(1));
    }
    if (firstBandage->getBoundingBox().containsPoint(p) && upperSpread && lowerSpread && !firstBandagePlaced) {
        click();
        firstBandageDragging = true;
    }
    if (secondBandage->getBoundingBox().containsPoint(p) && upperSpread && lowerSpread && firstBandagePlaced &&
        !secondBandagePlaced) {
        click();
        secondBandageDragging = true;
    }
    if (injection->getBoundingBox().containsPoint(p) && firstBandagePlaced && secondBandagePlaced && !injectionBusy) {
        click();
        injectionDragging = true;
    }
    finalBoxDrag.began(p);
}

void VeternaityScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    Vec2 p = pointOf(touches);

    if (tubeDragging && !creamDone) {
        creamTube->setVisible(true);
        closedBox->setVisible(false);
        creamTube->setPosition(p);
        creamTube->setRotation(-60);
        if (creamTube->getBoundingBox().intersectsRect(lowerWound->getBoundingBox()) && !lowerCreamed) {
            lowerCreamed = true;
            lowerWoundHand->setVisible(false);
            lowerCreamBlob->runAction(scaleTo(2, 1, 1));
        }
        if (creamTube->getBoundingBox().intersectsRect(upperWound->getBoundingBox()) && !upperCreamed) {
            upperCreamed = true;
            upperWoundHand->setVisible(false);
            upperCreamBlob->runAction(scaleTo(2, 1, 1));
        }
    }

    // A bandage lands on the first free wound it touches, the lower one tested first.
    auto dragBandage = [&](Sprite* bandage, bool& placed) {
        bandage->setVisible(true);
        bandage->setPosition(p);
        if (bandage->getBoundingBox().intersectsRect(lowerWound->getBoundingBox()) && !lowerBandaged) {
            lowerBandaged = true;
            showParitcles();
            bandage->setPosition(rests.of(lowerWound));
            placed = true;
        }
        if (bandage->getBoundingBox().intersectsRect(upperWound->getBoundingBox()) && !placed && !upperBandaged) {
            upperBandaged = true;
            showParitcles();
            bandage->setPosition(rests.of(upperWound));
            placed = true;
        }
    };
    if (firstBandageDragging && !firstBandagePlaced) dragBandage(firstBandage, firstBandagePlaced);
    if (secondBandageDragging && !secondBandagePlaced) dragBandage(secondBandage, secondBandagePlaced);

    if (injectionDragging && !injectionBusy && injectionPhase == 1) {
        injectionBox->setVisible(false);
        injection->setVisible(true);
        filler->setVisible(true);
        injection->setPosition(p);
        if (injection->getBoundingBox().intersectsRect(filler->getBoundingBox()) && !injectionFilled) {
            showParitcles();
            injectionBox->setVisible(false);
            injectionFilled = true;
            injectionBusy = true;
            injection->runAction(sequence(delay(2), call(this, &VeternaityScene::injectionAnimation1), delay(2),
                                          call(this, &VeternaityScene::injectionAnimation2),
                                          call(this, &VeternaityScene::injectionCallBack)));
            fillerLiquid->runAction(scaleTo(5, 1, 1));
            injection->setPosition(209.57736f, 397.99994f);
        }
    }

    if (injectionDragging && !injectionBusy && injectionPhase == 10) {
        injection->setVisible(true);
        injectionBox->setVisible(false);
        injection->setPosition(p);
        if (injection->getBoundingBox().intersectsRect(injectionHand->getBoundingBox())) {
            showParitcles();
            injectionHand->setVisible(false);
            injectionBusy = true;
            injection->runAction(spawn(
                sequence(delay(2), call(this, &VeternaityScene::injectionAnimation2), delay(2),
                         call(this, &VeternaityScene::injectionAnimation1), delay(2),
                         call(this, &VeternaityScene::injectionAnimation3), delay(2),
                         call(this, &VeternaityScene::injectionFalse)),
                rotateTo(0.2, -120)));
            injection->setPosition(rests.of(injectionHand));
        }
    }

    finalBoxDrag.moved(p, p);
}

void VeternaityScene::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    if (tubeDragging) {
        tubeDragging = false;
        creamTube->setPosition(rests.of(creamTube));
        creamTube->setVisible(false);
        closedBox->setVisible(true);
        if (lowerCreamed && upperCreamed && !creamDone) {
            creamDone = true;
            closedBox->setVisible(true);
            lowerWoundHand->setVisible(true);
            upperWoundHand->setVisible(true);
        }
    }
    if (upperSpread && lowerSpread && !bandagesOut) {
        bandagesOut = true;
        bandageBox->setVisible(true);
        firstBandage->setVisible(true);
        secondBandage->setVisible(true);
        closedBox->setVisible(false);
    }
    if (firstBandageDragging && !firstBandagePlaced) {
        firstBandageDragging = false;
        firstBandage->setPosition(rests.of(firstBandage));
    }
    if (secondBandageDragging && !secondBandagePlaced) {
        secondBandageDragging = false;
        secondBandage->setPosition(rests.of(secondBandage));
    }
    if (firstBandagePlaced && secondBandagePlaced) {
        injectionBox->setVisible(true);
        bandageBox->setVisible(false);
    }
    if (injectionDragging && !injectionBusy && injectionPhase == 1) {
        injectionDragging = false;
        injectionBox->setVisible(false);
        // Let go away from the filler, it lies 50 points above where it started.
        injection->setPosition(rests.of(injection) + Vec2(0, 50));
        injection->setVisible(true);
    }
    if (injectionDragging && !injectionBusy && injectionPhase == 10) {
        injectionDragging = false;
        injectionBox->setVisible(false);
    }
    if (injectionBusy) injectionBox->setVisible(false);
    finalBoxDrag.ended();
}

// --- injection callbacks ------------------------------------------------------------------------

void VeternaityScene::injectionAnimation1() {
    changetexture(injection, "veternatiy scene/screen items/injection ani/2.png");
}

void VeternaityScene::injectionAnimation2() {
    changetexture(injection, "veternatiy scene/screen items/injection ani/3.png");
}

void VeternaityScene::injectionAnimation3() {
    changetexture(injection, "veternatiy scene/screen items/injection ani/1.png");
}

void VeternaityScene::injectionCallBack() {
    injectionBusy = false;
    injectionHand->setVisible(true);
    filler->setVisible(false);
    injectionPhase = 10;
}

void VeternaityScene::injectionFalse() {
    injection->setVisible(false);
    injectionGiven = true;
    finalBox->setVisible(true);
}

// --- leaving ------------------------------------------------------------------------------------

void VeternaityScene::menuNextBack(Ref* sender) {
    if (sender == nextButton)
        leaveTo(&GermMiniGameScene::scene);
    else if (sender == backButton)
        leaveTo(&WashScene::scene);
}

VELLOMAR_REGISTER_SCENE(VeternaityScene);
