#include "BoxLoadingScene.h"

using namespace eng;

bool BoxLoadingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {190, 170, 130});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(BoxLoadingScene);
