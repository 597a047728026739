/*
 * Shows a loaded truck rolling in from the far right and stopping, with the way on and the way
 * back open throughout. The drive and the wheel spin are started together, and the end of the
 * drive calls back into the scene to stop the wheels.
 */
#include "MarketScene.h"

#include "BoxLoadingScene.h"
#include "EndScene.h"
#include "Layout.h"

using namespace eng;
using vehicles::Turn;

bool MarketScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    layout::build(this, canvasSize, {
        {&background, "background", "market scene/bg.png", nullptr, layout::kCentre, 0},
        {&truck.truck, "truck", "store scene/box loading/truck.png", nullptr, {1586.4785f, 279.00003f}, 10},
        {&truck.trolley, "trolley", "store scene/box loading/trolley.png", &truck.truck, {490.7044f, 223}, 10},
        {&truck.rightTyre, "rightTyre", "store scene/box loading/tyre.png", &truck.truck, {570.14087f, 33}, 11},
        {&truck.leftTyre, "leftTyre", "store scene/box loading/tyre.png", &truck.truck, {164.50726f, 33.000015f}, 11},
        {&cargoBox1, "cargoBox1", "store scene/1.png", &truck.truck, {350.42236f, 235}, 7},
        {&cargoBox2, "cargoBox2", "store scene/1.png", &truck.truck, {526.1971f, 233.00002f}, 7},
    });

    // From x 1586.5 to 400.3, about 1186 units in five seconds. Trolley, tyres and boxes are
    // children of the truck, so this one move carries them all.
    truck.driveTo(5, {400.33783f, 280}, [this] { StopWheelAction(); });
    // Anticlockwise while the truck moves left.
    truck.spinWheels(Turn::Anticlockwise);

    addNextBack(20, [this](Ref* s) { menuNextBack(s); }, {890.63995f, 430.3299f}, {70.19997f, 430.3299f});
    // Shown at once: the player need not wait for the truck.
    nextButton->setVisible(true);

    setTouchEnabled(true);
    return true;
}

void MarketScene::StopWheelAction() { truck.stopWheels(); }

void MarketScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) leaveTo(&EndScene::scene);
    if (sender == backButton) leaveTo(&BoxLoadingScene::scene);
}

VELLOMAR_REGISTER_SCENE(MarketScene);
