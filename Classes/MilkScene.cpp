#include "MilkScene.h"

using namespace eng;

bool MilkScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {150, 205, 120});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(MilkScene);
