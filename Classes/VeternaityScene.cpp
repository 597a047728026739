/*
 * Builds a room where one cow is treated in a fixed order of steps, each opened by flags the step
 * before has set. init places the pictures, then wires five Drag objects whose small functions
 * read and write those flags. Every touch is passed to all the drags, and their open and free
 * conditions decide which of them may react. Timed action sequences call back into the scene to
 * change the injection's picture and open its next step. waitingFor reads the same flags, so a new
 * step must be added there as well as in the drags.
 */
#include "VeternaityScene.h"

#include "GermMiniGameScene.h"
#include "Layout.h"
#include "SelectionScene.h"
#include "WashScene.h"

using namespace eng;

// Order matters here: buildLayout fills the node pointers and rests, the idle actions need those
// nodes, and buildDrags copies both pointers and resting places into its definitions. Touches are
// enabled last because the handlers use the finished drags without testing for null.
bool VeternaityScene::init() {
    // When the frame fails, init stops before a picture is built, so the node fields stay null.
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    // Phase 1 must be set before a touch arrives: the filler target accepts the injection only in
    // this phase, and a field left at 0 would block the story there.
    injectionPhase = 1;

    buildLayout();

    // A blink: the closed-eyes picture lies over the face, invisible for 2 s and then shown for
    // 0.2 s, so one round takes 2.2 s. The zero-length fades act as switches.
    doctorClosedEyes->runAction(repeatForever(sequence(fadeOut(0), delay(2), fadeIn(0), delay(0.2))));
    // One round takes 1.2 s: half a second to 12 degrees, half a second to -12, then a pause of
    // 0.2 s.
    doctorMouth->runAction(repeatForever(sequence(rotateTo(0.5, 12), rotateTo(0.5, -12), delay(0.2))));
    doctorArm->runAction(repeatForever(sequence(rotateTo(1, 3), rotateTo(1, -3))));

    // The cow stands still here: no walk cycle, only the rig's idling.
    layout::build(this, canvasSize,
                  {{&cow, "cow", nullptr, nullptr, {456.47897f, 262.5f}, 8, layout::Shown, 1, 1, 0, layout::kMiddle, {},
                    [this] { return cowrig::makeCow(SelectionScene::cowSelected, false, cowParts); }}},
                  rests);

    buildDrags();

    addNextBack(20, [this](Ref* sender) { menuNextBack(sender); });

    setTouchEnabled(true);
    return true;
}

void VeternaityScene::buildLayout() {
    using namespace layout;
    // As an anchor this is the picture's top right corner. The doctor's arm turns about it, and
    // the pictures that start with a vertical scale of 0 keep that corner in place while they
    // grow.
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
        // The wall bracket that holds the bottle by its neck, and the filled injection by its needle.
        {&vialHolder,        "vialHolder",       "veternatiy scene/screen items/vial-holder.png",         nullptr,   {170, 470},                13},
        {&injectionHand,     "injectionHand",    "indication-hand.png",                                   nullptr,   {621.97156f, 385.99988f},  11,  Hidden},
        {&finalBox,          "finalBox",         "veternatiy scene/doctor box/4.png",                     nullptr,   {121.689865f, 233.9999f},  11,  Hidden},
        {&boxHand,           "boxHand",          "indication-hand.png",                                   nullptr,   {344.78857f, 213.99985f},  11,  Hidden,            0.6f, 0.6f, 90},
        {&lowerWoundHand,    "lowerWoundHand",   "indication-hand.png",                                   nullptr,   {464.78848f, 130.99988f},  11,  Hidden,            0.5f, 0.5f, 90},
        {&upperWoundHand,    "upperWoundHand",   "indication-hand.png",                                   nullptr,   {562.8167f, 257.99982f},   11,  Hidden,            0.5f, 0.5f, 90},
    });
    // clang-format on
    injectionHand->runAction(hint::pulse(0.9f, 1.0f));
    boxHand->runAction(hint::pulse(0.6f, 0.5f));
    lowerWoundHand->runAction(hint::pulse(0.5f, 0.6f));
    upperWoundHand->runAction(hint::pulse(0.5f, 0.6f));
}

// --- drags --------------------------------------------------------------------------------------

void VeternaityScene::buildDrags() {
    // The tube rests hidden in the closed box; it creams each wound it passes over and goes back
    // into the box when let go.
    Drag::Def tube;
    tube.node = creamTube;
    tube.grip = closedBox;  // a touch anywhere on the box takes the tube out
    // creamDone is set only at a release with both wounds creamed, so a tube let go after one
    // wound can be taken out again for the other.
    tube.open = [this] { return !creamDone; };
    tube.onPicked = [this] {
        lowerWoundHand->setVisible(true);
        upperWoundHand->setVisible(true);
    };
    tube.onMove = [this](Vec2) {
        creamTube->setVisible(true);
        closedBox->setVisible(false);
        // The tube is turned before the overlap tests below, so they use the bounds of the tilted
        // picture.
        creamTube->setRotation(-60);
        // The wound's flag is set in the same call that starts its blob growing. Without it, each
        // further move over the wound would start the 2 s scaling again.
        auto cream = [this](Sprite* wound, bool& creamed, Sprite* hand, Sprite* blob) {
            if (!creamTube->getBoundingBox().intersectsRect(wound->getBoundingBox()) || creamed) return;
            creamed = true;
            hand->setVisible(false);
            blob->runAction(scaleTo(2, 1, 1));
        };
        // Both wounds are tested on every move, so one stroke can cream them in either order.
        cream(lowerWound, lowerCreamed, lowerWoundHand, lowerCreamBlob);
        cream(upperWound, upperCreamed, upperWoundHand, upperCreamBlob);
    };
    tube.onReleased = [this] {
        creamTube->setVisible(false);
        closedBox->setVisible(true);
        // The hands that pointed the tube to the wounds come back with a second purpose: they now
        // ask for a tap on each blob.
        if (lowerCreamed && upperCreamed && !creamDone) {
            creamDone = true;
            lowerWoundHand->setVisible(true);
            upperWoundHand->setVisible(true);
        }
    };
    tubeDrag = Drag(std::move(tube));

    // A bandage lands on the first free wound it touches, the lower one tested first; the second
    // can be taken once the first lies on a wound.
    auto bandage = [this](Sprite* node, bool* placed, std::function<bool()> open) {
        // One recipe serves both bandages; they differ in node, flag and opening condition. The
        // flag is passed by address because Drag and the conditions of later steps share it.
        Drag::Def d;
        d.node = node;
        d.placed = placed;
        d.open = std::move(open);
        d.onMove = [node](Vec2) { node->setVisible(true); };
        // The bandaged argument must be a member of the scene: the functions made here keep a
        // reference to it long after this helper has returned, and a local variable would dangle.
        auto onto = [this](Sprite* wound, bool& bandaged) {
            Drag::Target t;
            t.node = wound;
            // Keeps the bandages apart. If the first lands on the upper wound, upperBandaged
            // becomes true and the second can land only on the lower one.
            t.free = [&bandaged] { return !bandaged; };
            t.snapTo = rests.of(wound);
            t.onPlaced = [this, &bandaged] {
                bandaged = true;
                showParitcles();
            };
            return t;
        };
        d.targets = {onto(lowerWound, lowerBandaged), onto(upperWound, upperBandaged)};
        return Drag(std::move(d));
    };
    // Opens only when both blobs have been tapped, not merely when both wounds have cream.
    bandageDrags[0] = bandage(firstBandage, &firstBandagePlaced,
                              [this] { return upperSpread && lowerSpread; });
    // Both bandages start at the same point, and a touch is offered to both drags. Waiting for
    // firstBandagePlaced keeps one touch from taking the two together.
    bandageDrags[1] = bandage(secondBandage, &secondBandagePlaced,
                              [this] { return upperSpread && lowerSpread && firstBandagePlaced; });

    // The injection goes first to the filler, then, filled, to the spot the hand shows on the cow.
    // While an animation runs it cannot be moved; its drag flag outlives a lift of the finger then,
    // so once the filling has ended the next move of any touch carries it on.
    Drag::Def shot;
    shot.node = injection;
    // This flag is used twice. Landing on the filler sets it, injectionCallBack clears it for the
    // second trip, and landing on the cow sets it for good.
    shot.placed = &injectionBusy;
    shot.open = [this] { return firstBandagePlaced && secondBandagePlaced; };
    shot.release = Drag::Drop;
    shot.onMove = [this](Vec2) {
        injectionBox->setVisible(false);
        injection->setVisible(true);
        // The filler appears only for the first trip; from phase 10 on, moving the injection must
        // not bring it back.
        if (injectionPhase == 1) filler->setVisible(true);
    };
    Drag::Target fill;
    fill.node = filler;
    // injectionFilled closes this target at the landing, while the phase stays 1 until the filling
    // ends 4 s later. In between, neither target is free, since the other one needs phase 10.
    fill.free = [this] { return injectionPhase == 1 && !injectionFilled; };
    // The filler stands at a height of 492 and the injection comes to rest at 398, so it hangs 94
    // points below the filler's own position.
    fill.snapTo = Vec2(209.57736f, 397.99994f);
    fill.onPlaced = [this] {
        showParitcles();
        injectionBox->setVisible(false);
        injectionFilled = true;
        // Counted from the landing: half full at 2 s, full at 4 s, and injectionCallBack directly
        // after that.
        injection->runAction(sequence(delay(2), call(this, &VeternaityScene::injectionAnimation1), delay(2),
                                      call(this, &VeternaityScene::injectionAnimation2),
                                      call(this, &VeternaityScene::injectionCallBack)));
        // This runs beside the injection's sequence and takes 5 s, one second longer than the wait
        // for injectionCallBack, which hides the filler.
        fillerLiquid->runAction(scaleTo(5, 1, 1));
    };
    Drag::Target give;
    give.node = injectionHand;
    give.free = [this] { return injectionPhase == 10; };
    give.snapTo = rests.of(injectionHand);
    give.onPlaced = [this] {
        showParitcles();
        injectionHand->setVisible(false);
        // The turn to -120 degrees takes 0.2 s and runs alongside the sequence. The pictures go
        // full at 2 s, half at 4 s and empty at 6 s, and injectionFalse ends the step at 8 s.
        injection->runAction(spawn(sequence(delay(2), call(this, &VeternaityScene::injectionAnimation2), delay(2),
                                            call(this, &VeternaityScene::injectionAnimation1), delay(2),
                                            call(this, &VeternaityScene::injectionAnimation3), delay(2),
                                            call(this, &VeternaityScene::injectionFalse)),
                                   rotateTo(0.2, -120)));
    };
    shot.targets = {std::move(fill), std::move(give)};
    // Let go before it is filled, it lies 50 points above where it started; filled, where it was let go.
    shot.onReleased = [this] {
        injectionBox->setVisible(false);
        if (injectionPhase == 1) {
            // The place is worked out from the stored rest, not from the current position, so
            // repeated early releases do not climb: from about (148.7, 232) it is (148.7, 282)
            // each time.
            injection->setPosition(rests.of(injection) + Vec2(0, 50));
            injection->setVisible(true);
        }
    };
    injectionDrag = Drag(std::move(shot));

    // Put away, the box opens the germ game: the only way forward, with no tap sound and no
    // sounds stopped.
    Drag::Def box;
    box.node = finalBox;
    box.target = boxHand;
    box.placed = &finalBoxPlaced;
    // Both flags are needed: injectionBusy is also true during the filling, and injectionGiven
    // comes only when the 8 s sequence on the cow has ended.
    box.open = [this] { return injectionBusy && injectionGiven; };
    box.snapTo = Vec2(310.98566f, 251.99988f);
    box.onPicked = [this] { boxHand->setVisible(true); };
    box.onPlaced = [this] {
        showParitcles();
        boxHand->setVisible(false);
        Director::getInstance()->replaceScene(transitionFade(0.5, GermMiniGameScene::scene()));
    };
    finalBoxDrag = Drag(std::move(box));
}

// --- touches ------------------------------------------------------------------------------------

void VeternaityScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    Vec2 p = pointOf(touches);
    tubeDrag.began(p);
    // A blob is spread by a tap once its own wound has cream.
    auto spread = [&](Sprite* blob, bool creamed, bool& spreadFlag, Sprite* hand, Sprite* onSkin) {
        // The blob counts as creamed from the moment it starts to grow, so it can be tapped before
        // it has reached full size. spreadFlag lets the tap work once and keeps the fades from
        // restarting.
        if (!hits(blob, p, {upperCreamBlob, lowerCreamBlob}) || !creamed || spreadFlag) return;
        click();
        hand->setVisible(false);
        spreadFlag = true;
        // The spread cream starts both hidden and faded out, so it needs the visibility switch as
        // well as the fade. It comes in over 2 s while the blob goes in 1 s.
        onSkin->setVisible(true);
        onSkin->runAction(fadeIn(2));
        blob->runAction(fadeOut(1));
    };
    spread(upperCreamBlob, upperCreamed, upperSpread, upperWoundHand, upperCreamSpread);
    spread(lowerCreamBlob, lowerCreamed, lowerSpread, lowerWoundHand, lowerCreamSpread);
    for (Drag& d : bandageDrags) d.began(p);
    injectionDrag.began(p);
    finalBoxDrag.began(p);
}

void VeternaityScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    Vec2 p = pointOf(touches);
    // Reads the first touch directly, so the list must hold at least one.
    Vec2 previous = touches[0]->getPreviousLocation();
    tubeDrag.moved(p, previous);
    for (Drag& d : bandageDrags) d.moved(p, previous);
    injectionDrag.moved(p, previous);
    finalBoxDrag.moved(p, previous);
}

void VeternaityScene::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    // The tube is ended before the bandages come out because its release shows the closed box
    // again, and the block below has to hide that box.
    tubeDrag.ended();
    // Runs on the lift that ends the tap on the second blob; bandagesOut makes it happen once and
    // tells waitingFor that the bandages can be pointed at.
    if (upperSpread && lowerSpread && !bandagesOut) {
        bandagesOut = true;
        bandageBox->setVisible(true);
        firstBandage->setVisible(true);
        secondBandage->setVisible(true);
        closedBox->setVisible(false);
    }
    for (Drag& d : bandageDrags) d.ended();
    // From now on each lift shows the injection box again. The injection's release and the busy
    // test after it must therefore stay below, as they hide the box when it should be gone.
    if (firstBandagePlaced && secondBandagePlaced) {
        injectionBox->setVisible(true);
        bandageBox->setVisible(false);
    }
    injectionDrag.ended();
    if (injectionBusy) injectionBox->setVisible(false);
    finalBoxDrag.ended();
}

// --- injection callbacks ------------------------------------------------------------------------

void VeternaityScene::injectionAnimation1() {
    // Used in both directions: on the way to full during the filling and on the way to empty on
    // the cow.
    changetexture(injection, "veternatiy scene/screen items/injection ani/2.png");
}

// Ends the filling and also opens the sequence on the cow, where the injection already shows this
// picture.
void VeternaityScene::injectionAnimation2() {
    changetexture(injection, "veternatiy scene/screen items/injection ani/3.png");
}

// Returns to the picture the injection had when the layout was built.
void VeternaityScene::injectionAnimation3() {
    changetexture(injection, "veternatiy scene/screen items/injection ani/1.png");
}

void VeternaityScene::injectionCallBack() {
    // Clearing the flag lets the injection be dragged again, and phase 10 below opens the target
    // on the cow while closing the one on the filler.
    injectionBusy = false;
    injectionHand->setVisible(true);
    filler->setVisible(false);
    injectionPhase = 10;
}

// injectionBusy is left set on purpose of the next step: the final box opens only while it and
// injectionGiven are both true.
void VeternaityScene::injectionFalse() {
    injection->setVisible(false);
    injectionGiven = true;
    finalBox->setVisible(true);
}

// --- the hint ---------------------------------------------------------------------------------

std::vector<Node*> VeternaityScene::waitingFor() {
    // A visible hand already shows the player what to do, so no node is reported. The tests below
    // follow the order of the story, and the first unfinished step answers.
    for (Sprite* hand : {lowerWoundHand, upperWoundHand, injectionHand, boxHand})
        if (hand->isVisible()) return {};
    if (!creamDone) return {closedBox};  // the tube lies in it
    // Cream is on but the blobs are not both spread, or the finger is still down after the last
    // tap; the hands at the wounds serve this step.
    if (!bandagesOut) return {};
    if (!firstBandagePlaced) return {firstBandage};
    if (!secondBandagePlaced) return {secondBandage};
    // The injection stays hidden in its box until it is first moved, so the box is named until
    // then. During the filling and on the cow the busy flag skips this line and the list ends up
    // empty.
    if (!injectionBusy) return {injection->isVisible() ? injection : injectionBox};
    if (injectionGiven && !finalBoxPlaced) return {finalBox};
    return {};
}

// --- leaving ------------------------------------------------------------------------------------

void VeternaityScene::menuNextBack(Ref* sender) {
    // Neither button looks at the progress flags, and a sender that is neither of the two does
    // nothing.
    if (sender == nextButton)
        leaveTo(&GermMiniGameScene::scene);
    else if (sender == backButton)
        leaveTo(&WashScene::scene);
}

VELLOMAR_REGISTER_SCENE(VeternaityScene);
