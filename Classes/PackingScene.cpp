#include "PackingScene.h"

#include "FillingScene.h"
#include "Layout.h"
#include "MilkFillingScene.h"
#include "PressLine.h"
#include "Switches.h"

using namespace eng;

using P = PackingScene;

namespace {

// Every tub stops under the press 2 s after it sets off; once lidded the belt takes it on.
constexpr PressScene::Def kPress{
    {326.1971f, 147.99995f}, 2, {471.5493f, 356}, 0.4f, true,
    {
        {"factory scene/butter storing scene/packges/1.png", {900.1971f, 147.99995f}, 5},
        {"factory scene/butter storing scene/packges/2.png", {800.1971f, 147.99995f}, 5},
        {"factory scene/butter storing scene/packges/3.png", {700.1971f, 147.99995f}, 2},
    },
};
// The lid supply once the cream and the butter tub have left the press; the yogurt tub leaves it
// as it is.
constexpr const char* kLidsLeft[2] = {"factory scene/butter storing scene/lids/1.png",
                                      "factory scene/butter storing scene/lids/3.png"};
// Where each tub stands in the fridge.
constexpr Vec2 kFridgePlaces[3] = {{668.94354f, 318}, {616.94354f, 268}, {668.94354f, 220}};

}  // namespace

bool PackingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    buildRoom(2, 3);
    // clang-format off
    build(this, canvasSize, {
        {&packs[0].node, "creamPackage",  "factory scene/butter packing scene/packages/1.png",   nullptr,    {-100.36612f, 140}, 5},
        {&packs[1].node, "butterPackage", "factory scene/butter packing scene/packages/2.png",   nullptr,    {-100.09848f, 140}, 5},
        {&packs[2].node, "yogurtPackage", "factory scene/butter packing scene/packages/3.png",   nullptr,    {-100.7605f, 140},  5},
        // The tubs come full from the filling line: the product shows in each opening.
        {&tubContents[0], "creamContents",  "factory scene/butter packing scene/filling layers/cream.png",  &packs[0].node, {57, 101}, 1},
        {&tubContents[1], "butterContents", "factory scene/butter packing scene/filling layers/butter.png", &packs[1].node, {57, 101}, 1},
        {&tubContents[2], "yogurtContents", "factory scene/butter packing scene/filling layers/yogurt.png", &packs[2].node, {57, 101}, 1},
    });
    // clang-format on
    startLine(kPress, [this](Ref* s) { menuNextBack(s); });

    // clang-format off
    build(this, canvasSize, {
        {&switchBase,     "switchBase",     switches::kBase,                                        nullptr, {471.5493f, 356},  1},
        {&indicationHand, "indicationHand", "indication-hand.png",                                  nullptr, {471.39438f, 340}, 21, Hidden, 0.5f, 0.5f, 90},
        {&lidStack,       "lidStack",       "factory scene/butter storing scene/lids/2.png",        nullptr, {327.23938f, 518}, 1},
        {&fridge,         "fridge",         "factory scene/butter storing scene/fridge/fridge.png", nullptr, {643.2957f, 270},  1},
        {&fridgeDoor,     "fridgeDoor",     "factory scene/butter storing scene/fridge/door-1.png", nullptr, {643.2957f, 274},  3},
        // Tubs already in the fridge, behind the closed door.
        {&storedTub1, "storedTub1", "factory scene/butter storing scene/packges/1.png", nullptr, {616.25336f, 318},       2,  Shown,  0.4f, 0.4f},
        {&storedTub2, "storedTub2", "factory scene/butter storing scene/packges/2.png", nullptr, {668.94354f, 268},       2,  Shown,  0.4f, 0.4f},
        {&storedTub3, "storedTub3", "factory scene/butter storing scene/packges/3.png", nullptr, {618.2393f, 220},        2,  Shown,  0.4f, 0.4f},
        {&doorHand,   "doorHand",   "indication-hand.png",                              nullptr, {588.0139f, 258.00003f}, 21, Hidden, 0.5f, 0.5f, 90},
        {&sideFridge, "sideFridge", "fridge.png",                                       nullptr, {800.4788f, 268},        1},
    });
    // clang-format on
    indicationHand->runAction(hint::pulse(0.6f, 0.5f));
    doorHand->runAction(hint::pulse(0.6f, 0.5f));
    startBelt();

    Sprite* const dropBoxes[3] = {storedTub2, storedTub3, storedTub2};
    for (int i = 0; i < 3; ++i) {
        Drag::Def d = PressLine::carry(packs[i].node, dropBoxes[i], &packs[i].placed,
                                       [this] { return !dragLocked && doorOpened; });
        d.snapTo = kFridgePlaces[i];
        d.onMove = [this](Vec2) { doorHand->setVisible(false); };
        d.onPlaced = [tub = d.node] {
            tub->setScale(0.4f);
            tub->setLocalZOrder(2);
        };
        packDrags[i] = Drag(std::move(d));
    }

    setTouchEnabled(true);
    return true;
}

// --- touches ------------------------------------------------------------------------------------

void PackingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    if (hits(fridgeDoor, p) && fridgeReady && !doorOpened) {
        doorOpened = true;
        fridgeDoor->runAction(sequence(delay(1), call(this, &P::doorAnimation), delay(2), call(this, &P::doorAnimation1)));
        dragLocked = false;
        // The hand sweeps from the belt up to the fridge, over and over.
        doorHand->runAction(repeatForever(sequence(moveTo(2, {642.09845f, 282}), moveTo(0, {718.15485f, 72.000015f}))));
    }
    // Each tub on its own: a touch where two overlap picks up both.
    for (Drag& d : packDrags) d.began(p);
}

void PackingScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    Vec2 previous = touches[0]->getPreviousLocation();
    for (Drag& d : packDrags) d.moved(p, previous);
    if (allPlaced() && !dragLocked) {
        dragLocked = true;
        // The door stays open 3 s in all, then closes on the full fridge.
        fridgeDoor->runAction(sequence(delay(1), call(this, &P::doorAnimation1), delay(2), call(this, &P::doorAnimation2)));
        nextButton->setVisible(true);
    }
}

// --- the press ----------------------------------------------------------------------------------

void PackingScene::counted() { log("count in  %d", pressCount); }

void PackingScene::pressedOn(int item) { tubContents[item]->setVisible(false); }

void PackingScene::sentOn(int item) { changetexture(lidStack, kLidsLeft[item]); }

// The last tub has left the press: the fridge can be opened.
void PackingScene::lastLeft() {
    fridgeReady = true;
    doorHand->setVisible(true);
}

// --- the fridge door ----------------------------------------------------------------------------

void PackingScene::doorAnimation() { changetexture(fridgeDoor, "factory scene/butter storing scene/fridge/door-2.png"); }
void PackingScene::doorAnimation1() { changetexture(fridgeDoor, "factory scene/butter storing scene/fridge/door-3.png"); }
void PackingScene::doorAnimation2() { changetexture(fridgeDoor, "factory scene/butter storing scene/fridge/door-1.png"); }

// --- buttons and leaving ------------------------------------------------------------------------

void PackingScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) {
        leaveTo(&MilkFillingScene::scene);
    } else if (sender == backButton) {
        leaveTo(&FillingScene::scene);
    }
}

VELLOMAR_REGISTER_SCENE(PackingScene);
