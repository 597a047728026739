#include "StoreScene.h"

using namespace eng;

bool StoreScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {200, 180, 140});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(StoreScene);
