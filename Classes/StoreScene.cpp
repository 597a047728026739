/*
 * Lets the player open one of two storerooms, take its trolley and watch a forklift carry a box
 * away. An up button leads to moveShutter, which sets shutterUp; a touch on that room's trolley
 * then marks it chosen and sends it to the front. From there the end of each movement starts the
 * next step: lifterCome, boxMove, lifterGone. The flags keep steps from starting early or twice,
 * and one index, 0 for left and 1 for right, picks both the room and its entry in kMoves.
 */
#include "StoreScene.h"

#include "BoxLoadingScene.h"
#include "Layout.h"
#include "MilkPackingScene.h"

using namespace eng;
using vehicles::Turn;

namespace {

// Each room's own moves: its shutter raised and lowered, its trolley's ride to the front.
struct RoomMoves {
    // Canvas points; the ride is in seconds. In both rooms raised lies 300 above lowered.
    Vec2 raised, lowered;
    double trolleyRide;
};
// The lowered places repeat those the shutters are built at in init, so a lowered shutter returns
// to where it began. The right trolley gets 3 s and has about 394 points to cross, the left one
// only 5.
constexpr RoomMoves kMoves[2] = {
    {{223.59863f, 682}, {223.59863f, 382}, 2},
    {{617.5014f, 678}, {617.5014f, 378}, 3},
};

}  // namespace

bool StoreScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    // The wall (10) is in front of the shutters (9), which hide the trolleys (5) and the rooms'
    // insides (3): a trolley shows once its shutter has risen.
    layout::build(this, canvasSize, {
        {&background, "background", "store scene/bg/bg.png", nullptr, layout::kCentre, 10},
        {&rooms[0].shutter, "shutter1", "store scene/bg/shutter.png", nullptr, {223.59863f, 382}, 9},
        {&rooms[1].shutter, "shutter2", "store scene/bg/shutter.png", nullptr, {617.5014f, 378}, 9},
        {&rooms[0].inside, "storeRoom1", "store scene/bg/store.png", nullptr, {221.40845f, 380}, 3},
        {&rooms[1].inside, "storeRoom2", "store scene/bg/store.png", nullptr, {618.59155f, 378}, 3},
        {&rooms[0].trolley, "trolley1", "store scene/trolley.png", nullptr, {234.92961f, 280}, 5, layout::Shown, 0.4f, 0.4f},
        {&rooms[0].handle, "trolleyHandle1", "store scene/handle.png", &rooms[0].trolley, {199.43665f, 132}, 6},
        {&rooms[0].boxes[0], "trolleyBox1_1", "store scene/1.png", &rooms[0].trolley, {126.239426f, 126.000015f}, 5},
        {&rooms[0].boxes[1], "trolleyBox1_2", "store scene/1.png", &rooms[0].trolley, {282.2535f, 126}, 5},
        {&rooms[0].boxes[2], "trolleyBox1_3", "store scene/1.png", &rooms[0].trolley, {126.760666f, 252}, 5},
        {&rooms[0].boxes[3], "trolleyBox1_4", "store scene/1.png", &rooms[0].trolley, {282.2535f, 252}, 5},
        {&rooms[1].trolley, "trolley2", "store scene/trolley.png", nullptr, {633.8028f, 280}, 5, layout::Shown, 0.4f, 0.4f},
        {&rooms[1].handle, "trolleyHandle2", "store scene/handle.png", &rooms[1].trolley, {199.43665f, 132}, 6},
        {&rooms[1].boxes[0], "trolleyBox2_1", "store scene/1.png", &rooms[1].trolley, {126.239426f, 126.000015f}, 5},
        {&rooms[1].boxes[1], "trolleyBox2_2", "store scene/1.png", &rooms[1].trolley, {282.2535f, 126}, 5},
        {&rooms[1].boxes[2], "trolleyBox2_3", "store scene/1.png", &rooms[1].trolley, {126.760666f, 252}, 5},
        {&rooms[1].boxes[3], "trolleyBox2_4", "store scene/1.png", &rooms[1].trolley, {282.2535f, 252}, 5},
    });

    // The returned menu also takes the four shutter buttons. Its z order of 20 keeps them above
    // the control panels (10), which are built later.
    Menu* menu = addNextBack(20, [this](Ref* s) { menuNextBack(s); });
    // b is a reference, so the button lands in the room's own field. The click handler captures
    // only this, since it outlives init.
    auto button = [&](ImageButton*& b, const char* name, const char* pic, Vec2 at, bool enabled) {
        b = ImageButton::create(pic, pic, [this](Ref* s) { menuNextBack(s); });
        b->setName(name);
        b->setPosition(at);
        b->setEnabled(enabled);
        menu->addChild(b);
    };
    button(rooms[0].up, "upButton1", "store scene/bg/up.png", {402.25354f, 450}, true);
    // Both shutters start lowered, so only the up buttons work at first.
    button(rooms[0].down, "downButton1", "store scene/bg/down.png", {402.25354f, 400}, false);
    button(rooms[1].up, "upButton2", "store scene/bg/up.png", {803.36615f, 450}, true);
    button(rooms[1].down, "downButton2", "store scene/bg/down.png", {803.36615f, 400}, false);

    // The platform and wheels hang from the lifter and platformBox from the platform, so moving
    // the lifter carries them all. It waits at x 1616, well to the right of both rooms.
    layout::build(this, canvasSize, {
        {&rooms[0].controlPanel, "controlPanel1", "store scene/bg/1.png", nullptr, {405.07025f, 424}, 10},
        {&rooms[1].controlPanel, "controlPanel2", "store scene/bg/1.png", nullptr, {803.94354f, 424}, 10},
        {&forklift.lifter, "lifter", "loading scene/lifter/lifter.png", nullptr, {1616.3379f, 135.99998f}, 25},
        {&forklift.liftPlatform, "liftPlatform", "loading scene/lifter/lift-plat.png", &forklift.lifter,
         {-86.197266f, 137.99997f}, 25},
        {&forklift.frontWheel, "lifterFrontWheel", "loading scene/lifter/front-wheel.png", &forklift.lifter,
         {52.394196f, 23.999985f}, 26},
        {&forklift.backWheel, "lifterBackWheel", "loading scene/lifter/back-wheel.png", &forklift.lifter,
         {251.8309f, 23}, 26},
        {&platformBox, "platformBox", "store scene/1.png", &forklift.liftPlatform, {83.408264f, 65.999985f}, 26,
         layout::Hidden, 0.8f, 0.8f},
    });

    setTouchEnabled(true);
    return true;
}

void StoreScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    // The flag is set the moment the up button is pressed, so a trolley can be taken while its
    // shutter is still rising.
    for (size_t r = 0; r < 2; ++r) {
        Room& room = rooms[r];
        // trolleyChosen is shared by both rooms: once the left trolley is taken, the same touch
        // can't take the right one as well.
        if (!hits(room.trolley, p) || !room.shutterUp || trolleyChosen) continue;
        showParitcles();
        room.chosen = true;
        trolleyChosen = true;
        // From 5 to 20 brings the trolley out in front of the shutter (9) and the wall (10); its
        // handle and boxes are children and come along.
        room.trolley->setLocalZOrder(20);
        const double ride = kMoves[r].trolleyRide;
        room.trolley->runAction(sequence(spawn(moveTo(ride, {240.00006f, 72.000015f}), scaleTo(ride, 0.8f)),
                                         call(this, &StoreScene::lifterCome)));
    }
}

std::vector<Node*> StoreScene::waitingFor() {
    // After the choice only Next is left to touch, and it stays hidden until boxMove shows it.
    if (trolleyChosen) return SceneFrameBase::waitingFor();
    std::vector<Node*> out;
    for (Room& room : rooms)
        if (room.shutterUp) return {room.trolley};
    // While a shutter is coming down, both rooms' up buttons are off and the list is empty.
    for (Room& room : rooms)
        if (room.up->isEnabled()) out.push_back(room.up);
    return out;
}

void StoreScene::setButtons(Room& room, bool enabled) {
    room.up->setEnabled(enabled);
    room.down->setEnabled(enabled);
}

// Both of the room's buttons stay off for the 5 s of the move, so a second press can't set an
// opposing move on the same shutter. The call at the end turns them on again.
void StoreScene::moveShutter(size_t r, bool up) {
    click();
    rooms[r].shutterUp = up;
    setButtons(rooms[r], false);
    rooms[r].shutter->runAction(sequence(moveTo(5, up ? kMoves[r].raised : kMoves[r].lowered),
                                         call(this, r == 0 ? &StoreScene::upDownEnabled : &StoreScene::upDown2Enabled)));
}

void StoreScene::upDownEnabled() { setButtons(rooms[0], true); }

void StoreScene::upDown2Enabled() { setButtons(rooms[1], true); }

void StoreScene::lifterCome() {
    // boxMove waits for the arrival because its targets are measured for a forklift standing at x
    // 640.
    forklift.driveTo(5, {640.3378f, 135.99998f}, [this] {
        StopWheelAction();
        boxMove();
    });
    // Anticlockwise while it drives left.
    forklift.spinWheels(Turn::Anticlockwise);
}

void StoreScene::StopWheelAction() { forklift.stopWheels(); }

void StoreScene::boxMove() {
    // Runs once, and only with a chosen room to take the box from.
    if (boxLifted || !(rooms[0].chosen || rooms[1].chosen)) return;
    boxLifted = true;
    // The platform is up at 1 s and holds until 3 s. The box sets off at 2 s, is over the platform
    // at 3 s, and both come down together by 4 s, when lifterGone runs.
    forklift.liftPlatform->runAction(sequence(moveTo(1, {-86.197266f, 235.99997f}), delay(2),
                                              moveTo(1, {-86.197266f, 135.99997f})));
    // The box moves in its trolley's own coordinates, over to where the platform stands.
    const bool left = rooms[0].chosen;
    // The trolley now has scale 0.8, so the box's drop of 125 in trolley space is 100 on the
    // canvas, the same as the platform's drop from 236 to 136.
    rooms[left ? 0 : 1].boxes[3]->runAction(sequence(delay(2), moveTo(1, {400, 250}), moveTo(1, {400, 125}),
                                                     call(this, &StoreScene::lifterGone)));
    if (!left) forklift.spinWheels(Turn::Clockwise);
    nextButton->setVisible(true);
}

void StoreScene::lifterGone() {
    forklift.driveTo(7, {1640.3379f, 135.99998f});
    // Showing this box and hiding the trolley's in the same call hands the box over: the new one
    // is a child of the platform and leaves with the forklift.
    platformBox->setVisible(true);
    // Both rooms lose their top right box, the one left behind as well.
    for (Room& room : rooms) room.boxes[3]->setVisible(false);
    // Clockwise while it drives right.
    forklift.spinWheels(Turn::Clockwise);
}

// One handler serves all six buttons and tells them apart by comparing the sender's pointer.
void StoreScene::menuNextBack(Ref* sender) {
    for (size_t r = 0; r < 2; ++r) {
        if (sender == rooms[r].up) {
            // Raising one shutter locks the other room for the rest of the scene: only that
            // shutter's own move would enable its buttons again.
            setButtons(rooms[1 - r], false);
            moveShutter(r, true);
        }
        if (sender == rooms[r].down) moveShutter(r, false);
    }
    // Both ways out keep leaveTo's defaults, so effects still playing are not stopped and the fade
    // lasts 0.5 s.
    if (sender == nextButton) leaveTo(&BoxLoadingScene::scene);
    if (sender == backButton) leaveTo(&MilkPackingScene::scene);
}

VELLOMAR_REGISTER_SCENE(StoreScene);
