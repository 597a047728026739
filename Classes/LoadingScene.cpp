/*
 * Runs the loading of the trolley as a chain of flags. A tap on the handle sets gateOpen, which
 * opens the first drum's Drag, and each drum's placed flag opens the next one's. The touch
 * handlers pass their points to all four Drags and leave the order to those flags. Once placed, a
 * drum rolls onto the trolley by its own actions; the fourth one's sequence ends in canDone, which
 * sends everything off to the right, and the trolley's arrival there calls move to change the
 * scene.
 */
#include "LoadingScene.h"

#include "Layout.h"
#include "Loading1Scene.h"
#include "SelectionScene.h"

using namespace eng;

bool LoadingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    // The returned places are kept because each drum's Drag takes its rest point from them below.
    // The farmer and the trolley come before the rows that name them as parent, since build reads
    // those fields row by row.
    Rests rests = build(
        this, canvasSize,
        {
            // field                name            picture                                         parent          place                      z    look    scale x, y  rot  anchor
            {&background,           "background",   "loading scene/bg1.png",                        nullptr,        kCentre,                   0},
            {&farmer,               "farmer",       "loading scene/farmer/farmer.png",              nullptr,        {809.57733f, 180},         10},
            {&farmerEyes,           "farmerEyes",   "loading scene/farmer/closed-eyes.png",         &farmer,        {59.15503f, 290},          11},
            {&farmerArm,            "farmerArm",    "loading scene/farmer/arm.png",                 &farmer,        {35.49286f, 250.00002f},   -10, Shown, 1, 1, 0, {1, 1}},
            {&fence,                "fence",        "loading scene/fence.png",                      nullptr,        {479.99933f, 164.00003f},  5},
            {&tractor.trolley,      "trolley",      "loading scene/trolley/1.png",                  nullptr,        {520.5633f, 278.00003f},   2},
            {&tractor.backTyre,     "backTyre",     "loading scene/trolley/tractor-back-tyre.png",  &tractor.trolley, {586.4788f, 11.999985f}, 3},
            {&tractor.frontTyre,    "frontTyre",    "loading scene/trolley/tractor-front-tyre.png", &tractor.trolley, {696.9577f, -2},         3},
            {&tractor.trolleyTyre1, "trolleyTyre1", "loading scene/trolley/tractor-front-tyre.png", &tractor.trolley, {312.67603f, 7.999985f}, 3},
            {&tractor.trolleyTyre2, "trolleyTyre2", "loading scene/trolley/tractor-front-tyre.png", &tractor.trolley, {147.0423f, 7.999969f},  3},
            {&drum4,                "drum4",        "loading scene/milk-drum.png",                  nullptr,        {579.7183f, 79.99997f},    6},
            {&drum3,                "drum3",        "loading scene/milk-drum.png",                  nullptr,        {466.47888f, 63.999954f},  6},
            {&drum2,                "drum2",        "loading scene/milk-drum.png",                  nullptr,        {351.5493f, 63.999954f},   6},
            {&drum1,                "drum1",        "loading scene/milk-drum.png",                  nullptr,        {233.2394f, 79.999954f},   6},
            {&closedGate,           "closedGate",   "loading scene/trolley/close-gate.png",         nullptr,        {148.73233f, 275.99994f},  4},
            {&openGate,             "openGate",     "loading scene/trolley/open-gate.png",          nullptr,        {84.50699f, 274},          4,   Hidden},
            {&handle,               "handle",       "loading scene/trolley/handle.png",             nullptr,        {155.49289f, 318},         4},
            {&indicationHand,       "indicationHand", "indication-hand.png",                        nullptr,        {202.8168f, 358},          6,   Shown,  0.7f, 0.7f, -40},
            {&indicationHand2,      "indicationHand2", "indication-hand.png",                       nullptr,        {216.33792f, 69.999985f},  6,   Hidden, 0.7f, 0.7f, 90},
        });
    addNextBack(20, [this](Ref* s) { menuNextBack(s); });
    // The clouds share z 0 with the background and draw over it only because they are added later.
    build(this, canvasSize,
          {
              {&fan,       "fan",    "selection/fan.png", nullptr, {173.53534f, 482},       1},
              {&clouds[0], "cloud1", "clouds/1.png",      nullptr, {782.53516f, 578},       0, Shown, 0.6f, 0.6f},
              {&clouds[1], "cloud2", "clouds/2.png",      nullptr, {100.53516f, 518},       0, Shown, 0.6f, 0.6f},
              {&clouds[2], "cloud3", "clouds/3.png",      nullptr, halfWidth(0, 490),       0, Shown, 0.6f, 0.6f},
          },
          rests);

    // The picture is a pair of closed eyes, so the farmer blinks: hidden for 2 s, shown for 0.2 s.
    farmerEyes->runAction(repeatForever(sequence(fadeOut(0), delay(2), fadeIn(0), delay(0.2))));
    // The arm swings about its top right corner, the anchor {1, 1} its row gives it.
    farmerArm->runAction(repeatForever(sequence(rotateTo(1, 3), rotateTo(1, -3))));
    indicationHand->runAction(hint::pulse(0.9f, 1.0f));
    // Runs while hidden, so the hand is already on its way when it appears.
    indicationHand2->runAction(
        repeatForever(sequence(moveTo(2, {84.50693f, 226}), moveTo(0, {216.33792f, 69.999985f}))));
    fan->runAction(repeatForever(sequence(rotateTo(0.8, 180), rotateTo(0.8, 360))));
    // The first leg starts from the cloud's own place and covers about 883 points in 25 s; later
    // legs cover 1100 in the same time, so the cloud then moves a little faster.
    clouds[0]->runAction(repeatForever(sequence(moveTo(25, {-100, 568}), moveTo(25, {1000, 568}))));
    clouds[1]->runAction(repeatForever(sequence(moveTo(25, {1500, 548}), moveTo(25, {-100, 548}))));
    // This cloud drifts to the right only and jumps back by a move of 0 s. From the second round
    // on, the first leg starts at {1000, 500}, where the last one ended, so the cloud spends those
    // 20 s rising 10 points before it jumps.
    clouds[2]->runAction(
        repeatForever(sequence(moveTo(20, {1000, 510}), moveTo(0, {-100, 510}), moveTo(25, {1000, 500}))));

    // Each drum goes up to the gate, then slides to its own place on the trolley; the last one
    // waits there for the tractor to leave.
    struct Load {
        Sprite* drum;
        // The flags are pointers to the scene's own members, so the Drag and the touch handlers
        // see the same values.
        bool* dragging;
        bool* placed;
        bool* before;  // the step that opens this drum's
        Vec2 onTrolley;
        // Seconds for the second leg, from the gate to the drum's place: 441 points in 2 s for the
        // first drum, 120 points in 1 s for the fourth.
        double slide;
    };
    // The trolley fills from its far end: the first drum goes to x 539 and the fourth to 218, each
    // stopping short of the one before, so no drum has to pass through a loaded one.
    const Load loads[4] = {
        {drum1, &drum1Dragging, &drum1Placed, &gateOpen, {539.15485f, 267.99994f}, 2},
        {drum2, &drum2Dragging, &drum2Placed, &drum1Placed, {432.67593f, 269.99994f}, 2},
        {drum3, &drum3Dragging, &drum3Placed, &drum2Placed, {326.19705f, 267.99994f}, 1},
        {drum4, &drum4Dragging, &drum4Placed, &drum3Placed, {218.02805f, 267.99994f}, 1},
    };
    for (int i = 0; i < 4; ++i) {
        const Load& l = loads[i];
        Drag::Def d;
        d.node = l.drum;
        d.target = openGate;  // a target while hidden too
        d.dragging = l.dragging;
        d.placed = l.placed;
        // The pointer is copied but the flag is read at each call; reading it here would fix the
        // answer at false.
        d.open = [before = l.before] { return *before; };
        d.rest = rests.of(l.drum);
        bool last = i == 3;
        // The row is captured by value although l is a reference: loads ends with init, while this
        // runs when the drum is placed.
        d.onPlaced = [this, l, last] {
            showParitcles();
            l.drum->setLocalZOrder(1);  // behind the trolley from now on
            // canDone gives every drum a new move, so the rolling must be over by then. The last
            // drum waits 1 + 1 + 3 = 5 s from its placing, while an earlier one needs at most 1 +
            // 2 = 3 s and was placed sooner.
            if (last)
                l.drum->runAction(sequence(moveTo(1, {98.0282f, 280}), moveTo(l.slide, l.onTrolley), delay(3),
                                           call(this, &LoadingScene::canDone)));
            else
                l.drum->runAction(sequence(moveTo(1, {98.0282f, 280}), moveTo(l.slide, l.onTrolley)));
        };
        drums[i] = Drag(std::move(d));
    }

    setTouchEnabled(true);
    return true;
}

void LoadingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    // Each test stands alone; a flag set by one counts for the ones after it.
    if (hits(handle, p) && !gateOpen) {
        gateOpen = true;
        openGate->setVisible(true);
        closedGate->setVisible(false);
        indicationHand->setVisible(false);
        indicationHand2->setVisible(true);
    }
    // Every drum is offered the touch, and its open test decides whether its turn has come.
    for (Drag& d : drums) d.began(p);
}

void LoadingScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    // Reads the first touch directly, which is why an empty list has to return above.
    Vec2 previous = touches[0]->getPreviousLocation();
    // The way is shown until the first drum is carried; it does not come back.
    if (drum1Dragging && !drum1Placed) indicationHand2->setVisible(false);
    // A drum reaches the gate at its first overlap with it, while the finger is still down.
    for (Drag& d : drums) d.moved(p, previous);
}

void LoadingScene::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    // No touch is read here, so an empty list needs no check.
    for (Drag& d : drums) d.ended();
}

void LoadingScene::canDone() {
    tractor.spinWheels(vehicles::Turn::Clockwise);
    // The open gate gets no move below: hidden now, it can stay behind while the closed one
    // travels.
    openGate->setVisible(false);
    closedGate->setVisible(true);
    handle->setVisible(true);
    stopParticle();
    AudioEngine::get().playEffect("CowSoundParticels/truck.mp3");
    // The trolley goes from x 520.56 to 1520.56, and its arrival changes the scene. The moves
    // below must keep the same 5 s and 1000 points.
    tractor.driveTo(5, {1520.5632f, 278.00003f}, [this] { move(); });
    // Everything loaded stands on the layer: each goes 1000 points right in the same 5 s as the
    // trolley, so it keeps its place on it.
    drum1->runAction(moveTo(5, {1539.1548f, 267.99994f}));
    // The targets are the onTrolley points of init plus 1000, written out: x 432.68 becomes
    // 1432.68. A place changed there must be changed here too, or the drum slides along the
    // trolley during the drive.
    drum2->runAction(moveTo(5, {1432.6759f, 269.99994f}));
    drum3->runAction(moveTo(5, {1326.197f, 267.99994f}));
    drum4->runAction(moveTo(5, {1218.0281f, 267.99994f}));
    // The handle and the closed gate never left their rows' places, so their targets are those
    // plus 1000: 155.49 becomes 1155.49.
    handle->runAction(moveTo(5, {1155.4929f, 318}));
    closedGate->runAction(moveTo(5, {1148.7323f, 275.99994f}));
}

void LoadingScene::move() { Director::getInstance()->replaceScene(transitionFade(0.5, Loading1Scene::scene())); }

// Both buttons lead to SelectionScene, and next alone passes true. The village drive is reached
// through canDone and move, not from here.
void LoadingScene::menuNextBack(Ref* sender) {
    if (sender == nextButton)
        leaveTo(&SelectionScene::scene, true);
    else if (sender == backButton)
        leaveTo(&SelectionScene::scene);
}

VELLOMAR_REGISTER_SCENE(LoadingScene);
