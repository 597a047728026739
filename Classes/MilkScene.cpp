#include "MilkScene.h"

#include "Layout.h"
#include "LoadingScene.h"
#include "SelectionScene.h"
#include "VeternaityScene.h"

using namespace eng;

namespace {

// The cow's milking picture by cowSelected; its parts come from the colour's own folder.
const char* milkingPicture(int cow) {
    switch (cow) {
        case cowrig::kBrown: return "milk scene/cows/1.png";
        case cowrig::kWhite: return "milk scene/cows/3.png";
        default: return "milk scene/cows/2.png";
    }
}

void chime() { AudioEngine::get().playEffect("CowSoundParticels/color_category_chancge-01.mp3"); }

}  // namespace

bool MilkScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    build(this, canvasSize, {{&background, "background", "milk scene/bg.png", nullptr, kCentre, 0}});
    cow = cowrig::makeCow(SelectionScene::cowSelected, false, parts, milkingPicture(SelectionScene::cowSelected));
    cow->setName("cow");
    cow->setPosition(456.47897f, 262.5f);
    addChild(cow, 8);
    build(this, canvasSize,
          {
              // field         name              picture                        parent   place                    z   look    scale x, y  rot
              {&milkCan,        "milkCan",        "milk scene/can.png",          nullptr, {86.197174f, 83.99998f}, 2},
              {&milkDrum,       "milkDrum",       "milk scene/2.png",            nullptr, {863.662f, 108.000015f}, 2},
              {&pipe1,          "pipe1",          "milk scene/pipe-1.png",       nullptr, {910.98584f, 99.999985f}, 3},
              {&pipe2,          "pipe2",          "milk scene/pipe2.png",        nullptr, {848.45074f, 98},        3},
              {&machine1,       "machine1",       "milk scene/milk-machine.png", nullptr, halfWidth(-200, 20),     10},
              {&machine2,       "machine2",       "milk scene/milk-machine.png", nullptr, halfWidth(-200, 20),     11, Hidden},
              {&machine3,       "machine3",       "milk scene/milk-machine.png", nullptr, halfWidth(-200, 20),     12, Hidden},
              {&indicationHand, "indicationHand", "indication-hand.png",         nullptr, halfWidth(-200, 50),     15, Shown, 0.5f, 0.5f, 90},
          });
    // The hand starts once from y 50; every later round starts from y 80.
    indicationHand->runAction(
        repeatForever(sequence(moveTo(2, {570, 150}), moveTo(0, {canvasSize.width / 2 - 200, 80}))));

    addNextBack(20, [this](Ref* s) { menuNextBack(s); });

    // Every machine hangs 50 points below the finger, drops onto the hand's box and, let go short
    // of it, goes back 30 points above where the stack stood.
    auto machine = [this](Sprite* node, bool* dragging, bool* placed, Vec2 snapTo) {
        Drag::Def d;
        d.node = node;
        d.target = indicationHand;
        d.dragging = dragging;
        d.placed = placed;
        d.offset = {0, -50};
        d.rest = Vec2(canvasSize.width / 2 - 200, 50);
        d.snapTo = snapTo;
        return d;
    };
    Drag::Def first = machine(machine1, &machine1Dragging, &machine1Placed, {583.09863f, -2});
    first.onPicked = [this] {
        // From the first touch on, the hand is the still, hidden drop target.
        indicationHand->setScale(1.0f);
        indicationHand->setPosition(570, 150);
        indicationHand->stopAllActions();
        indicationHand->setVisible(false);
    };
    first.onPlaced = [this] {
        machine2->setVisible(true);
        chime();
        showParitcles();
    };
    Drag::Def second = machine(machine2, &machine2Dragging, &machine2Placed, {554.36633f, -32});
    second.open = [this] { return machine1Placed; };
    second.onPlaced = [this] {
        machine3->setVisible(true);
        chime();
        showParitcles();
    };
    Drag::Def third = machine(machine3, &machine3Dragging, &machine3Placed, {500.28162f, -35.999985f});
    third.open = [this] { return machine2Placed; };
    third.onPlaced = [this] {
        nextButton->setVisible(true);
        showParitcles();
        chime();
        for (Sprite* s : {machine1, machine2, machine3, pipe1, pipe2})
            s->runAction(repeatForever(sequence(scaleTo(0.5, 1.05f), scaleTo(0.5, 1.0f))));
    };
    machines[0] = Drag(std::move(first));
    machines[1] = Drag(std::move(second));
    machines[2] = Drag(std::move(third));

    setTouchEnabled(true);
    return true;
}

void MilkScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    // Each test stands alone; the hidden machines under the top one keep their boxes but wait for
    // the one before them.
    for (Drag& d : machines) d.began(p);
}

void MilkScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    Vec2 previous = touches[0]->getPreviousLocation();
    // A machine is placed at its first overlap with the target while the finger is still down.
    for (Drag& d : machines) d.moved(p, previous);
}

void MilkScene::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    for (Drag& d : machines) d.ended();
}

std::vector<Node*> MilkScene::waitingFor() {
    if (indicationHand->isVisible()) return {};
    if (!machine2Placed) return {machine1Placed ? machine2 : machine1};
    if (!machine3Placed) return {machine3};
    return SceneFrameBase::waitingFor();
}

void MilkScene::menuNextBack(Ref* sender) {
    if (sender == nextButton)
        leaveTo(&LoadingScene::scene, true);
    else if (sender == backButton)
        leaveTo(&VeternaityScene::scene);
}

VELLOMAR_REGISTER_SCENE(MilkScene);
