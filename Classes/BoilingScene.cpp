#include "BoilingScene.h"

using namespace eng;

bool BoilingScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {200, 170, 160});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(BoilingScene);
