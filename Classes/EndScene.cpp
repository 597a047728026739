#include "EndScene.h"

using namespace eng;

bool EndScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {230, 200, 160});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(EndScene);
