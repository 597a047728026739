/*
 * Walks the player through the boiler's steps as a state machine: a touch counts only when it hits
 * the control that the current `stage` waits for. init places the sprites, starts the hint hands
 * pulsing and prepares the can's drag, and onTouchesBegan then advances the stage for buttons and
 * valves. Dropping the can on the lid starts a timed pour, run by the can's own action sequence
 * through milkAnimation and milkAnimation1, and the latter hands control back to touches. The hint
 * hands are switched along with the stage, and waitingFor reads both.
 */
#include "BoilingScene.h"

#include "Layout.h"
#include "LoadScene.h"
#include "LoadingScene.h"
#include "SeprationScene.h"

using namespace eng;

bool BoilingScene::init() {
    if (!initFrame()) return false;
    setKeypadEnabled(true);
    hideAddBanner();

    using namespace layout;
    constexpr const char* hand = "indication-hand.png";
    // The anchor is the point a picture is placed by and turns about. At 0.5, 0.3 a needle pivots
    // on its middle line, three tenths of its height above the lower edge, instead of about its
    // centre.
    constexpr Vec2 needlePivot{0.5f, 0.3f};
    // clang-format off
    build(this, canvasSize, {
        // field                name                   picture                                                    parent  place                      z   look    scale x, y   rot  anchor
        {&background,         "background",         "factory scene/boiling scene/bg.png",                       nullptr, kCentre,                   0},
        {&lidButton1,         "lidButton1",         "factory scene/boiling scene/boilor lid btn/1.png",         nullptr, {412.39438f, 402},          1},
        {&lidButton2,         "lidButton2",         "factory scene/boiling scene/boilor lid btn/2.png",         nullptr, {412.39438f, 402},          2,  Hidden},
        {&lidButton3,         "lidButton3",         "factory scene/boiling scene/boilor lid btn/3.png",         nullptr, {412.39438f, 402},          2},
        {&boilerButton1,      "boilerButton1",      "factory scene/boiling scene/boilor btn/1.png",             nullptr, {912.676f, 402},            1},
        {&boilerButton2,      "boilerButton2",      "factory scene/boiling scene/boilor btn/2.png",             nullptr, {912.676f, 402},            2,  Hidden},
        {&boilerButton3,      "boilerButton3",      "factory scene/boiling scene/boilor btn/3.png",             nullptr, {912.676f, 402},            2},
        {&boilerLid,          "boilerLid",          "factory scene/boiling scene/boilor-lid.png",               nullptr, {223.09845f, 450},          2,  Shown,  1, 1,        0,   {1, 0}},
        // The stream hangs from its top-right corner and has no height until the pour.
        {&milkStream,         "milkStream",         "factory scene/boiling scene/milk.png",                     nullptr, {177.46466f, 576},          4,  Shown,  1, 0,        0,   {1, 1}},
        {&milkCan,            "milkCan",            "factory scene/boiling scene/can.png",                      nullptr, {-100.32396f, 300},         3},
        {&indicationHand,     "indicationHand",     hand,                                                       nullptr, {412.39438f, 350},          10, Shown,  0.5f, 0.5f,  90},
        {&canHand,            "canHand",            hand,                                                       nullptr, {412.39438f, 395},          10, Hidden, 0.5f, 0.5f,  90},
        {&pressureNeedle1,    "pressureNeedle1",    "factory scene/boiling scene/pressure-guage-needle.png",    nullptr, {335.6478f, 434},           4,  Shown,  0.8f, 0.8f,  0,   needlePivot},
        {&pressureNeedle2,    "pressureNeedle2",    "factory scene/boiling scene/pressure-guage-needle.png",    nullptr, {836.61975f, 442},          4,  Shown,  0.8f, 0.8f,  0,   needlePivot},
        {&temperatureNeedle1, "temperatureNeedle1", "factory scene/boiling scene/temp-needle.png",              nullptr, {410.70404f, 226},          4,  Shown,  1, 1,        0,   needlePivot},
        {&temperatureNeedle2, "temperatureNeedle2", "factory scene/boiling scene/temp-needle.png",              nullptr, {912.6763f, 224},           4,  Shown,  1, 1,        0,   needlePivot},
        {&valve1,             "valve1",             "factory scene/boiling scene/handle-valve.png",             nullptr, {412.39456f, 154},          4,  Shown,  1, 1,        0,   {0.5f, 1}},
        {&valve2,             "valve2",             "factory scene/boiling scene/handle-valve.png",             nullptr, {912.958f, 154.99998f},     4,  Shown,  1, 1,        0,   {0.5f, 1}},
        {&valveHand1,         "valveHand1",         hand,                                                       nullptr, {410.70422f, 34},           10, Hidden, 0.5f, 0.5f,  90},
        {&valveHand2,         "valveHand2",         hand,                                                       nullptr, {910.98584f, 34},           10, Hidden, 0.5f, 0.5f,  90},
        {&boilerHand,         "boilerHand",         hand,                                                       nullptr, {914.3662f, 350},           10, Hidden, 0.5f, 0.5f,  90},
        // The boiler's own fire, bubbles and steam: lit by the boiler button.
        {&fire,               "fire",               "factory scene/boiling scene/fire.png",                     nullptr, {665, 204},                 1,  Hidden, 1, 1,        0,   {0.5f, 0}},
        {&bubbles,            "bubbles",            "factory scene/boiling scene/boil-bubbles.png",             nullptr, {665, 294},                 1,  Hidden},
        {&steam[0],           "steam1",             "factory scene/boiling scene/steam.png",                    nullptr, {742, 548},                 1,  Hidden, 0.4f, 0.4f},
        {&steam[1],           "steam2",             "factory scene/boiling scene/steam.png",                    nullptr, {742, 548},                 1,  Hidden, 0.4f, 0.4f},
        {&steam[2],           "steam3",             "factory scene/boiling scene/steam.png",                    nullptr, {742, 548},                 1,  Hidden, 0.4f, 0.4f},
    });
    // clang-format on

    milkCan->runAction(moveTo(2, {200.32396f, 300}));
    // The hands pulse from the start, seen or not.
    for (Sprite* h : {indicationHand, valveHand1, valveHand2, boilerHand}) h->runAction(hint::pulse(0.6f, 0.5f));
    // From the can's resting spot towards the open lid.
    canHand->runAction(repeatForever(sequence(moveTo(0, {200.32396f, 300}), moveTo(2, {140.09845f, 450}))));

    Drag::Def can;
    can.node = milkCan;
    can.target = boilerLid;  // its box where it stands now, swung open or still swinging
    can.open = [this] { return stage == Stage::LidOpen; };
    can.release = Drag::Stay;
    can.onPlaced = [this] {
        // The drag has already marked the can as placed, so later touches no longer move it and
        // the sequence below has its position to itself. Changing the stage first also makes every
        // button and valve test fail until milkAnimation1 sets Poured.
        stage = Stage::Pouring;
        canHand->setVisible(false);
        // From the drop: 2 s to the pouring spot, 1 s to tilt and 10 s of milk, so the stage
        // reaches Poured after 13 s. The can then takes another 3 s to straighten and leave,
        // during which the lid button already answers.
        milkCan->runAction(sequence(moveTo(2, {47.32396f, 558}), rotateTo(1, 80),
                                    call(this, &BoilingScene::milkAnimation), delay(10),
                                    call(this, &BoilingScene::milkAnimation1), rotateTo(1, 0),
                                    moveTo(2, {-100.32396f, 558})));
    };
    canDrag = Drag(std::move(can));

    addNextBack(2, [this](Ref* sender) { menuNextBack(sender); });

    setTouchEnabled(true);
    return true;
}

// --- touches ------------------------------------------------------------------------------------

void BoilingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    const Vec2 p = pointOf(touches);
    // A burst marks every step taken; each test sees the stage the tests before it reached.
    auto burst = [this] {
        showParitcles();
        click();
    };
    // Lid buttons 2 and 3 share one spot, so a single touch can hit both. It still cannot open and
    // close the lid at once: this block leaves the stage at LidOpen, and the next one asks for
    // Poured.
    if (hits(lidButton3, p) && stage == Stage::LidShut) {
        burst();
        stage = Stage::LidOpen;
        indicationHand->setVisible(false);
        lidButton2->setVisible(true);
        lidButton3->setVisible(false);
        // The lid's anchor is its lower right corner, so it swings there as on a hinge. The stage
        // is already LidOpen, so the can may be picked up during the 2 s swing.
        boilerLid->runAction(rotateTo(2, 90));
        canHand->setVisible(true);
    }
    if (hits(lidButton2, p) && stage == Stage::Poured) {
        burst();
        stage = Stage::LidClosed;
        indicationHand->setVisible(false);
        lidButton3->setVisible(true);
        lidButton2->setVisible(false);
        boilerLid->runAction(rotateTo(2, 0));
        valveHand1->setVisible(true);
    }
    if (hits(valve1, p) && stage == Stage::LidClosed) {
        burst();
        valveHand1->setVisible(false);
        stage = Stage::ValveOpen;
        // Two actions run side by side on the valve. The turn goes about the anchor at the
        // handle's top middle, while the move carries that point about 11.8 to the right and 18
        // down, from 412.39, 154 to 424.23, 136.
        valve1->runAction(rotateTo(2, 90));
        valve1->runAction(moveTo(2, {424.22556f, 136}));
        boilerHand->setVisible(true);
    }
    if (hits(boilerButton3, p) && stage == Stage::ValveOpen) {
        burst();
        stage = Stage::Boiling;
        boilerHand->setVisible(false);
        boilerButton3->setVisible(false);
        boilerButton2->setVisible(true);
        // The needles are for show: pressure settles after 2 s and temperature after 3 s, but the
        // stage is already Boiling, so the right valve answers at once.
        pressureNeedle1->runAction(rotateTo(2, 90));
        pressureNeedle2->runAction(rotateTo(2, 90));
        temperatureNeedle1->runAction(rotateTo(3, 70));
        temperatureNeedle2->runAction(rotateTo(3, 70));
        valveHand2->setVisible(true);
        light();
    }
    if (hits(valve2, p) && stage == Stage::Boiling) {
        stage = Stage::Done;
        burst();
        valve2->runAction(rotateTo(2, 90));
        valve2->runAction(moveTo(2, {926.0989f, 130.99998f}));
        nextButton->setVisible(true);
        valveHand2->setVisible(false);
    }
    canDrag.began(p);  // the click, without a burst
}

// The can has no rest to return to: once picked up it follows every later movement, wherever the
// touch began, until it reaches the lid.
void BoilingScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    // The can uses the default Centre following, so it sits right under the finger and the
    // previous location has no effect; only Movement would use it.
    canDrag.moved(pointOf(touches), touches[0]->getPreviousLocation());
}

// --- the boiler ---------------------------------------------------------------------------------

// The fire flickers, bubbles rise in the sight glass and puffs of steam leave the vent, one after
// another, for as long as the scene lasts.
void BoilingScene::light() {
    fire->setVisible(true);
    fire->runAction(repeatForever(sequence(scaleTo(0.2f, 1.05f, 1.15f), scaleTo(0.2f, 0.95f, 0.9f))));
    bubbles->setVisible(true);
    // The two zero-length steps put the bubbles back at y 292 and make them opaque again. Without
    // them every round after the first would start at 306, already faded out.
    bubbles->runAction(repeatForever(sequence(moveTo(0, {665, 292}), fadeIn(0), spawn(moveTo(0.9, {665, 306}), fadeOut(0.9)))));
    for (int i = 0; i < 3; ++i) {
        Sprite* puff = steam[i];
        puff->setVisible(true);
        puff->setOpacity(0);
        // A puff's round lasts 1.8 s and the starts are 0, 0.6 and 1.2 s, a third of a round
        // apart, so a new puff leaves every 0.6 s. The delay stands outside the repeat and so
        // applies only once.
        puff->runAction(sequence(delay(0.6 * i), repeatForever(sequence(
            moveTo(0, {742, 548}), scaleTo(0, 0.4f), fadeIn(0),
            spawn(moveTo(1.8, {756, 630}), spawn(scaleTo(1.8, 1.3f), fadeOut(1.8)))))));
    }
}

// --- the pour -----------------------------------------------------------------------------------

void BoilingScene::milkAnimation() {
    milkStream->runAction(scaleTo(1, 1, 1));
    AudioEngine::get().playEffect("water.mp3", true);
}

void BoilingScene::milkAnimation1() {
    // The water sound loops until told otherwise and no handle to it is kept, so it is ended by
    // stopping effects as a whole.
    AudioEngine::get().stopAllEffects();
    milkStream->setVisible(false);
    indicationHand->setVisible(true);
    // This is the only way out of Pouring: if the can's action sequence were stopped early, no
    // touch could move the scene on.
    stage = Stage::Poured;
    showParitcles();
}

std::vector<Node*> BoilingScene::waitingFor() {
    auto unless = [](Sprite* hand, Node* what) {
        return hand->isVisible() ? std::vector<Node*>{} : std::vector<Node*>{what};
    };
    // With no default, a compiler that checks enum switches can point out a stage added without a
    // case. Done breaks out of the switch and leaves the answer to the frame class.
    switch (stage) {
        case Stage::LidShut: return unless(indicationHand, lidButton3);
        case Stage::LidOpen: return unless(canHand, milkCan);
        case Stage::Pouring: return {};
        case Stage::Poured: return unless(indicationHand, lidButton2);
        case Stage::LidClosed: return unless(valveHand1, valve1);
        case Stage::ValveOpen: return unless(boilerHand, boilerButton3);
        case Stage::Boiling: return unless(valveHand2, valve2);
        case Stage::Done: break;
    }
    return SceneFrameBase::waitingFor();
}

// --- leaving ------------------------------------------------------------------------------------

void BoilingScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) {
        // Set before leaving, so the number is in place whenever LoadScene::scene runs. It is
        // looked up by the next scene's name, so it follows the story's own numbering rather than
        // a number fixed here.
        LoadScene::sceneNum = story::chapterOf(SeprationScene::kName);
        leaveTo(&LoadScene::scene, true);
    } else if (sender == backButton) {
        leaveTo(&LoadingScene::scene, true);
    }
}

VELLOMAR_REGISTER_SCENE(BoilingScene);
