/*
 * Runs the choice of a cow: the black cow walks out of the barn, the choice opens, and the tapped
 * cow walks to the front before the washing scene takes over. init locks the choice, and buildYard
 * places the nodes, starts their endless loops and times the entrance, after which blackCome lifts
 * the lock. onTouchesBegan accepts one cow, stores it in the static cowSelected, locks again and
 * schedules next1. Both walks end in CoWStopAction, so walk lengths and scheduled times have to
 * change together.
 */
#include "SelectionScene.h"

#include "Layout.h"
#include "MainScene.h"
#include "TractorSmoke.h"
#include "WashScene.h"

using namespace eng;

// Static, so the choice outlives this scene; the black cow stands until a first choice is made.
int SelectionScene::cowSelected = 1;

bool SelectionScene::init() {
    if (!initFrame()) return false;
    // Set before the yard is built, so that no tap counts until blackCome clears it.
    selectionLocked = true;
    showAddBanner();
    setKeypadEnabled(true);
    AudioEngine::get().playEffect("CowSoundParticels/door_open.mp3");

    buildYard();

    // addNextBack leaves Back shown, which is why it is hidden straight after; Next starts hidden
    // already.
    addNextBack(10, [this](Ref* s) { menuNextBack(s); }, {890.63995f, 580.3299f}, {70.19997f, 580.3299f});
    backButton->setVisible(false);

    showsSmoke();
    // The first ride covers 1000 points in 15 s from where the tractor is placed. After the jump
    // back to x -200.7, each later ride covers about 1638 points in the same 15 s, so it goes
    // faster.
    tractor->runAction(repeatForever(
        sequence(moveTo(15, {1437.7465f, 486}), moveTo(0, {-200.74649f, 486}), delay(5))));

    setTouchEnabled(true);
    return true;
}

void SelectionScene::buildYard() {
    using namespace layout;
    // Wraps a makeCow call for the table's last column. The inner lambda copies variant and
    // mirrored because it outlives this call; references to them would dangle.
    auto cowOf = [this](int variant, bool mirrored) {
        return [this, variant, mirrored] { return cowrig::makeCow(variant, mirrored, partsOf(variant)); };
    };
    // In drawing order: nodes with equal z orders draw in this order.
    // clang-format off
    build(this, canvasSize, {
        // field      name           picture                         parent   position                   z   look   scale x, y    rot anchor   box  cow
        {&background,  "background",  "selection/bg.png",             nullptr, kCentre,                   0},
        {&tractor,     "tractor",     "main page/tractore.png",       nullptr, {437.7465f, 486},          1},
        {&backFence,   "backFence",   "selection/back-fence.png",     nullptr, {478.30978f, 450},         3},
        {&eagle,       "eagle",       "selection/bird ani/1.png",     nullptr, {68.577484f, 560},         4},
        {&secondEagle, "secondEagle", "selection/bird ani/1.png",     nullptr, {1168.5775f, 540},         10},
        {&backdrop1,   "backdrop1",   "selection/1.png",              nullptr, {176.46497f, 410},         6},
        {&backdrop2,   "backdrop2",   "selection/2.png",              nullptr, {759.56354f, 392},         6},
        {&chicken,     "chicken",     "selection/chicken/1.png",      nullptr, {276.63385f, 200.00003f},  11},
        {&hen,         "hen",         "selection/hen ani/1.png",      nullptr, {196.4367f, 262},          10},
        {&fan,         "fan",         "selection/fan.png",            nullptr, {298.60568f, 608},         1},
        {&farmer,      "farmer",      "selection/farmer.png",         nullptr, {851.2816f, 214.00002f},   16},
        {&farmerArm,   "farmerArm",   "selection/arm.png",            nullptr, {781.98584f, 204.00003f},  14},
        {&farmerBlink, "farmerBlink", "selection/closed-eyes.png",    nullptr, {851.9718f, 330.5f},       17},
        {&mud,         "mud",         "mud.png",                      nullptr, {764.0846f, 80.5f},        14},
        {&fence,       "fence",       "selection/fence.png",          nullptr, {480.14087f, 48.5f},       30},
        {&blackCow,    "blackCow",    "selection/black cow/1.png",    nullptr, {835.07043f, 374.5f},      8,  Shown, 0.17f, 0.17f, 0, kMiddle, {}, cowOf(cowrig::kBlack, false)},
        {&barnDoor,    "barnDoor",    "selection/door ani/1.png",     nullptr, {836.7606f, 374.5f},       10},
        {&brownCow,    "brownCow",    "selection/brown cow/1.png",    nullptr, {611.97174f, 360.50003f},  8,  Shown, 0.35f, 0.35f, 0, kMiddle, {}, cowOf(cowrig::kBrown, false)},
        {&whiteCow,    "whiteCow",    "selection/white cow/1.png",    nullptr, {196.19725f, 352.5f},      8,  Shown, 0.35f, 0.35f, 0, kMiddle, {}, cowOf(cowrig::kWhite, true)},
    });
    // clang-format on

    eagle->runAction(repeatForever(sequence(call(this, &SelectionScene::EagleAnimation1), delay(0.1),
                                            call(this, &SelectionScene::EagleAnimation2), delay(0.1))));
    // The flight runs beside the wing beat as a second action on the same sprite. With 7 s of
    // flight and 20 s of rest at the starting side, a pass begins every 27 s.
    eagle->runAction(repeatForever(
        sequence(moveTo(7, {1168.5775f, 560}), moveTo(0, {-168.57748f, 560}), delay(20))));
    secondEagle->runAction(repeatForever(sequence(call(this, &SelectionScene::EagleAnimation3), delay(0.1),
                                                  call(this, &SelectionScene::EagleAnimation4), delay(0.1))));
    // This one flies right to left, every 25 s. It is placed at y 540, so the first flight sinks
    // to 500; the jump back sets y 500, and later flights are level.
    secondEagle->runAction(repeatForever(
        sequence(moveTo(10, {-100.577484f, 500}), moveTo(0, {1168.5775f, 500}), delay(15))));
    chicken->runAction(repeatForever(sequence(call(this, &SelectionScene::chickenAnimation1), delay(0.4),
                                              call(this, &SelectionScene::chickenAnimation2), delay(0.4))));
    // Unflipped on the way left, flipped on the way right. From the second round on, both legs
    // cover about 431 points, in 10 s going left and 20 s coming back, so the return is half as
    // fast.
    chicken->runAction(repeatForever(sequence(moveTo(10, {-30.436707f, 200.00002f}),
                                              call(this, &SelectionScene::chickenFlipX), moveTo(20, {400.4367f, 200}),
                                              call(this, &SelectionScene::chickenFlipX1), delay(0.1))));
    hen->runAction(repeatForever(sequence(call(this, &SelectionScene::henAnimation1), delay(0.5),
                                          call(this, &SelectionScene::henAnimation2), delay(0.5))));
    hen->runAction(repeatForever(sequence(moveTo(15, {-100.43671f, 262}), call(this, &SelectionScene::henFlipX),
                                          moveTo(15, {500.4367f, 262}), call(this, &SelectionScene::henFlipX1),
                                          delay(0.1))));
    fan->runAction(repeatForever(sequence(rotateTo(0.8, 180), rotateTo(0.8, 360))));
    farmerArm->runAction(repeatForever(sequence(rotateTo(0.5, 1), rotateTo(0.5, -1))));
    // Zero-length fades act as switches: the closed eyes are hidden for 2 s, then shown for 0.2 s.
    farmerBlink->runAction(repeatForever(sequence(fadeOut(0), delay(2), fadeIn(0), delay(0.2))));

    // The black cow walks out of the barn, growing as it comes nearer. Move and growth run as one, so
    // the stop at their end finds the growth complete.
    blackCow->runAction(walkCycleOf(cowrig::kBlack));
    // The 1.1 s wait and the 2 s walk end at 3.1 s, the time at which blackCome opens the choice.
    // The two must stay matched: CoWStopAction stops every cow, so a walk ending after the
    // unlocking could halt a cow the player had just chosen.
    blackCow->runAction(sequence(delay(1.1), spawn(moveTo(2, {777.7465f, 322}), scaleTo(2, 0.35f)),
                                 call(this, &SelectionScene::CoWStopAction)));
    scheduleOnce([this] { blackCome(); }, 3.1f);
    // The door changes at 0.5 s and again at 1.0 s, so it is fully open before the black cow
    // starts moving at 1.1 s.
    barnDoor->runAction(sequence(delay(0.5), call(this, &SelectionScene::doorAnimation1), delay(0.5),
                                 call(this, &SelectionScene::doorAnimation2)));
}

// Any value but brown or white gives the black parts, the same fallback as in cowSprite, so a
// sprite and its parts stay matched.
cowrig::Parts& SelectionScene::partsOf(int variant) {
    return variant == cowrig::kBrown ? brownParts : variant == cowrig::kWhite ? whiteParts : blackParts;
}

void SelectionScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    const struct {
        Sprite* cow;
        int value;
    } cows[] = {{blackCow, cowrig::kBlack}, {brownCow, cowrig::kBrown}, {whiteCow, cowrig::kWhite}};
    for (const auto& c : cows) {
        // The lock is set by the first choice, so overlapping cows yield only the first in this order.
        if (!c.cow->getBoundingBox().containsPoint(p) || selectionLocked) continue;
        AudioEngine::get().playEffect("CowSoundParticels/color_category_chancge-01.mp3");
        cowSelected = c.value;
        log("cow Selected  %d", cowSelected);
        // 15 lifts the cow over the door, the birds on the ground and the mud, yet keeps it behind
        // the farmer (16) and the front fence (30).
        c.cow->setLocalZOrder(15);
        selectionLocked = true;
        c.cow->runAction(walkCycleOf(c.value));
        // Move and growth as one, so the stop at their end finds the growth complete.
        c.cow->runAction(sequence(spawn(moveTo(10, {437.88736f, 268.5f}), scaleTo(10, 0.8f)),
                                  call(this, &SelectionScene::CoWStopAction)));
        // The walk lasts 10 s, so the cow stands for 0.3 s before the scene changes. The call is
        // scheduled on the layer, not run as an action of the cow, because CoWStopAction would
        // drop it there.
        scheduleOnce([this] { next1(); }, 10.3f);
    }
}

// Replaces the default, which would offer only the Next button that stays hidden here.
std::vector<Node*> SelectionScene::waitingFor() {
    if (selectionLocked) return {};
    return {blackCow, brownCow, whiteCow};
}

Sprite* SelectionScene::cowSprite(int variant) {
    return variant == cowrig::kBrown ? brownCow : variant == cowrig::kWhite ? whiteCow : blackCow;
}

void SelectionScene::CoWStopAction() {
    for (int v : {cowrig::kBlack, cowrig::kBrown, cowrig::kWhite}) {
        Sprite* cow = cowSprite(v);
        // Actions stop before the picture is set, or a walk cycle still running would swap the
        // picture again.
        cow->stopAllActions();
        changetexture(cow, cowrig::framePath(v, 1));
    }
}

// These small methods are the steps of the loops in buildYard. They are handed to call without
// arguments, so each picture or flip has a method of its own.
void SelectionScene::EagleAnimation1() { changetexture(eagle, "selection/bird ani/1.png"); }
void SelectionScene::EagleAnimation2() { changetexture(eagle, "selection/bird ani/2.png"); }
void SelectionScene::EagleAnimation3() { changetexture(secondEagle, "selection/bird ani/3.png"); }
void SelectionScene::EagleAnimation4() { changetexture(secondEagle, "selection/bird ani/4.png"); }
void SelectionScene::chickenAnimation1() { changetexture(chicken, "selection/chicken/1.png"); }
void SelectionScene::chickenAnimation2() { changetexture(chicken, "selection/chicken/2.png"); }
void SelectionScene::chickenFlipX() { chicken->setFlippedX(true); }
void SelectionScene::chickenFlipX1() { chicken->setFlippedX(false); }
void SelectionScene::henAnimation1() { changetexture(hen, "selection/hen ani/1.png"); }
void SelectionScene::henAnimation2() { changetexture(hen, "selection/hen ani/2.png"); }
void SelectionScene::henFlipX() { hen->setFlippedX(true); }
void SelectionScene::henFlipX1() { hen->setFlippedX(false); }
void SelectionScene::doorAnimation1() { changetexture(barnDoor, "selection/door ani/2.png"); }

void SelectionScene::doorAnimation2() {
    changetexture(barnDoor, "selection/door ani/3.png");
    // Down from 10 to 7, below the black cow at 8; until then the door covers the cow waiting
    // inside.
    barnDoor->setLocalZOrder(7);
}

void SelectionScene::blackCome() { selectionLocked = false; }

// Builds the washing scene at this moment, when cowSelected is already set, and fades over 1 s.
void SelectionScene::next1() { Director::getInstance()->replaceScene(transitionFade(1, WashScene::scene())); }

void SelectionScene::showsSmoke() { smoke = addTractorSmoke(tractor, {223.35216f, 86}); }

void SelectionScene::menuNextBack(Ref* sender) {
    // Neither button is ever shown; if one were, it would leave without a sound.
    if (sender == nextButton)
        Director::getInstance()->replaceScene(transitionFade(0.5f, WashScene::scene()));
    else if (sender == backButton)
        Director::getInstance()->replaceScene(transitionFade(0.5f, MainScene::scene()));
}

VELLOMAR_REGISTER_SCENE(SelectionScene);
