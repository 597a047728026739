#include "LoadScene.h"

#include <cstdio>
#include <cstdlib>

#include "HostBridge.h"
#include "Layout.h"
#include "Story.h"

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

    using namespace layout;
    // Two independent draws, background first: any bar may come with any background.
    std::string backgroundPicture = randomPicture("loading/bg/%d.png");
    std::string barPicture = randomPicture("loading/bar/%d.png");
    // clang-format off
    build(this, canvasSize, {
        // field         name             picture                      parent   position                 z  look   scale x, y  rot  anchor
        {&background,    "background",    backgroundPicture.c_str(),   nullptr, kCentre,                 0},
        {&titleText,     "titleText",     "main page/txt.png",         nullptr, {477.46893f, 347.9541f}, 0},
        {&barBackground, "barBackground", "loading/bar/bgBar.png",     nullptr, halfWidth(0, 131.3103f), 0},
        // Grows to the right from its left edge.
        {&bar,           "bar",           barPicture.c_str(),          nullptr, {274.14133f, 131.3103f}, 0, Shown, 0, 1,       0,   {0, 0.5f}},
    });
    // clang-format on
    titleText->runAction(repeatForever(sequence(scaleTo(0.5, 1), scaleTo(0.5, 0.95f))));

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
    // Each chapter reads sceneNum afresh.
    const char* scene = story::chapterScene(sceneNum);
    if (!scene) return;
    if (Scene* next = SceneRegistry::get().create(scene))
        Director::getInstance()->replaceScene(transitionFade(0.1, next));
    else
        log("%s: no scene class of that name", scene);
}

VELLOMAR_REGISTER_SCENE(LoadScene);
int LoadScene::sceneNum = 1;
float LoadScene::currentTime = 3.0f;
