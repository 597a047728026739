#include "FillingScene.h"

using namespace eng;

bool FillingScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {160, 180, 210});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(FillingScene);
