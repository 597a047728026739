#include "VeternaityScene.h"

#include "GermMiniGameScene.h"
#include "SelectionScene.h"
#include "WashScene.h"

using namespace eng;

namespace {

using Field = Sprite* VeternaityScene::*;

enum : unsigned { kShown = 0, kHidden = 1, kFadedOut = 2 };

// One node of the room. A null parent means the layer.
struct Row {
    const char* name;  // the field's name, shown in tree dumps
    Field field;
    const char* picture;
    Field parent;
    Vec2 pos;
    int z;
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    unsigned look;
    float pulseTo, pulseBack;  // pointing hands pulse to these scales and back, 1 s each; 0: no pulse
};

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopRight{1, 1};

// Touches take any one point of the set.
Vec2 pointOf(const std::vector<Touch*>& touches) { return touches[0]->getLocation(); }

void click() { AudioEngine::get().playEffect("CowSoundParticels/click.mp3"); }

}  // namespace

bool VeternaityScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    tubeDragging = creamDone = lowerCreamed = upperCreamed = bandagesOut = upperSpread = lowerSpread = false;
    firstBandageDragging = firstBandagePlaced = secondBandageDragging = secondBandagePlaced = false;
    injectionDragging = injectionBusy = injectionFilled = injectionGiven = false;
    finalBoxDragging = finalBoxPlaced = lowerBandaged = upperBandaged = false;
    injectionPhase = 1;

    buildLayout();

    doctorClosedEyes->runAction(repeatForever(sequence(fadeOut(0), delay(2), fadeIn(0), delay(0.2))));
    doctorMouth->runAction(repeatForever(sequence(rotateTo(0.5, 12), rotateTo(0.5, -12), delay(0.2))));
    doctorArm->runAction(repeatForever(sequence(rotateTo(1, 3), rotateTo(1, -3))));

    // The cow stands still here: no walk cycle, only the rig's idling.
    cow = cowrig::makeCow(SelectionScene::cowSelected, false, cowParts);
    cow->setPosition(456.47897f, 262.5f);
    cow->setName("cow");
    cow->setScale(1);
    addChild(cow, 8);

    addNextBack(20, [this](Ref* sender) { menuNextBack(sender); });
    nextButton->setName("nextButton");
    backButton->setName("backButton");

    setTouchEnabled(true);
    return true;
}

void VeternaityScene::buildLayout() {
    using V = VeternaityScene;
    // The field's name (shown in tree dumps) and the field.
#define FIELD(f) #f, &V::f
    // clang-format off
    static constexpr Row kLayout[] = {
        // field                  picture                                                  parent      position                    z    anchor     scale x, y  rot  look                 pulse
        {FIELD(background),       "veternatiy scene/bg.png",                               nullptr,    {480, 320},                 0,   kCentre,   1, 1,       0,   kShown,              0, 0},  // canvas centre
        {FIELD(doctor),           "veternatiy scene/doctor/1.png",                         nullptr,    {823.09845f, 290},          3,   kCentre,   1, 1,       0,   kShown,              0, 0},
        {FIELD(doctorClosedEyes), "veternatiy scene/doctor/closed-eyes.png",               &V::doctor, {74.36627f, 536},           4,   kCentre,   1, 1,       0,   kShown,              0, 0},
        {FIELD(doctorMouth),      "veternatiy scene/doctor/mouth-ani.png",                 &V::doctor, {69.29584f, 504},           4,   kCentre,   1, 1,       0,   kShown,              0, 0},
        {FIELD(doctorArm),        "veternatiy scene/doctor/arm.png",                       &V::doctor, {38.87317f, 466},           -3,  kTopRight, 1, 1,       0,   kShown,              0, 0},
        {FIELD(lowerWound),       "veternatiy scene/wound.png",                            nullptr,    {466.47882f, 152},          10,  kCentre,   1, 1,       0,   kShown,              0, 0},
        {FIELD(upperWound),       "veternatiy scene/wound.png",                            nullptr,    {562.81683f, 288},          10,  kCentre,   1, 1,       0,   kShown,              0, 0},
        {FIELD(boxBase),          "veternatiy scene/doctor box/5.png",                     nullptr,    {126.76053f, 179.99995f},   10,  kCentre,   1, 1,       0,   kShown,              0, 0},
        {FIELD(closedBox),        "veternatiy scene/doctor box/1.png",                     nullptr,    {125.07037f, 223.99995f},   11,  kCentre,   1, 1,       0,   kShown,              0, 0},
        {FIELD(creamTube),        "veternatiy scene/screen items/cream-tube.png",          nullptr,    {157.1831f, 247.99994f},    15,  kCentre,   1, 1,       0,   kHidden,             0, 0},
        // The blobs start without height and grow downward from their top-right corner.
        {FIELD(upperCreamBlob),   "veternatiy scene/screen items/extracting-cream.png",    nullptr,    {576.338f, 317.99994f},     11,  kTopRight, 1, 0,       0,   kShown,              0, 0},
        {FIELD(lowerCreamBlob),   "veternatiy scene/screen items/extracting-cream.png",    nullptr,    {479.99994f, 183.99994f},   11,  kTopRight, 1, 0,       0,   kShown,              0, 0},
        {FIELD(upperCreamSpread), "veternatiy scene/screen items/cream-on-skin.png",       nullptr,    {561.1267f, 299.99994f},    11,  kCentre,   1, 1,       0,   kHidden | kFadedOut, 0, 0},
        {FIELD(lowerCreamSpread), "veternatiy scene/screen items/cream-on-skin.png",       nullptr,    {464.78864f, 163.99994f},   11,  kCentre,   1, 1,       0,   kHidden | kFadedOut, 0, 0},
        {FIELD(bandageBox),       "veternatiy scene/doctor box/2.png",                     nullptr,    {125.07037f, 215.99995f},   11,  kCentre,   1, 1,       0,   kHidden,             0, 0},
        {FIELD(firstBandage),     "veternatiy scene/bandage.png",                          nullptr,    {125.07037f, 223.99995f},   12,  kCentre,   1, 1.7f,    0,   kHidden,             0, 0},
        {FIELD(secondBandage),    "veternatiy scene/bandage.png",                          nullptr,    {125.07037f, 223.99995f},   12,  kCentre,   1, 1.7f,    0,   kHidden,             0, 0},
        {FIELD(injectionBox),     "veternatiy scene/doctor box/3.png",                     nullptr,    {119.99991f, 213.99994f},   11,  kCentre,   1, 1,       0,   kHidden,             0, 0},
        {FIELD(injection),        "veternatiy scene/screen items/injection ani/1.png",     nullptr,    {148.73233f, 231.99997f},   12,  kCentre,   1, 1,       0,   kHidden,             0, 0},
        {FIELD(filler),           "veternatiy scene/screen items/injection filler/3.png",  nullptr,    {206.19699f, 491.99988f},   12,  kCentre,   0.8f, 0.8f, 0,   kHidden,             0, 0},
        {FIELD(fillerLiquid),     "inj/filler-liquid.png",                                 &V::filler, {60.844788f, 111.99988f},   11,  kTopRight, 1, 0,       0,   kShown,              0, 0},
        {FIELD(injectionHand),    "indication-hand.png",                                   nullptr,    {621.97156f, 385.99988f},   11,  kCentre,   1, 1,       0,   kHidden,             0.9f, 1.0f},
        {FIELD(finalBox),         "veternatiy scene/doctor box/4.png",                     nullptr,    {121.689865f, 233.9999f},   11,  kCentre,   1, 1,       0,   kHidden,             0, 0},
        {FIELD(boxHand),          "indication-hand.png",                                   nullptr,    {344.78857f, 213.99985f},   11,  kCentre,   0.6f, 0.6f, 90,  kHidden,             0.6f, 0.5f},
        {FIELD(lowerWoundHand),   "indication-hand.png",                                   nullptr,    {464.78848f, 130.99988f},   11,  kCentre,   0.5f, 0.5f, 90,  kHidden,             0.5f, 0.6f},
        {FIELD(upperWoundHand),   "indication-hand.png",                                   nullptr,    {562.8167f, 257.99982f},    11,  kCentre,   0.5f, 0.5f, 90,  kHidden,             0.5f, 0.6f},
    };
    // clang-format on
#undef FIELD
    for (const Row& r : kLayout) {
        Sprite* s = Sprite::create(r.picture);
        s->setName(r.name);
        s->setAnchorPoint(r.anchor);
        s->setPosition(r.pos);
        s->setScale(r.scaleX, r.scaleY);
        s->setRotation(r.rotation);
        if (r.look & kFadedOut) s->runAction(fadeOut(0));
        if (r.look & kHidden) s->setVisible(false);
        if (r.pulseTo > 0) s->runAction(repeatForever(sequence(scaleTo(1, r.pulseTo), scaleTo(1, r.pulseBack))));
        (r.parent ? this->*r.parent : static_cast<Node*>(this))->addChild(s, r.z);
        this->*r.field = s;
    }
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
    if (finalBox->getBoundingBox().containsPoint(p) && injectionBusy && injectionGiven && !finalBoxPlaced) {
        click();
        finalBoxDragging = true;
        boxHand->setVisible(true);
    }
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
            bandage->setPosition(466.47882f, 152);
            placed = true;
        }
        if (bandage->getBoundingBox().intersectsRect(upperWound->getBoundingBox()) && !placed && !upperBandaged) {
            upperBandaged = true;
            showParitcles();
            bandage->setPosition(562.81683f, 288);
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
            injection->setPosition(621.97156f, 385.99988f);
        }
    }

    if (finalBoxDragging && !finalBoxPlaced) {
        finalBox->setPosition(p);
        if (finalBox->getBoundingBox().intersectsRect(boxHand->getBoundingBox())) {
            showParitcles();
            boxHand->setVisible(false);
            finalBoxPlaced = true;
            finalBox->setPosition(310.98566f, 251.99988f);
            // The only way forward: no tap sound, no sounds stopped.
            Director::getInstance()->replaceScene(transitionFade(0.5, GermMiniGameScene::scene()));
        }
    }
}

void VeternaityScene::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    if (tubeDragging) {
        tubeDragging = false;
        creamTube->setPosition(157.1831f, 247.99994f);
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
        firstBandage->setPosition(125.07037f, 223.99995f);
    }
    if (secondBandageDragging && !secondBandagePlaced) {
        secondBandageDragging = false;
        secondBandage->setPosition(125.07037f, 223.99995f);
    }
    if (firstBandagePlaced && secondBandagePlaced) {
        injectionBox->setVisible(true);
        bandageBox->setVisible(false);
    }
    if (injectionDragging && !injectionBusy && injectionPhase == 1) {
        injectionDragging = false;
        injectionBox->setVisible(false);
        // Let go away from the filler, it lies 50 points above where it started.
        injection->setPosition(148.73233f, 281.99997f);
        injection->setVisible(true);
    }
    if (injectionDragging && !injectionBusy && injectionPhase == 10) {
        injectionDragging = false;
        injectionBox->setVisible(false);
    }
    if (injectionBusy) injectionBox->setVisible(false);
    if (finalBoxDragging && !finalBoxPlaced) {
        finalBoxDragging = false;
        finalBox->setPosition(121.689865f, 233.9999f);
    }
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
