#include "MarketScene.h"

using namespace eng;

bool MarketScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {220, 190, 120});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(MarketScene);
