/*
 * Shows the shop with a drop-down menu whose open or closed state is kept in the toggle button's
 * tag. The drop-down buttons hang below the toggle button in the node tree, so their positions are
 * measured from it. All four buttons share the handler menuNextBack, which opens or closes the
 * menu, leaves for another scene, or saves a picture and starts this scene afresh. A drop-down
 * button's place doubles as its state: it acts only at its open height, and waitingFor uses the
 * same test.
 */
#include "EndScene.h"

#include <cstdio>

#include "Layout.h"
#include "MainScene.h"
#include "SelectionScene.h"

using namespace eng;

namespace {

// The drop-down's buttons share one x; closed they sit on the toggle button.
constexpr float kDropX = 25.72078f;
// Heights in the toggle button's own space, where the negative ones lie below its origin. The
// camera button, for example, slides from 43.62 down to -40.88, about 84.5 units; replay and home
// stop about 80 and 158 further down.
constexpr float kClosedY = 43.62355f;
constexpr float kCameraOpenY = -40.883408f;
constexpr float kReplayOpenY = -120.89023f;
constexpr float kHomeOpenY = -198.48566f;

constexpr int kClosed = 1;
constexpr int kOpen = 2;

// Stopping the old slide first keeps two moves from pulling on one button when the menu is tapped
// again within 0.7 s. The move must end on exactly `y`, because menuNextBack and waitingFor
// compare positions for equality.
void slide(ImageButton* b, float y) {
    b->stopAllActions();
    b->runAction(easeElasticInOut(moveTo(0.7, {b->getPosition().x, y})));
}

}  // namespace

bool EndScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);

    layout::build(this, canvasSize, {
        {&background, "background", "shop scene/bg.png", nullptr, layout::halfWidth(0, 384), 0},
        {&counter, "counter", "shop scene/COUNTER.png", nullptr, layout::halfWidth(0, 69.999985f), 10},
        {&shopkeeper, "shopkeeper", "shop scene/character.png", nullptr, {358.30984f, 378}, 5},
        {&shopkeeperBlink, "shopkeeperBlink", "shop scene/eyes.png", nullptr, {365.72403f, 509.9146f}, 11},
        {&priceMachine, "priceMachine", "shop scene/price-machine.png", nullptr, {556.7099f, 215.91466f}, 11},
        {&money, "money", "shop scene/money.png", nullptr, {881.217f, 125.91461f}, 11},
        {&milkPack, "milkPack", "milk filling scene/milk-pack2.png", nullptr, {756.14655f, 171.9146f}, 11},
        {&goodsBox, "goodsBox", "store scene/1.png", nullptr, {132.48462f, 155.9146f}, 11},
    });
    // The eyes picture is out of sight for 2 s and shown for 0.2 s, so a blink comes every 2.2 s.
    shopkeeperBlink->runAction(repeatForever(sequence(fadeOut(0), delay(2), fadeIn(0), delay(0.2))));

    auto handler = [this](Ref* s) { menuNextBack(s); };
    menuToggleButton = ImageButton::create("shop scene/btns/1.png", "shop scene/btns/1.png", handler);
    menuToggleButton->setName("menuToggleButton");
    menuToggleButton->setPosition(70.14087f, 452.76044f);
    // The handler tests for exactly kOpen or kClosed, so the toggle needs one of them before its
    // first tap.
    menuToggleButton->setTag(kClosed);
    auto dropButton = [&](const char* pic, const char* name) {
        ImageButton* b = ImageButton::create(pic, pic, handler);
        b->setName(name);
        b->setPosition(kDropX, kClosedY);
        b->setVisible(false);
        return b;
    };
    homeButton = dropButton("shop scene/btns/3.png", "homeButton");
    replayButton = dropButton("shop scene/btns/2.png", "replayButton");
    cameraButton = dropButton("shop scene/btns/4.png", "cameraButton");

    // Bursts once on arrival, silently; its description decides how long it lasts.
    arrivalStars = ParticleSystem::create("CowSoundParticels/giftShopSuccessStars.plist");
    arrivalStars->setName("arrivalStars");
    arrivalStars->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    arrivalStars->setScale(3);
    addChild(arrivalStars, 30);

    addMenu(21)->addChild(menuToggleButton);
    Menu* dropDown = Menu::create();
    dropDown->setReach(kFinger);
    dropDown->addChild(homeButton);
    dropDown->addChild(replayButton);
    dropDown->addChild(cameraButton);
    dropDown->setPosition(0, 0);
    menuToggleButton->addChild(dropDown, 20);

    setTouchEnabled(true);
    return true;
}

void EndScene::menuNextBack(Ref* sender) {
    log("tag %d", menuToggleButton->getTag());
    auto tap = [] { AudioEngine::get().playEffect("CowSoundParticels/general_tap.mp3"); };
    // Remembers that this tap closed the menu. The first block sets the tag to kClosed, which is
    // just what the second one looks for, so without the flag one tap would close and reopen the
    // menu.
    bool closing = false;
    if (sender == menuToggleButton && menuToggleButton->getTag() == kOpen && menuToggleButton->isVisible()) {
        closing = true;
        tap();
        menuToggleButton->setTag(kClosed);
        slide(cameraButton, kClosedY);
        slide(replayButton, kClosedY);
        slide(homeButton, kClosedY);
        scheduleOnce([this] { hideMenuChild(); }, 0.5);
    }
    if (!closing && menuToggleButton->getTag() == kClosed && sender == menuToggleButton &&
        menuToggleButton->isVisible()) {
        tap();
        menuToggleButton->setTag(kOpen);
        replayButton->setVisible(true);
        cameraButton->setVisible(true);
        homeButton->setVisible(true);
        slide(cameraButton, kCameraOpenY);
        slide(replayButton, kReplayOpenY);
        slide(homeButton, kHomeOpenY);
    }
    // A drop-down button acts only where its opening slide ends: exactly at its open y.
    if (sender == homeButton && homeButton->getPosition().y == kHomeOpenY) {
        tap();
        Director::getInstance()->replaceScene(transitionFade(1, MainScene::scene()));
    }
    if (sender == replayButton && replayButton->getPosition().y == kReplayOpenY) {
        tap();
        Director::getInstance()->replaceScene(transitionFade(1, SelectionScene::scene()));
    }
    if (sender == cameraButton && cameraButton->getPosition().y == kCameraOpenY) {
        AudioEngine::get().playEffect("CowSoundParticels/camera.wav");
        // Taken before the scene is replaced, since the picture draws the running scene. A failed
        // snapshot is only logged, and the new EndScene starts either way with its menu closed.
        saveSnapshot();
        Director::getInstance()->replaceScene(transitionFade(2, EndScene::scene()));
    }
}

std::vector<Node*> EndScene::waitingFor() {
    if (menuToggleButton->getTag() == kClosed) return {menuToggleButton};
    std::vector<Node*> out;
    // While the buttons slide, the list is empty or holds only those standing at their open
    // height, so it names just the ones whose tap would act now.
    for (auto [button, openY] : {std::pair{cameraButton, kCameraOpenY}, std::pair{replayButton, kReplayOpenY},
                                 std::pair{homeButton, kHomeOpenY}})
        if (button->getPosition().y == openY) out.push_back(button);
    return out;
}

void EndScene::hideMenuChild() {
    homeButton->setVisible(false);
    cameraButton->setVisible(false);
    replayButton->setVisible(false);
}

void EndScene::saveSnapshot() {
    RenderTexture* picture = RenderTexture::create(int(canvasSize.width), int(canvasSize.height));
    if (!picture) {
        log("snapshot not taken: no picture of %gx%g can be made", canvasSize.width, canvasSize.height);
        return;
    }
    picture->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    // The separator is added whatever the writable path ends in; a doubled one does no harm.
    std::string path = FileUtils::get().getWritablePath() + "/screenshot.png";

    hideHint();  // the picture shows the shop, not the hint
    picture->begin();
    picture->drawNode(Director::getInstance()->getRunningScene());
    picture->end();

    // The earlier picture is replaced only once the new one is written whole (the save writes a
    // temporary file beside it and renames it over), so a failed save keeps it.
    if (FILE* existing = std::fopen(path.c_str(), "rb")) {
        // Opening the file only finds out whether it exists, so the handle is closed at once. Both
        // branches do nothing more than log.
        std::fclose(existing);
        log("File alreay exist deleting previous first");
    } else {
        log("File doest not exist at path......creating it...");
    }
    std::string why;
    if (!picture->saveToFile(path, &why)) log("snapshot not saved to %s: %s", path.c_str(), why.c_str());
}

VELLOMAR_REGISTER_SCENE(EndScene);
