#include "MilkPackingScene.h"

using namespace eng;

bool MilkPackingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {235, 190, 120});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(MilkPackingScene);
