#include "LoadScene.h"

#include <cstdio>
#include <cstdlib>

#include "HostBridge.h"
#include "MilkPackingScene.h"
#include "MilkScene.h"
#include "SelectionScene.h"
#include "SeprationScene.h"

using namespace eng;

namespace {

// The picture `pattern` names for a random number from 1 to 5.
std::string randomPicture(const char* pattern) {
    char path[64];
    std::snprintf(path, sizeof path, pattern, int(::lrand48() % 5 + 1));
    return path;
}

}  // namespace

bool LoadScene::init() {
    if (!initFrame()) return false;
    ::host::requestNewInterstitial();

    background = Sprite::create(randomPicture("loading/bg/%d.png"));
    background->setName("background");
    background->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    addChild(background, 0);

    titleText = Sprite::create("main page/txt.png");
    titleText->setName("titleText");
    titleText->setPosition(477.46893f, 347.9541f);
    addChild(titleText, 0);
    titleText->runAction(repeatForever(sequence(scaleTo(0.5, 1), scaleTo(0.5, 0.95f))));

    barBackground = Sprite::create("loading/bar/bgBar.png");
    barBackground->setName("barBackground");
    barBackground->setPosition(canvasSize.width / 2, 131.3103f);
    addChild(barBackground, 0);

    // A second, independent draw: any bar may come with any background.
    bar = Sprite::create(randomPicture("loading/bar/%d.png"));
    bar->setName("bar");
    bar->setPosition(274.14133f, 131.3103f);
    bar->setAnchorPoint({0, 0.5f});  // grows to the right from its left edge
    bar->setScaleX(0);
    addChild(bar, 0);

    barScale = 0;
    barDuration = 8;
    currentTime = 8;

    schedule([this] { changeTime(); }, 0.5f);
    schedule([this] { increaseBar(); }, 0.01f);
    setTouchEnabled(true);
    return true;
}

// The countdown counts calls, not seconds: from 8 it takes 800 steps, and the 801st moves on.
void LoadScene::increaseBar() {
    if (currentTime >= 0) {
        bar->setScaleX(barScale);
        barScale = float(double(barScale) + (1.0 / double(barDuration)) * 0.01);
        currentTime = float(double(currentTime) - 0.01);
    } else {
        goToNextScene();
        unscheduleAllCallbacks();
    }
}

void LoadScene::changeTime() {
    // Asks to show the interstitial every half second until one is on screen.
    std::optional<bool> open = ::host::isInterstialOpen();
    if (open && !*open) ::host::showAdmobInterstitial();
    std::optional<bool> closed = ::host::isInterstialClosed();
    if (closed && *closed) {
        unscheduleAllCallbacks();
        titleText->setScale(0.1f);
        goToNextScene();
    }
}

void LoadScene::goToNextScene() {
    // Each test reads sceneNum afresh.
    if (sceneNum == 1) Director::getInstance()->replaceScene(transitionFade(0.1, SelectionScene::scene()));
    if (sceneNum == 2) Director::getInstance()->replaceScene(transitionFade(0.1, MilkScene::scene()));
    if (sceneNum == 3) Director::getInstance()->replaceScene(transitionFade(0.1, SeprationScene::scene()));
    if (sceneNum == 4) Director::getInstance()->replaceScene(transitionFade(0.1, MilkPackingScene::scene()));
}

VELLOMAR_REGISTER_SCENE(LoadScene);
int LoadScene::sceneNum = 1;
float LoadScene::currentTime = 3.0f;
