#include "MilkFillingScene.h"

using namespace eng;

bool MilkFillingScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {210, 210, 230});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(MilkFillingScene);
