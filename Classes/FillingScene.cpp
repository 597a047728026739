/*
 * Runs a chain of three filling stations in which each step starts the next through an action
 * callback. init sends the first tub in; its arrival callback sets that station's placed flag, and
 * from then on a tap on the lever counts. The tap starts a 5 s fill whose end calls the station's
 * stop method, which sends the full tub off and the next one in, until the yogurt tub closes the
 * chain. The placed and started flags carry the progress between callbacks and touches, while the
 * belt, the pointing hand and the particles are shared by the stations.
 */
#include "FillingScene.h"

#include "BoilingScene.h"
#include "Layout.h"
#include "PackingScene.h"

using namespace eng;

// The z values make the picture work: a stream (4) falls behind its tub (5) and in front of the
// belt (3), and the fill (6) lies over the tub. The fills start at scale 0, so they stay unseen
// until a lever makes them grow. All three tubs wait at the same spot left of the canvas, x =
// -60.42.
bool FillingScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    constexpr Vec2 leverPivot{0.5f, 0.2f};
    // clang-format off
    build(this, canvasSize, {
        // field           name              picture                                                          parent   place                          z  look    scale x, y
        {&background,    "background",    "factory scene/butter packing scene/bg.png",                     nullptr, kCentre,                       0},
        {&conveyor.mechanism, "beltMechanism", conveyor::kMechanism,                                            nullptr, {478.30988f, 20},              1},
        {&conveyor.gear1, "gear1",         conveyor::kGear,                                                 nullptr, {248.45071f, 20},              2},
        {&conveyor.gear2, "gear2",         conveyor::kGear,                                                 nullptr, {579.71826f, 20},              2},
        {&conveyor.gear3, "gear3",         conveyor::kGear,                                                 nullptr, {904.22534f, 20},              2},
        {&conveyor.belt, "belt",          conveyor::kBelt,                                                 nullptr, {479.99997f, 80},              3},
        {&creamPackage,  "creamPackage",  "factory scene/butter packing scene/packages/1.png",             nullptr, {-60.422638f, 120.00009f},     5},
        {&butterPackage, "butterPackage", "factory scene/butter packing scene/packages/2.png",             nullptr, {-60.422638f, 120.00009f},     5},
        {&yogurtPackage, "yogurtPackage", "factory scene/butter packing scene/packages/3.png",             nullptr, {-60.422638f, 120.00009f},     5},
    });
    // clang-format on
    addNextBack(20, [this](Ref* sender) { menuNextBack(sender); }, {890.63995f, 580.3299f},
                       {70.19997f, 580.3299f});
    // clang-format off
    build(this, canvasSize, {
        {&indicationHand, "indicationHand", "indication-hand.png",                                         nullptr, {196.05637f, 256.00003f},      21, Hidden, 0.5f, 0.5f, 90},
        {&creamHandle,    "creamHandle",    "factory scene/butter packing scene/handle.png",               nullptr, {196.05637f, 276.00003f},      10, Shown,  1, 1,       0,  leverPivot},
        {&butterHandle,   "butterHandle",   "factory scene/butter packing scene/handle.png",               nullptr, {461.40848f, 276.00003f},      10, Shown,  1, 1,       0,  leverPivot},
        {&yogurtHandle,   "yogurtHandle",   "factory scene/butter packing scene/handle.png",               nullptr, {726.76056f, 276.00003f},      10, Shown,  1, 1,       0,  leverPivot},
        {&butterStream,   "butterStream",   "factory scene/butter packing scene/filling ani/butter/1.png", nullptr, {463.09866f, 168.00005f},      4,  Hidden},
        {&yogurtStream,   "yogurtStream",   "factory scene/butter packing scene/filling ani/yogurt/1.png", nullptr, {723.38043f, 164.00006f},      4,  Hidden},
        {&creamStream,    "creamStream",    "factory scene/butter packing scene/filling ani/cream/1.png",  nullptr, {196.05637f, 164.00003f},      4,  Hidden},
        {&creamFill,      "creamFill",      "factory scene/butter packing scene/filling layers/cream.png", nullptr, {190.98593f, 176.00006f},      6,  Shown,  0, 0},
        {&butterFill,     "butterFill",     "factory scene/butter packing scene/filling layers/butter.png",nullptr, {460.09857f, 173.00005f},      6,  Shown,  0, 0},
        {&yogurtFill,     "yogurtFill",     "factory scene/butter packing scene/filling layers/yogurt.png",nullptr, {724.4506f, 173.00005f},       6,  Shown,  0, 0},
    });
    // clang-format on

    creamPackage->runAction(
        sequence(moveTo(5, {194.36618f, 122.000015f}), call(this, &FillingScene::creamPlaced)));
    // The hand's row already puts it at scale 0.5, the low end of this pulse, so the first swing
    // to 0.6 starts without a jump.
    indicationHand->runAction(hint::pulse(0.6f, 0.5f));
    // Each picture stands for 0.2 s, so a full cycle takes 0.4 s. The flipping is never stopped;
    // pulling a lever and ending a fill only switch the stream's visibility.
    butterStream->runAction(repeatForever(sequence(call(this, &FillingScene::butterAnimation1), delay(0.2),
                                                   call(this, &FillingScene::butterAnimation2), delay(0.2))));
    yogurtStream->runAction(repeatForever(sequence(call(this, &FillingScene::yogurtAnimation1), delay(0.2),
                                                   call(this, &FillingScene::yogurtAnimation2), delay(0.2))));
    creamStream->runAction(repeatForever(sequence(call(this, &FillingScene::creamAnimation1), delay(0.2),
                                                  call(this, &FillingScene::creamAnimation2), delay(0.2))));
    // The belt runs until the cream tub arrives.
    conveyor.run(0.4f);

    // Touches arrive while the first tub is still riding in; the placed flags are what keep the
    // levers dead until then.
    setTouchEnabled(true);
    return true;
}

// --- touches ------------------------------------------------------------------------------------

// A lever works only once its tub has arrived and only once; each station is tested on its own.
void FillingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    const Vec2 p = pointOf(touches);
    // Started comes in by reference because the pull must lock the member itself, while placed is
    // only read. The result tells the caller whether this tap really set the lever off.
    auto pull = [&](Sprite* lever, bool placed, bool& started, Sprite* stream, Sprite* fill,
                    void (FillingScene::*stop)()) {
        // A tap that comes before the tub does is dropped, not remembered: the player has to tap
        // again after the arrival.
        if (!hits(lever, p) || !placed || started) return false;
        AudioEngine::get().playEffect("CowSoundParticels/color_category_chancge-01.mp3");
        // Without this lock a second tap during the 5 s fill would start a second fill, and the
        // stop method would run twice, starting the departing and arriving tubs' moves again.
        started = true;
        stream->setVisible(true);
        indicationHand->setVisible(false);
        lever->runAction(rotateTo(1, 90));
        // The end of the growth, not a separate timer, calls the stop method, so changing the 5 s
        // here moves the whole rest of the chain with it.
        fill->runAction(sequence(scaleTo(5, 1), call(this, stop), delay(0.2)));
        return true;
    };
    pull(creamHandle, creamPackagePlaced, creamFillStarted, creamStream, creamFill, &FillingScene::stopCream);
    pull(butterHandle, butterPackagePlaced, butterFillStarted, butterStream, butterFill, &FillingScene::stopButter);
    // Next appears as soon as the yogurt lever is pulled, not when the tub is full. This lever
    // alone is enough as a test, since the yogurt tub is sent by stopButter and the butter tub by
    // stopCream, so both earlier fills have ended by then.
    if (pull(yogurtHandle, yogurtPackagePlaced, yogurtFillStarted, yogurtStream, yogurtFill,
             &FillingScene::stopYogurt))
        nextButton->setVisible(true);
}

// --- the streams --------------------------------------------------------------------------------

void FillingScene::creamAnimation1() {
    changetexture(creamStream, "factory scene/butter packing scene/filling ani/cream/1.png");
}
void FillingScene::creamAnimation2() {
    changetexture(creamStream, "factory scene/butter packing scene/filling ani/cream/2.png");
}
void FillingScene::butterAnimation1() {
    changetexture(butterStream, "factory scene/butter packing scene/filling ani/butter/1.png");
}
void FillingScene::butterAnimation2() {
    changetexture(butterStream, "factory scene/butter packing scene/filling ani/butter/2.png");
}
void FillingScene::yogurtAnimation1() {
    changetexture(yogurtStream, "factory scene/butter packing scene/filling ani/yogurt/1.png");
}
void FillingScene::yogurtAnimation2() {
    changetexture(yogurtStream, "factory scene/butter packing scene/filling ani/yogurt/2.png");
}

// --- the tubs -----------------------------------------------------------------------------------

void FillingScene::creamPlaced() {
    creamPackagePlaced = true;
    indicationHand->setVisible(true);  // where it was made: the cream station's
    conveyor.stop();
}

void FillingScene::butterPlaced() {
    butterPackagePlaced = true;
    // One hand serves all stations, so it is moved to the butter lever's x before it is shown
    // again; the pull of the cream lever had hidden it.
    indicationHand->setPosition(461.40848f, 268.00003f);
    indicationHand->setVisible(true);
    conveyor.stop();
}

void FillingScene::yogurtPlaced() {
    yogurtPackagePlaced = true;
    indicationHand->setPosition(726.76056f, 268.00003f);
    indicationHand->setVisible(true);
    conveyor.stop();
}

// The fill and its tub leave together, 1000 points to the right.
void FillingScene::stopCream() {
    creamStream->setVisible(false);
    creamHandle->runAction(rotateTo(1, 0));
    // Fill and tub are separate nodes, so they need the same 1 s wait and 4 s ride to stay
    // together: 190.99 to 1190.99 here and 194.37 to 1194.37 for the tub keep the gap of 3.38
    // points.
    creamFill->runAction(sequence(delay(1), moveTo(4, {1190.986f, 176.00006f})));
    creamPackage->runAction(sequence(delay(1), moveTo(4, {1194.3662f, 122.000015f})));
    // The butter tub sets off while the cream tub is still leaving (from 1 s to 5 s) and arrives
    // after 3 + 5 = 8 s. Only then does butterPlaced stop the belt started below.
    butterPackage->runAction(
        sequence(delay(3), moveTo(5, {463.09857f, 120.000046f}), call(this, &FillingScene::butterPlaced)));
    conveyor.run(0.4f);
    showParitcles();
}

void FillingScene::stopButter() {
    butterStream->setVisible(false);
    butterHandle->runAction(rotateTo(1, 0));
    butterFill->runAction(sequence(delay(1), moveTo(4, {1460.0986f, 173.00005f})));
    butterPackage->runAction(sequence(delay(1), moveTo(4, {1463.0986f, 120.000046f})));
    // The ride takes 5 s as for the other tubs although the way is longer, about 789 points
    // against 524 for butter, so this tub moves faster.
    yogurtPackage->runAction(
        sequence(delay(3), moveTo(5, {728.4506f, 120.000046f}), call(this, &FillingScene::yogurtPlaced)));
    conveyor.run(0.4f);
    showParitcles();
}

// The last tub brings no other; the belt runs on until the scene is left.
void FillingScene::stopYogurt() {
    yogurtStream->setVisible(false);
    yogurtHandle->runAction(rotateTo(1, 0));
    yogurtFill->runAction(sequence(delay(1), moveTo(4, {1724.4507f, 173.00005f})));
    yogurtPackage->runAction(sequence(delay(1), moveTo(4, {1728.4507f, 120.000046f})));
    conveyor.run(0.4f);
    showParitcles();
}

// --- leaving ------------------------------------------------------------------------------------

// Neither button stops the sounds that are playing.
void FillingScene::menuNextBack(Ref* sender) {
    // A sender that is neither button is ignored.
    if (sender == nextButton) leaveTo(&PackingScene::scene);
    else if (sender == backButton) leaveTo(&BoilingScene::scene);
}

VELLOMAR_REGISTER_SCENE(FillingScene);
