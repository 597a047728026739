/*
 * Plays a tractor drive that needs no input: init builds the tractor from a table, starts a
 * ten-second crossing with turning wheels, and the end of that crossing calls move, which opens
 * Loading2Scene. Either menu button cuts the drive short and goes to SelectionScene instead.
 * Wheels, drums, gate and handle are children of the trolley, so moving the trolley alone carries
 * them along.
 */
#include "Loading1Scene.h"

#include "Layout.h"
#include "Loading2Scene.h"
#include "SelectionScene.h"

using namespace eng;

bool Loading1Scene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    // The trolley's row has to come before the rows that name it as parent, because it fills the
    // field they read. Among its children, the drums at z -6 are drawn behind the trolley's
    // picture, while tyres, gate and handle are drawn in front of it.
    build(this, canvasSize,
          {
              // field                name            picture                                         parent            place                     z   look   scale x, y
              {&background,           "background",   "loading scene/village.png",                    nullptr,          {0, 0},                   0},
              {&tractor.trolley,      "trolley",      "loading scene/trolley/1.png",                  nullptr,          {-251.26758f, 182.00006f}, 2, Shown, 0.6f, 0.6f},
              {&tractor.backTyre,     "backTyre",     "loading scene/trolley/tractor-back-tyre.png",  &tractor.trolley, {586.4788f, 11.999985f},  3,  Shown, 0.8f, 0.8f},
              {&tractor.frontTyre,    "frontTyre",    "loading scene/trolley/tractor-front-tyre.png", &tractor.trolley, {696.9577f, -2},          3,  Shown, 0.8f, 0.8f},
              {&tractor.trolleyTyre1, "trolleyTyre1", "loading scene/trolley/tractor-front-tyre.png", &tractor.trolley, {312.67603f, 7.999985f},  3},
              {&tractor.trolleyTyre2, "trolleyTyre2", "loading scene/trolley/tractor-front-tyre.png", &tractor.trolley, {147.0423f, 7.999969f},   3},
              {&loadedDrums[0],       "loadedDrum1",  "milk scene/2.png",                             &tractor.trolley, {398.87335f, 81.999985f}, -6, Shown, 0.6f, 0.6f},
              {&loadedDrums[1],       "loadedDrum2",  "milk scene/2.png",                             &tractor.trolley, {289.0141f, 81.999954f},  -6, Shown, 0.6f, 0.6f},
              {&loadedDrums[2],       "loadedDrum3",  "milk scene/2.png",                             &tractor.trolley, {185.91547f, 81.999954f}, -6, Shown, 0.6f, 0.6f},
              {&loadedDrums[3],       "loadedDrum4",  "milk scene/2.png",                             &tractor.trolley, {81.12669f, 81.999954f},  -6, Shown, 0.6f, 0.6f},
              {&closedGate,           "closedGate",   "loading scene/trolley/close-gate.png",         &tractor.trolley, {8.450623f, 99.99994f},   4},
              {&handle,               "handle",       "loading scene/trolley/handle.png",             &tractor.trolley, {3.380219f, 142},         4},
          });
    // The village's lower-left corner lies at the canvas origin, whatever the picture's size.
    Size village = background->getContentSize();
    // The {0, 0} in the background's row is only temporary, since the size is known once the
    // sprite exists. With the anchor in the middle, a picture of 1000 by 600 would go to (500,
    // 300).
    background->setPosition(village.width / 2, village.height / 2);
    tractorSmoke = tractor.addSmoke({692.1831f, 160}, 0.4f);
    tractorSmoke->setName("tractorSmoke");
    addNextBack(1, [this](Ref* s) { menuNextBack(s); });

    // An even crossing from beyond the left edge to beyond the right one, wheels turning all the way.
    tractor.driveTo(10, {1151.2676f, 182.00006f}, [this] { move(); });
    // The trolley covers about 1402 points in its 10 s, roughly 140 a second, at a constant height
    // of 182. Nothing in this scene stops the wheels, because the crossing ends by replacing the
    // scene.
    tractor.spinWheels(vehicles::Turn::Clockwise);

    setTouchEnabled(true);
    return true;
}

// Touches are taken but move nothing: the drive plays by itself.
void Loading1Scene::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Loading1Scene::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Loading1Scene::onTouchesEnded(const std::vector<Touch*>&, Event*) {}

void Loading1Scene::move() { Director::getInstance()->replaceScene(transitionFade(0.5, Loading2Scene::scene())); }

// Next does not hurry on to Loading2Scene: that scene is reached only through move, at the end of
// the drive. A sender other than the two buttons does nothing.
void Loading1Scene::menuNextBack(Ref* sender) {
    // Either button leaves silently, without the tap sound.
    if (sender == nextButton || sender == backButton)
        Director::getInstance()->replaceScene(transitionFade(0.5, SelectionScene::scene()));
}

VELLOMAR_REGISTER_SCENE(Loading1Scene);
