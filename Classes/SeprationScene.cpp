#include "SeprationScene.h"

using namespace eng;

bool SeprationScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {120, 180, 225});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(SeprationScene);
