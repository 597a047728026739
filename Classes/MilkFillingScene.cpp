/*
 * Runs three filling stations as a chain in which each step starts the next. A pack's arrival
 * stops the belt and frees its lever, the lever starts a 3 s pour, and the end of the pour
 * restarts the belt, sends the full pack off and brings the next one in. The packs ride on their
 * own move actions, not on the belt, so belt and packs agree only because both are started and
 * stopped at the same steps. The station table lets one lever routine serve all three, while the
 * arrival and stop handlers are written out per pack.
 */
#include "MilkFillingScene.h"

#include "FillingScene.h"
#include "Conveyor.h"
#include "Layout.h"
#include "LoadScene.h"
#include "MilkPackingScene.h"

using namespace eng;

using M = MilkFillingScene;

// Holds pointers to members, so one static table serves any instance of the scene; they are
// resolved with this->* when used.
struct MilkFillingScene::Station {
    Sprite* M::*lever;
    Sprite* M::*stream;
    Sprite* M::*pack;
    bool M::*placed;
    // Set when the lever is pulled and not cleared again, which is what limits a lever to one use.
    bool M::*filling;
    void (M::*stop)();
    // init() writes the first pack's stop out as numbers equal to the first station's, so the two
    // must be changed together.
    Vec2 arrival;  // where its pack stops under the nozzle
    // The first station's point is likewise repeated in init(), where the hand is created.
    Vec2 hand;     // where the hand points at its lever
    Vec2 leave;    // where its full pack rides to, out of sight
};

// clang-format off
const MilkFillingScene::Station MilkFillingScene::kStations[3] = {
    {&M::handle1, &M::milkStream1, &M::milkPack1, &M::pack1Placed, &M::pack1Filling, &M::stopPack1,
     {194.36618f, 140.00002f}, {196.05637f, 256.00003f}, {1163.0986f, 140.00005f}},
    {&M::handle2, &M::milkStream2, &M::milkPack2, &M::pack2Placed, &M::pack2Filling, &M::stopPack2,
     {463.45062f, 140.00005f}, {461.40848f, 268.00003f}, {1463.0986f, 140.00005f}},
    {&M::handle3, &M::milkStream3, &M::milkPack3, &M::pack3Placed, &M::pack3Filling, &M::stopPack3,
     {728.4506f, 140.00005f}, {726.76056f, 268.00003f}, {1728.0986f, 140.00005f}},
};
// clang-format on

bool MilkFillingScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    constexpr Vec2 lever{0.5f, 0.2f};  // levers turn about their foot
    // clang-format off
    build(this, canvasSize, {
        {&background,    "background",    "milk filling scene/bg.png",         nullptr, kCentre,                   0},
        {&line.mechanism, "beltMechanism", conveyor::kMechanism,                nullptr, {478.30988f, 20},          1},
        {&line.gear1,    "gear1",         conveyor::kGear,                     nullptr, {248.45071f, 20},          2},
        {&line.gear2,    "gear2",         conveyor::kGear,                     nullptr, {579.71826f, 20},          2},
        {&line.gear3,    "gear3",         conveyor::kGear,                     nullptr, {904.22534f, 20},          2},
        {&line.belt,     "belt",          conveyor::kBelt,                     nullptr, {479.99997f, 80},          3},
        {&milkPack1,     "milkPack1",     "milk filling scene/milk-pack1.png", nullptr, {-60.422638f, 140.00009f}, 5},
        {&milkPack2,     "milkPack2",     "milk filling scene/milk-pack1.png", nullptr, {-60.422638f, 140.00009f}, 5},
        {&milkPack3,     "milkPack3",     "milk filling scene/milk-pack1.png", nullptr, {-60.422638f, 140.00009f}, 5},
        {&milkStream1,   "milkStream1",   "milk filling scene/milk ani/1.png", nullptr, {194.36609f, 166.00002f},  4, Hidden},
        {&milkStream2,   "milkStream2",   "milk filling scene/milk ani/1.png", nullptr, {463.09845f, 167.99998f},  4, Hidden},
        {&milkStream3,   "milkStream3",   "milk filling scene/milk ani/1.png", nullptr, {723.3802f, 165.99998f},   4, Hidden},
        // The milk in each pack's open top, rising while it pours.
        {&milkLevels[0], "milkLevel1",    "milk filling scene/milk-level.png", &milkPack1, {40, 98.5f},            1, Shown, 0, 0},
        {&milkLevels[1], "milkLevel2",    "milk filling scene/milk-level.png", &milkPack2, {40, 98.5f},            1, Shown, 0, 0},
        {&milkLevels[2], "milkLevel3",    "milk filling scene/milk-level.png", &milkPack3, {40, 98.5f},            1, Shown, 0, 0},
    });
    // clang-format on
    addNextBack(20, [this](Ref* s) { menuNextBack(s); }, {890.63995f, 580.3299f}, {70.19997f, 580.3299f});
    // clang-format off
    build(this, canvasSize, {
        {&handle1,        "handle1",        "factory scene/butter packing scene/handle.png", nullptr, {196.05637f, 276.00003f}, 10, Shown,  1,    1,    0, lever},
        {&handle2,        "handle2",        "factory scene/butter packing scene/handle.png", nullptr, {461.40848f, 276.00003f}, 10, Shown,  1,    1,    0, lever},
        {&handle3,        "handle3",        "factory scene/butter packing scene/handle.png", nullptr, {726.76056f, 276.00003f}, 10, Shown,  1,    1,    0, lever},
        {&indicationHand, "indicationHand", "indication-hand.png",                           nullptr, {196.05637f, 256.00003f}, 21, Hidden, 0.5f, 0.5f, 90},
    });
    // clang-format on
    indicationHand->runAction(hint::pulse(0.6f, 0.5f));

    // The call comes last in the sequence, so the first lever stays dead for the 5 s of the ride.
    milkPack1->runAction(sequence(moveTo(5, {194.36618f, 140.00002f}), call(this, &M::milk1Placed)));
    // One stream flickers for all three, seen or not.
    milkStream1->runAction(repeatForever(
        sequence(call(this, &M::MilkAnimation1), delay(0.2), call(this, &M::MilkAnimation2), delay(0.2))));
    // Runs until milk1Placed() stops it.
    line.run(0.4f);

    // Touches arrive while the first pack is still riding; the placed flags keep the levers from
    // answering early.
    setTouchEnabled(true);
    return true;
}

// --- touches ------------------------------------------------------------------------------------

void MilkFillingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    // Each lever is tested on its own; only one of them can be ready at a time.
    for (int i = 0; i < 3; ++i) pullLever(i, p);
}

void MilkFillingScene::pullLever(int i, Vec2 p) {
    const Station& s = kStations[i];
    Sprite* lever = this->*s.lever;
    // A lever answers only if it was touched, its pack has arrived and it was not pulled before.
    if (!hits(lever, p) || !(this->*s.placed) || this->*s.filling) return;
    AudioEngine::get().playEffect("CowSoundParticels/color_category_chancge-01.mp3");
    // Set at once, so that a second tap during the pour can't schedule the stop again and send the
    // pack off twice.
    this->*s.filling = true;
    indicationHand->setVisible(false);
    (this->*s.stream)->setVisible(true);
    lever->runAction(rotateTo(1, 90));
    // The level grows from 0 to full size in 3 s, the same time after which the stop is scheduled
    // below. Change one and the milk stops short of the top or is full too soon.
    milkLevels[i]->runAction(scaleTo(3, 1));
    // The last station offers Next as soon as its pour begins, so the player may leave with the
    // stop still pending; menuNextBack() allows for that.
    if (i == 2) nextButton->setVisible(true);
    scheduleOnce([this, stop = s.stop] { (this->*stop)(); }, 3);
}

// --- the line -----------------------------------------------------------------------------------


void MilkFillingScene::milk1Placed() {
    line.stop();
    // From here on the first lever answers.
    pack1Placed = true;
    indicationHand->setVisible(true);  // created over lever 1
}

void MilkFillingScene::milk2Placed() {
    line.stop();
    pack2Placed = true;
    // The hand has been hidden since the previous lever was pulled, so it moves unseen.
    indicationHand->setPosition(kStations[1].hand);
    indicationHand->setVisible(true);
}

void MilkFillingScene::milk3Placed() {
    line.stop();
    pack3Placed = true;
    indicationHand->setPosition(kStations[2].hand);
    indicationHand->setVisible(true);
}

void MilkFillingScene::stopPack1() {
    showParitcles();
    // Counted from the end of the pour, the full pack sets off at 1 s and is gone at 5 s. The next
    // pack starts at 3 s, while the first is still riding away, and arrives at 8 s. Only then is
    // the second lever ready.
    milkPack1->runAction(sequence(delay(1), moveTo(4, kStations[0].leave)));
    milkPack2->runAction(sequence(delay(3), moveTo(5, kStations[1].arrival), call(this, &M::milk2Placed)));
    // Starts at once, a second before the pack moves, and runs until the next pack's arrival stops
    // it.
    line.run(0.4f);
    handle1->runAction(rotateTo(1, 0));
    milkStream1->setVisible(false);
}

void MilkFillingScene::stopPack2() {
    showParitcles();
    milkPack2->runAction(sequence(delay(1), moveTo(4, kStations[1].leave)));
    // The same timing as for the second pack, so the third lever is ready 8 s after this pour
    // ends.
    milkPack3->runAction(sequence(delay(3), moveTo(5, kStations[2].arrival), call(this, &M::milk3Placed)));
    line.run(0.4f);
    handle2->runAction(rotateTo(1, 0));
    milkStream2->setVisible(false);
}

void MilkFillingScene::stopPack3() {
    showParitcles();
    // No pack follows, so there is no arrival call here to stop the belt.
    milkPack3->runAction(sequence(delay(1), moveTo(4, kStations[2].leave)));
    line.run(0.4f);  // and they keep turning until the scene is left
    handle3->runAction(rotateTo(1, 0));
    milkStream3->setVisible(false);
    nextButton->setVisible(true);  // shown since lever 3 was pulled
}

void MilkFillingScene::MilkAnimation1() {
    // Swaps the picture only and leaves visibility alone, so a stream is already flickering when
    // its lever shows it.
    for (Sprite* s : {milkStream1, milkStream2, milkStream3}) changetexture(s, "milk filling scene/milk ani/1.png");
}

void MilkFillingScene::MilkAnimation2() {
    for (Sprite* s : {milkStream1, milkStream2, milkStream3}) changetexture(s, "milk filling scene/milk ani/2.png");
}

// --- leaving ------------------------------------------------------------------------------------

void MilkFillingScene::menuNextBack(Ref* sender) {
    // The old scene runs on under the fade: a pack still filling must not finish there.
    if (sender == nextButton) {
        // For example, if Next is pressed 1 s after the third lever, stopPack3() is still 2 s away
        // and is dropped here.
        unscheduleAllCallbacks();
        LoadScene::sceneNum = story::chapterOf(MilkPackingScene::kName);
        // The factory is handed over as a pointer and not called on this line, so sceneNum is
        // already set when it runs.
        leaveTo(&LoadScene::scene);
    } else if (sender == backButton) {
        unscheduleAllCallbacks();
        // Back goes straight to the earlier scene, without the loading screen, so sceneNum is left
        // as it was.
        leaveTo(&FillingScene::scene);
    }
}

VELLOMAR_REGISTER_SCENE(MilkFillingScene);
